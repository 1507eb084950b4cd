#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A return of goods of one sale, with the goods the client takes in exchange, and its saving.
namespace pellurix::trocas {

// A line of the loaded sale (what the client still keeps), or a line of the return list (what comes back).
struct LinhaVendida {
    qint64 chaveVenda = 0;
    int item = 0; // VEN_ITENS.ORDEM
    QString codigo;
    QString descricao;
    QString numeroPedido; // NR_PED_ORC_OS
    QDate dataEmissao;
    int filialVenda = 0;
    int filialEstoque = 0; // the branch whose stock the sale took (its stock branch, else its branch)
    Decimal qtde;
    Decimal valorUnitario; // net unit value
    Decimal valorTotal; // gross value
    Decimal valorTotalComDesconto; // net value
    // The line as stored when loaded: what every later value is a share of.
    Decimal qtdeOriginal;
    Decimal brutoOriginal;
    Decimal liquidoOriginal;
};

struct LinhaTroca {
    QString codigo;
    QString descricao;
    Decimal qtde;
    Decimal valorUnitario;
    Decimal valorTotal() const;
};

struct Totais {
    Decimal devolvido;
    Decimal trocado;
    Decimal haver; // returned minus exchanged, never below 0
};

struct Devolucao {
    int codigoCliente = 0;
    QString textoFilial; // "001 - LOJA": the branch of the loaded sale
    QList<LinhaVendida> vendidos;
    QList<LinhaVendida> aDevolver;
    QList<LinhaTroca> trocados;
};

struct Recusa {
    QString texto;
    QString titulo;
};

struct TrocaGravada {
    qint64 chaveTroca = 0;
    QString numeroHaver; // "HAV<n>", empty without a credit
    Decimal haver;
    // The exchanged goods worth more than the returned ones: the client owes the difference, as a receivable of his
    // ("TRC<key of the return>"); empty and 0 otherwise.
    QString numeroDiferenca;
    Decimal diferenca;
};

// The net value of `qtde` units of a sold line, as a share of its stored net value, to the cent.
Decimal Valor_Liquido_Devolvido(const LinhaVendida& vendida, const Decimal& qtde);
Decimal Valor_Bruto_Devolvido(const LinhaVendida& vendida, const Decimal& qtde);

Totais Totais_Troca(const Devolucao& d);

// The sold lines of a sale (products that still exist), as the return screen lists them.
QList<LinhaVendida> Itens_Da_Venda(qint64 chaveVenda);

// Moves `qtde` of the sold row into the return list (the sold row keeps the rest); a refusal leaves both lists.
std::optional<Recusa> Devolve_Item(Devolucao& d, int linhaVendida, const Decimal& qtde);
// Takes a return row back into its sold row.
void Remove_Devolvido(Devolucao& d, int linhaDevolvida);
// Adds the exchange line, or replaces the line of the same product.
std::optional<Recusa> Grava_Item_Troca(Devolucao& d, const LinhaTroca& linha);

// What must hold before anything is written (the Gravar refusals); nullopt when the return can be saved.
std::optional<Recusa> Verifica_Troca(const Devolucao& d);
// Saves the return in one unit of work and then tells the user what happened to his receivables. Raises on
// a failure (nothing written). Refusals of Verifica_Troca raise as well.
TrocaGravada Grava_Troca(const Devolucao& d);

int Filial_Do_Texto(const QString& textoFilial);

} // namespace pellurix::trocas
