#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// The shared routines around the post-dated cheques a client hands over (CHEQ_PRE): where a settled
// cheque went, the cheques of a sale, and their entry while a receivable, an order or a service order is
// settled with them.
namespace pellurix {

struct TDescTransacao;

// "Conta bancária: " + the account of the bank movement of that document (kind "B", code "1"),
// "Fornec.: " + the supplier's name (kind "B", another code), empty for any other kind.
QString Descreve_Destino_Cheque(const QString& documento, const QString& tipoDestino, const QString& codigoDestino);

// Deletes the sale's post-dated cheques when one of its receivables was paid with one, in a unit of work of
// its own. False when that failed (told and rolled back).
bool Exclui_CheqPre_DaVenda(qint64 chaveVenda);

// True when a receivable was paid with the cheque; with `exibir` the receivable is told.
bool CheqPre_Vinculado_Duplicata(qint64 chaveCheque, bool exibir);

// A cheque as the register takes it in from a settling routine: prefilled, completed by the user.
struct ChequePreDatado {
    QString codigoCliente;
    QString cpfCnpj;
    QDate entrada;
    Decimal valor;
    QString observacao; // up to 30 characters
    QVariantMap campos; // what the register adds (bank, agency, number, issuer ...), for its own writer
    qint64 chave = 0; // the key it is written with (the cheques of one settlement take consecutive keys); 0: drawn
};

// The post-dated cheque register in its external mode, registered by the cash subsystem's windows: one
// cheque typed on the prefilled register (nothing when the user gave up), and the writer of a typed cheque
// in the caller's transaction (its key).
struct RegistroChequePreExterno {
    std::function<std::optional<ChequePreDatado>(const ChequePreDatado& preenchido)> digitar;
    std::function<qint64(const ChequePreDatado& cheque, TDescTransacao& transacao)> gravar;
};
void registrarRegistroChequePre(RegistroChequePreExterno registro);
bool Registro_ChequePre_Disponivel();

// Asked before the caller's unit of work (no question is ever asked while it is open): how many cheques
// (with `perguntarQuantidade`; 0 or no answer counts as 1), whether to enter them, then each cheque typed on
// the register prefilled with the client, today, its share of the total (the last one takes the cents the
// division leaves) and "CTA A REC DOC NR.:" + document. Empty when declined, cancelled or when the register
// is not part of this installation (told). Nothing when some cheques were typed but not all of them, or not for the
// total (told): the caller gives the settlement up, for the cheques would not hold what it books as received.
std::optional<QList<ChequePreDatado>> Recebe_Cheques_PreDatados(const QString& codigoCliente, const QString& cpfCnpj,
    bool perguntarQuantidade, const Decimal& total, const QString& documento);

// Writes the received cheques inside the caller's transaction (they go with its rollback), with consecutive keys no
// other workstation's cheque falls between: the key of the first one, which the settlement's rows name; 0 when there
// is none.
qint64 Grava_Cheques_PreDatados(const QList<ChequePreDatado>& cheques, TDescTransacao& transacao);

// The cheques a settlement took, in the caller's transaction (read before its rows are reopened): the one its rows
// name (`primeiro`) and those written with it, the keys that follow it of the same client, entry and note that no row
// names, as far as they add up to what the rows naming it received. Their keys, the first one first; empty when
// `primeiro` is gone.
QList<qint64> Cheques_Da_Baixa(qint64 primeiro, TDescTransacao& transacao);

} // namespace pellurix
