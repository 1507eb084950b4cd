#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The cash flow of six consecutive months: for each line (product and service sales, every inflow and outflow
// account that moved money in the till, in the bank or by a paid payable, the section totals) a forecast (the mean of
// the three months before) and the actual value of each month, and the six-month totals. Every branch together.
namespace pellurix::relatorios {

inline constexpr int kMesesFluxo = 6;

struct LinhaFluxo {
    int ordem = 0; // the account of an account line; 0 on the sales lines
    QString descricao;
    QString tipo; // "E" sales, revenues and their totals; "S" expenses and their total
    // Whole currency units. A cell of a total line stays empty when no listed account had movements there.
    std::array<std::optional<Decimal>, kMesesFluxo> previsto;
    std::array<std::optional<Decimal>, kMesesFluxo> realizado;
    Decimal previstoTotal;
    Decimal realizadoTotal;
};

struct FluxoCaixa {
    QString mesInicial; // "mm/yyyy"
    QList<LinhaFluxo> vendas; // "VENDAS DE PRODUTOS", "VENDAS DE SERVIÇOS"
    QList<LinhaFluxo> totalVendas; // "TOTAL VENDAS PROD./SERV."
    QList<LinhaFluxo> receitas; // an inflow account a line, by name
    QList<LinhaFluxo> totalReceitas; // "TOTAL RECEITAS", "TOTAL VENDAS + RECEITAS"
    QList<LinhaFluxo> despesas; // an outflow account a line, by name
    QList<LinhaFluxo> totalDespesas; // "TOTAL DESPESAS"

    // "mm/yyyy" of the six columns.
    QStringList titulosMeses() const;
};

// A value stored in the cash flow: whole units, a half up (one half added, the fraction dropped).
Decimal Arredonda_Fluxo(const Decimal& valor);

// Checks the month interval typed as "mm/yyyy" (blank edits hold "  /    "): a blank end is the start plus five
// months, a blank start the end minus five; both valid months, the end not before the start and exactly six
// months in all. False after the box saying what is wrong; the texts come back filled.
bool Valida_Intervalo_Fluxo(QString& mesInicial, QString& mesFinal);

// The statements the cash flow reads, each once: the monthly sums of product sales and of service sales (each
// sale once), then for inflow and outflow accounts (the till's, the bank's and the paid payables' movements) their
// list and their monthly sums, over the six months and the three before.
QList<ConsultaRelatorio> Consultas_Fluxo_Caixa(const QString& mesInicial);

// The six months from the start month ("mm/yyyy", already checked). Database errors raise ErroBanco.
FluxoCaixa Monta_Fluxo_Caixa(const QString& mesInicial);

} // namespace pellurix::relatorios
