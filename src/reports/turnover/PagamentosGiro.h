#pragma once

#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QList>
#include <QString>
#include <QVariant>

// The payment lines of the sales a turnover kind adds up by plan (the plan and seller kinds, the documents'
// commission), read once and counted by one rule: the change handed back leaves the sale's first cash line, and the
// lines of a sale whose goods came back after it was paid follow what the sale keeps, as its notes' lines do.
namespace pellurix {

struct PagamentoGiro {
    QVariant plano; // CODIGO_PLANO, NULL when the line names none
    QString natureza; // the plan's, trimmed
    Decimal valor; // VR_LIQ_PECAS + VR_LIQ_SERV as counted
    bool comValor = false; // the stored line holds a value of goods or services
};

struct VendaPagaGiro {
    qint64 chave = 0;
    QVariant vendedor; // CODIGO_VENDEDOR, NULL when none
    Decimal liquido; // the net total, a negative one as zero
    Decimal descontoValor;
    Decimal descontoPercentual;
    bool venda = false; // VENDA = 'S'
    QList<PagamentoGiro> linhas; // in the sale's order
};

// The sales under the condition (on VEN_BASIC VB, and on the tables `juncoes` joins beyond VEN_PLANO VP and
// PLANOS_PG PG) that have payment lines, each with its lines counted.
QList<VendaPagaGiro> vendasPagasGiro(const Condicao& condicao, const QString& juncoes = {});

} // namespace pellurix
