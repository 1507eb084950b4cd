#pragma once

#include "shared/core/Decimal.h"
#include "shared/financeiro/Parcelamento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Payment lines of an order: the instalment series, the even split of a total and the checks of the total.
namespace pellurix {

// One payment line (a row of TabPlanos / VEN_PLANO).
struct LinhaPagamento {
    int ordem = 0; // 0 for a down payment, then 1, 2 ...
    int codigoPlano = 0; // PLANOS_PG.CODIGO_PLANO; 0: a line without a plan (skipped when saving)
    QString nomePlano;
    QDate vencimento;
    Decimal valor;
    QChar tipo; // 'E' down payment of a series, 'P' instalment, empty otherwise
};

// How instalments fall due: every N days ("C") or on day N of every month ("T").
enum class ModoVencimento { ACadaDias, TodoDia };

struct PedidoParcelas {
    Decimal totalLiquido;
    Decimal entrada; // down payment; 0 for none
    int quantidade = 1;
    int planoParcelas = 0;
    int planoEntrada = 0;
    ModoVencimento modo = ModoVencimento::ACadaDias;
    int dias = 30; // days between instalments, or the day of the month
    QDate inicio; // first due date asked for
    QDate dataDocumento;
    QDate hoje;
    int casasMoeda = 2;
};

// The series: the down payment (ORDEM 0, due today) when there is one, then the instalments, which add
// up to the total less the down payment exactly (DivideEmParcelas). Empty when that cannot be split.
QList<LinhaPagamento> GeraParcelas(const PedidoParcelas& pedido);

// The instalment dialog's answer ("CS|3|000008+30^000001*13/12/2026-10.00") read into a request for
// `totalLiquido` on a document of `dataDocumento`, then the operator asked "Deseja gerar 3 parcelas, com
// 10,00 reais de entrada?". Nothing when the answer is empty or unreadable, when the amount cannot be split
// (told) or when the operator did not confirm. Plans are not checked here.
std::optional<PedidoParcelas> ConfirmaRespostaParcelas(
    const QString& resposta, const Decimal& totalLiquido, const QDate& dataDocumento, int casasMoeda);

// Sum of the line values, money-rounded.
Decimal TotalPlanos(const QList<LinhaPagamento>& linhas, int casasMoeda);

// The lines must add up to the net total (plus the change outside the Federal District) within one cent.
// Empty when they do; otherwise the message of the check.
QString VerificaTotalPlanos(
    const Decimal& totalLiquido, const Decimal& troco, bool ufDF, const QList<LinhaPagamento>& linhas, int casasMoeda);

} // namespace pellurix
