#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/MovimentoEstoque.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace pellurix {
struct TDescTransacao;
}

// Stock adjustments: an entry ("E") into or an exit ("S") from a branch's stock, one AJUST_EST row per
// product line under one document number. A saved adjustment is never edited, only deleted whole, which
// reverses what it moved.
namespace pellurix::estoque {

struct LinhaAjuste {
    QString codigo;
    QString nome;
    QString medida;
    Decimal qtde;
    Decimal valorUnitario;
    QString motivo;

    Decimal valorTotal() const { return qtde * valorUnitario; }
};

struct FalhaAjuste {
    QString texto;
    QString titulo;
    int linha = -1; // the line at fault, where one is
    bool quantidade = false; // the focus goes to its quantity (else to its code)
};

// The product of a typed code (code, barcode and the other rules of the look-up), with its name, unit and
// price 1 as a new line proposes them; nothing when no product has it.
std::optional<LinhaAjuste> Linha_Do_Produto(const QString& digitado);

// The checks before the question: lines whose code reads "0" removed, some line left, every line with a code
// and a quantity above 0.
std::optional<FalhaAjuste> Verifica_Ajuste(QList<LinhaAjuste>& linhas, const QString& operacao);

// Moves the branch's stock of the product, and of the sub-products it is made of, by the quantity: added for
// "E", taken for "S", in the caller's transaction and in the statement itself, recorded in the ledger for `origem`.
// Raises Erro for another operation or a quantity not above 0.
void Atualizar_Estoque(const QString& codigo, const QString& operacao, TDescTransacao& transacao,
    const Decimal& quantidade, int filial, const OrigemEstoque& origem);

// Saves the lines of a checked adjustment of the logged branch in one unit of work, with a number drawn from
// its generator, and answers that number. Lines whose code is not a registered product are skipped.
qint64 Grava_Ajuste(const QList<LinhaAjuste>& linhas, const QString& operacao);

// Deletes every line of the number, each reversed in the branch it moved (its FILIAL), in one unit of work.
void Exclui_Ajuste(qint64 numero);

// A saved line as the look-up lists it.
struct LinhaConsultaAjuste {
    qint64 ordem = 0;
    qint64 numero = 0;
    QString codigo;
    QString nomeProduto;
    QDate data;
    Decimal qtde, valorUnitario, valorTotal;
    QString motivo;
    int usuario = 0;
    int filial = 0;
    QString tipo;
};
// Lines of the operation, of one branch (0: every branch) and of the period (either date invalid: every
// date), by number and line.
QList<LinhaConsultaAjuste> Filtra_Ajustes(const QString& operacao, int filial, const QDate& inicio, const QDate& fim);
std::optional<LinhaConsultaAjuste> Linha_Ajuste(qint64 ordem);

} // namespace pellurix::estoque
