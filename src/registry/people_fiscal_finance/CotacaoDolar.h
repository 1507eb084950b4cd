#pragma once

#include "shared/core/Decimal.h"
#include "shared/produtos/ReajusteLinhas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The dollar quotations (DOLAR), one a day in increasing date order. A new quotation reprices the products
// bought in dollars (their dollar purchase price x cost factors x margin x the quotation) and is stored with
// those prices in one unit of work; only the latest quotation may be deleted.
namespace pellurix {

struct CotacaoDolar {
    qint64 chave = 0;
    QDate data;
    Decimal cotacao;
};

QList<CotacaoDolar> Consulta_Cotacoes_Dolar(const QDate& de, const QDate& ate);
std::optional<CotacaoDolar> Le_Cotacao_Dolar(qint64 chave);

// The price rows of the products bought in dollars (a dollar purchase price and none in reais) with their
// prices at the quotation; the cost factors from the product's CUSTOS_PROD_FINAL, the margin from the row.
QList<LinhaReajuste> Planeja_Precos_Dolar(const Decimal& cotacao);

// Save: the checks in the register's order (each told; `campo` "DATA" or "COTACAO"), then one unit of work:
// the prices, the quotation and its audit line. The new key; 0 when refused or failed (nothing written).
struct ResultadoCotacao {
    qint64 chave = 0;
    QString campo;
};
ResultadoCotacao Grava_Cotacao_Dolar(const QString& data, const QString& cotacao);

// Only the latest quotation, after the question; prices stay as they are. True when deleted.
bool Exclui_Cotacao_Dolar(qint64 chave);

} // namespace pellurix
