#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

struct ContextoGravacao;
struct TDescTransacao;

// The ORDEM of the next `quantidade` receivables, from GEN_DUP_REC_ORDEM (guarded by the unique constraint
// UQ_DUP_REC_ORDEM): the first of a block no other workstation is given. Every writer of DUP_REC draws it here.
qint64 Proxima_Ordem_DupRec(int quantidade = 1);

// The DUP_REC columns the NF-e and NFS-e saves write a sale's receivable with, in their values' order.
const QStringList& Colunas_DupRec_Venda();

// The receivable number of a payment line by its plan's nature ("PED01-7/02", "NPPED01-7-01/03",
// "CNPED01-7-02/03"); empty for a nature that creates no receivable.
QString numeroDuplicata(const QString& natureza, const QString& numero, int posicao, int quantidade);

// DUP_REC rows of an order's payment lines whose plan is collected later by the firm itself ("BOLETO",
// "ACUMULATIVO", "PROMISSORIA", "CARNE"), inside the save's transaction. A failure raises FalhaGravacao.
// A document already saved may hold a settled receivable (then its receivables were dealt with and nothing is
// written); one whose key was drawn in this very unit of work holds none, and is not looked up for one. One whose
// receivables were taken away (by an NF made from it, cancelled since) gets those of the instalments it no longer
// holds, settled or not.
enum class ReceberDoDocumento { JaGravado, ChaveNova, SoParcelasQueFaltam };
void InserePed_Duplic(const ContextoGravacao& contexto, TDescTransacao& transacao,
    ReceberDoDocumento documento = ReceberDoDocumento::JaGravado);

// A saved live order an NF took over gets its receivables back when that NF is cancelled and the sale stays: the
// settled ones the NF took from it return to it, and its stored payment lines give the instalments it no longer
// holds.
void Repoe_Duplicatas_Pedido(qint64 chavePedido, qint64 chaveNF, TDescTransacao& transacao);

// A saved live order's payment lines rewritten: its receivables deleted (refused as the deletion refuses them) and made
// again from the stored lines, inside the caller's unit.
void Refaz_Duplicatas_Dos_Planos(qint64 chavePedido, TDescTransacao& transacao);

} // namespace pellurix
