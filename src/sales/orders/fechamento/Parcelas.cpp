#include "sales/orders/fechamento/Parcelas.h"

#include "sales/orders/fechamento/TotaisFechamento.h"

#include <algorithm>

namespace pellurix {

namespace {
// Day `dia` of the month `meses` after the first month, walked back to the month's last day when the
// month lacks it (31 in February gives 28 or 29).
QDate diaDoMes(const QDate& primeiro, int meses, int dia)
{
    const QDate mes = QDate(primeiro.year(), primeiro.month(), 1).addMonths(meses);
    return QDate(mes.year(), mes.month(), std::clamp(dia, 1, mes.daysInMonth()));
}
} // namespace

QList<LinhaPagamento> GeraParcelas(const PedidoParcelas& p)
{
    QList<LinhaPagamento> linhas;
    const bool comEntrada = p.entrada > Decimal();
    if (comEntrada)
        linhas.append({ 0, p.planoEntrada, {}, p.hoje, p.entrada, QLatin1Char('E') });
    const QList<Decimal> valores = DivideEmParcelas(p.totalLiquido - p.entrada, p.quantidade, p.casasMoeda);
    if (valores.isEmpty())
        return {};
    const QDate inicio = p.inicio.isValid() ? p.inicio : p.hoje;
    QDate base = p.dataDocumento;
    if (p.modo == ModoVencimento::ACadaDias && inicio >= p.dataDocumento)
        base = inicio.addDays(-p.dias);
    int salto = 0; // months added after a due date that had already passed
    for (int k = 1; k <= valores.size(); ++k) {
        QDate vencimento;
        if (p.modo == ModoVencimento::ACadaDias) {
            vencimento = base.addDays(qint64(k) * p.dias);
        } else {
            vencimento = diaDoMes(inicio, k - 1 + salto, p.dias);
            if (vencimento < p.hoje) {
                ++salto;
                vencimento = diaDoMes(inicio, k - 1 + salto, p.dias);
            }
        }
        linhas.append({ k, p.planoParcelas, {}, vencimento, valores.at(k - 1), QLatin1Char('P') });
    }
    return linhas;
}

Decimal TotalPlanos(const QList<LinhaPagamento>& linhas, int casasMoeda)
{
    Decimal soma;
    for (const LinhaPagamento& linha : linhas)
        soma += linha.valor;
    return arredondaMoeda(soma, casasMoeda);
}

QString VerificaTotalPlanos(
    const Decimal& totalLiquido, const Decimal& troco, bool ufDF, const QList<LinhaPagamento>& linhas, int casasMoeda)
{
    const Decimal esperado = arredondaMoeda(ufDF ? totalLiquido : totalLiquido + troco, casasMoeda);
    const Decimal diferenca = esperado - TotalPlanos(linhas, casasMoeda);
    const Decimal tolerancia = Decimal::fromUnidades(11, 3);
    if (diferenca.abs() <= tolerancia)
        return {};
    return QStringLiteral("A soma dos planos de pgto [Total Planos] tem que ser igual ao Total Líquido+Troco do "
                          "documento, diferença de ")
        + diferenca.toString(casasMoeda).replace(QLatin1Char('.'), QLatin1Char(','))
        + QStringLiteral(" e o tolerado é de R$ 0,01 para mais ou para menos (msg-201407011053).");
}

} // namespace pellurix
