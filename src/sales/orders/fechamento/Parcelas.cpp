/*
 * Turns a payment plan into dated payment lines and checks that the lines cover the document. The
 * path starts with ConfirmaRespostaParcelas, which parses the dialog's answer, tests that the
 * amount can be split and asks the operator; the request it returns has the form GeraParcelas
 * takes to build the lines. TotalPlanos then sums such lines, and VerificaTotalPlanos compares
 * that sum with the net total and change. No state is kept between calls, and today's date travels
 * inside the request, so GeraParcelas depends on its argument alone.
 */
#include "sales/orders/fechamento/Parcelas.h"

#include "platform/Relogio.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QStringList>
#include <algorithm>

namespace pellurix {

namespace {
// Day `dia` of the month `meses` after the first month, walked back to the month's last day when the
// month lacks it (31 in February gives 28 or 29).
QDate diaDoMes(const QDate& primeiro, int meses, int dia)
{
    // Months are counted from the 1st, so a short month on the way does not shorten the later
    // ones: day 31 from January gives 28/02 and then 31/03. A day below 1 becomes 1.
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
    // The down payment line already added is dropped too, so the caller gets a whole series or
    // nothing.
    if (valores.isEmpty())
        return {};
    const QDate inicio = p.inicio.isValid() ? p.inicio : p.hoje;
    QDate base = p.dataDocumento;
    // Going back one interval makes k = 1 land on the first due date asked for: 13/12/2026 with 30
    // days gives base 13/11/2026, then 13/12/2026 and 12/01/2027. A start before the document date
    // is not used, and the first instalment falls one interval after the document.
    if (p.modo == ModoVencimento::ACadaDias && inicio >= p.dataDocumento)
        base = inicio.addDays(-p.dias);
    int salto = 0; // months added after a due date that had already passed
    for (int k = 1; k <= valores.size(); ++k) {
        QDate vencimento;
        if (p.modo == ModoVencimento::ACadaDias) {
            vencimento = base.addDays(qint64(k) * p.dias);
        } else {
            vencimento = diaDoMes(inicio, k - 1 + salto, p.dias);
            // The extra month stays in salto for the instalments that follow, so two of them do
            // not share a month. With today 20/05, start 01/05 and day 10, the first moves from
            // 10/05 to 10/06 and the second falls on 10/07.
            if (vencimento < p.hoje) {
                ++salto;
                vencimento = diaDoMes(inicio, k - 1 + salto, p.dias);
            }
        }
        linhas.append({ k, p.planoParcelas, {}, vencimento, valores.at(k - 1), QLatin1Char('P') });
    }
    return linhas;
}

std::optional<PedidoParcelas> ConfirmaRespostaParcelas(
    const QString& resposta, const Decimal& totalLiquido, const QDate& dataDocumento, int casasMoeda)
{
    const QStringList partes = resposta.split(QLatin1Char('|'));
    if (partes.size() < 3 || partes[0].size() < 2)
        return std::nullopt;
    const QString resto = partes[2];
    const int mais = resto.indexOf(QLatin1Char('+'));
    const int chapeu = resto.indexOf(QLatin1Char('^'));
    const int asterisco = resto.indexOf(QLatin1Char('*'));
    // The last hyphen is the separator before the down payment, so an earlier one stays in the
    // date piece. In the sample "000008+30^000001*13/12/2026-10.00" the marks stand at 6, 9, 16
    // and 27.
    const int hifen = resto.lastIndexOf(QLatin1Char('-'));
    // A missing mark has index -1 and so fails one of these comparisons; past this point the
    // lengths given to mid() are not negative.
    if (mais < 0 || chapeu < mais || asterisco < chapeu || hifen < asterisco)
        return std::nullopt;
    PedidoParcelas p;
    p.modo = partes[0].at(0) == QLatin1Char('T') ? ModoVencimento::TodoDia : ModoVencimento::ACadaDias;
    p.quantidade = partes[1].trimmed().toInt();
    p.planoParcelas = resto.left(mais).toInt();
    p.dias = resto.mid(mais + 1, chapeu - mais - 1).trimmed().toInt();
    p.planoEntrada = resto.mid(chapeu + 1, asterisco - chapeu - 1).trimmed().toInt();
    p.inicio = lerData(resto.mid(asterisco + 1, hifen - asterisco - 1)).value_or(QDate());
    // The down payment comes with a decimal point; it is money like the instalments.
    p.entrada = arredondaMoeda(Decimal::parse(resto.mid(hifen + 1).trimmed()).value_or(Decimal()), casasMoeda);
    p.hoje = plataforma::hoje();
    if (!p.inicio.isValid())
        p.inicio = p.hoje;
    p.dataDocumento = dataDocumento;
    p.totalLiquido = totalLiquido;
    p.casasMoeda = casasMoeda;
    // Text that is no number was read as 0, so an unreadable quantity ends here, as does an
    // unreadable day of the month.
    if (p.quantidade <= 0 || (p.modo == ModoVencimento::TodoDia && (p.dias < 1 || p.dias > 31)))
        return std::nullopt;
    // Tested before the question, so the operator is not asked to confirm a series that cannot be
    // made.
    if (!PodeDividirEmParcelas(p.totalLiquido - p.entrada, p.quantidade, casasMoeda)) {
        ExibeMsg(Mensagem_Divisao_Parcelas(p.totalLiquido - p.entrada, p.quantidade), QStringLiteral("GERAR PARCELAS"),
            MsgErro);
        return std::nullopt;
    }
    QString pergunta = QStringLiteral("Deseja gerar ") + QString::number(p.quantidade)
        + (p.quantidade < 2 ? QStringLiteral(" parcela") : QStringLiteral(" parcelas"));
    if (p.entrada > Decimal())
        pergunta += QStringLiteral(", com ") + formatarComMascara(p.entrada, QStringLiteral("#,##0.00"))
            + QStringLiteral(" reais de entrada");
    if (ExibeMsg(pergunta + QLatin1Char('?'), QStringLiteral("GERAR PARCELAS"), MsgPergunta) != RespSim)
        return std::nullopt;
    return p;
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
    // With a net total of 90 and change of 10 the lines must add up to 100, or to 90 when ufDF is
    // set.
    const Decimal esperado = arredondaMoeda(ufDF ? totalLiquido : totalLiquido + troco, casasMoeda);
    const Decimal diferenca = esperado - TotalPlanos(linhas, casasMoeda);
    // Eleven thousandths: at two places a difference of 0.01 passes and 0.02 does not.
    const Decimal tolerancia = Decimal::fromUnidades(11, 3);
    if (diferenca.abs() <= tolerancia)
        return {};
    return QStringLiteral("A soma dos planos de pgto [Total Planos] tem que ser igual ao Total Líquido+Troco do "
                          "documento, diferença de ")
        + diferenca.toString(casasMoeda).replace(QLatin1Char('.'), QLatin1Char(','))
        + QStringLiteral(" e o tolerado é de R$ 0,01 para mais ou para menos (msg-201407011053).");
}

} // namespace pellurix
