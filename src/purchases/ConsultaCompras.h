#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// The purchase look-up: the purchases and orders of a period, branch, supplier range and type; the search in
// the list; and the details text of one purchase.
namespace pellurix::compras {

enum class TipoConsultaCompra { Todas, OrdemCompra, Compra };

struct FiltroCompras {
    QDate de, ate;
    int filial = 0; // 0: every branch
    QString fornecedorInicial, fornecedorFinal;
    TipoConsultaCompra tipo = TipoConsultaCompra::Compra;
};

// The statement of the filter and its values. `fornecedoresValidos` answers false when a supplier code is
// not registered: the supplier condition is then dropped (the screen clears both fields).
QString Sql_Filtra_Compras(const FiltroCompras& filtro, QVariantList& valores, bool& fornecedoresValidos);

struct LinhaConsultaCompra {
    qint64 chave = 0;
    QDate data;
    QString numeroDoc;
    QString chaveNFe;
    int codigoFornecedor = 0;
    QString nomeFornecedor;
    int filial = 0;
    QString tipoPgto;
    QString tipo; // "Compra" or "Ordem de Compra" (an empty TIPO is a purchase)
    Decimal totalProdutos, totalNF, frete, freteCif, seguro, despesas, desconto;
    QString obs;
};

// The list in date and key order (the most recent last).
QList<LinhaConsultaCompra> Filtra_Compras(const FiltroCompras& filtro, bool& fornecedoresValidos);

enum class BuscaCompra { Nenhuma, NumeroCompra, NumeroDoc, ChaveNFe };
// The row the search text stands on: the first, in the searched column's order, whose value begins with the
// text; by purchase number only for a text of digits. -1 when nothing matches.
int Busca_Compra(const QList<LinhaConsultaCompra>& linhas, BuscaCompra busca, const QString& texto);

// The details of the purchase as lines of 107 characters: header, items, payments, totals and supplier.
QString Monta_Resumo_Compra(qint64 chave);

} // namespace pellurix::compras
