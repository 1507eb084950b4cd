#pragma once

#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QList>
#include <QSet>

// The payment lines of the sales a turnover kind adds up by plan (the plan and seller kinds, the documents'
// commission), counted by one rule: the change handed back leaves the sale's first cash line, and the lines of a
// sale whose goods came back after it was paid follow what the sale keeps, as its notes' lines do.
namespace pellurix {

struct PagamentoGiro {
    int plano = 0; // CODIGO_PLANO
    bool semPlano = false; // the line names no plan
    Decimal valor; // VR_LIQ_PECAS + VR_LIQ_SERV, as counted once counted
    bool comValor = false; // the stored line holds a value of goods or services
};

// What the rule reads besides the sale: the cash plans and the sales some return took goods of (both few), read
// once per report.
class ContagemPagamentosGiro {
public:
    ContagemPagamentosGiro();
    // The sale's lines, in its order, counted against its change and its net total (a negative one as zero).
    void contar(qint64 chave, QList<PagamentoGiro>& linhas, const Decimal& troco, const Decimal& liquido) const;

private:
    QSet<int> m_planosDinheiro;
    QSet<qint64> m_devolvidas;
};

struct VendaPagaGiro {
    qint64 chave = 0;
    int vendedor = 0; // CODIGO_VENDEDOR
    bool semVendedor = false;
    Decimal liquido; // the net total, a negative one as zero
    Decimal descontoValor;
    Decimal descontoPercentual;
    bool venda = false; // VENDA = 'S'
    QList<PagamentoGiro> linhas; // in the sale's order, counted
};

// The sales under the condition (on VEN_BASIC VB, and on the tables `juncoes` joins beyond VEN_PLANO VP) that have
// payment lines, each once.
QList<VendaPagaGiro> vendasPagasGiro(const Condicao& condicao, const QString& juncoes = {});

} // namespace pellurix
