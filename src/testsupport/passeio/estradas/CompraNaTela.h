#pragma once

#include "purchases/DocumentoCompra.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>

// A purchase or a purchase order as the buyer types it on the purchase screen, for the walk's roads and its day 0:
// one of the walk's suppliers, the shop's goods brought up line by line by the item panel (now and then a raw
// material on a sub-product line), the invoice's number and access key (some keys drawn from a small set, so two
// workstations may type the same one), "Prosseguir", and the payables typed in the closing tab. Nothing is saved
// here: the caller saves as the screen's F12 does. Boxes the screen's routines show go to the process's box.
namespace pellurix::passeio {

struct FornecedorPasseio {
    QString cnpj; // 14 digits
    QString nome;
};
// The suppliers day 0 registers (the screen's own "DIVERSOS" is supplier 1).
const QList<FornecedorPasseio>& fornecedoresDoPasseio();

// The raw materials day 0 registers as sub-products, with the NCM their suppliers' invoices carry.
struct MateriaPrimaPasseio {
    QString nome;
    QString ncm;
};
const QList<MateriaPrimaPasseio>& materiasPrimasDoPasseio();

// The shop's goods a line, an adjustment or a transfer may name (active products of type "P"), and its raw
// materials (the sub-products but the register's blank one).
QStringList produtosDoPasseio();
QStringList subProdutosDoPasseio();

// The cost centre's cell of a payable: a code the shop has not registered opens the look-up, whose first centre the
// user takes.
QString centroNaCelula(const QString& proposto);

enum class Documento { Compra, Ordem };

// What the buyer types on a new document, drawn before any of it reaches the screen.
struct LinhaDigitada {
    QString codigo;
    bool subProduto = false;
    Decimal qtde;
    Decimal fator; // the price typed: the cost the panel proposes times this (two places)
};
struct CompraDigitada {
    Documento documento = Documento::Compra;
    QString fornecedor; // the supplier's code
    QString tipoDoc; // "NF" or "PED"
    QString numero; // the invoice's number; empty on an order
    QString chaveNFe; // empty: a paper invoice (the screen reminds of SPED)
    QString tipoPgto; // "P" payables, "F" later invoice, "D" cash
    int parcelas = 1; // payables typed in the closing tab
    QList<LinhaDigitada> linhas;
};
// `notasRepetidas`: the buyer may type one of the first supplier's invoices whose keys other workstations may type
// too (a second purchase of the same key is refused).
CompraDigitada compraSorteada(std::mt19937& sorteio, const QDate& dia, Documento documento, bool notasRepetidas = true);

// The quantity a user types: whole units mostly, now and then a weighed amount with three places.
Decimal quantidadeSorteada(std::mt19937& sorteio, int maxima);

// The new document typed as drawn and past "Prosseguir", its payables typed: ready for the save. Nothing when the
// screen stopped on the way (a check told the user): the reason in `parada`.
std::optional<compras::DocumentoCompra> novaCompraDigitada(
    const CompraDigitada& digitada, const QDate& dia, QString& parada);

// A stored order turned into a purchase as the screen's "Efetivar" does (its lines brought up to date from the
// product register), then the supplier's invoice typed over it, "Prosseguir" and its payables. False, with the
// reason, when the screen stopped.
bool ordemEfetivada(std::mt19937& sorteio, compras::DocumentoCompra& ordem, QString& parada);

// A loaded purchase or order changed as the buyer would (quantities, prices, a line more or less, its payment),
// then "Prosseguir" and the payables typed again for its new total. False, with the reason, when the screen stopped.
bool compraAlterada(std::mt19937& sorteio, compras::DocumentoCompra& compra, QString& parada);

} // namespace pellurix::passeio
