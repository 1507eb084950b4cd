/*
 * Opens and closes one till day of the shop through the program's own cash functions, with amounts
 * drawn from the caller's generator. Opening books the carried balance, which is read back, and
 * then the change; closing settles cheques, withdraws part of the balance and reads back the
 * closing row. Refused steps are gathered as texts in the day's result instead of stopping the
 * test.
 */
#include "testsupport/mes/DiaCaixaLoja.h"

#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix::mes {

namespace {

// The turn and department here must stay equal to the literals in valorContaCaixa's query, or the
// rows booked would not be the ones read back.
DiaDeCaixa diaDaLoja(const QDate& dia)
{
    return { dia, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
}

// Two decimals and a decimal comma, as typed: 150 becomes "150,00".
QString valorNaTela(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A movement typed on the cash-movement screen; the failure, empty when saved.
QString lancar(const QDate& dia, int conta, const QString& historico, const Decimal& valor)
{
    LancamentoCaixa l;
    l.conta = QString::number(conta);
    l.filial = QStringLiteral("1");
    l.historico = historico;
    l.valor = valorNaTela(valor);
    const auto gravado = Grava_Lancamento_Caixa(diaDaLoja(dia), l);
    return gravado.chave ? QString()
                         : QStringLiteral("%1 de %2 recusado (%3)").arg(historico, valorNaTela(valor), gravado.campo);
}

} // namespace

Decimal valorContaCaixa(const QDate& dia, int conta)
{
    // Several rows of the account on one day are added up.
    return Decimal::fromString(Consulta_Valor_SQL(
        QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM CAIXA WHERE DATA = ? AND NUMERO_CONTA = ? "
                       "AND TURNO = '01' AND DEPARTAMENTO = 'LOJA'"),
        { dia, conta })
                                   .toString());
}

CaixaDoDia abrirDiaCaixa(const QDate& dia, std::mt19937& sorteio)
{
    CaixaDoDia caixa;
    const DiaDeCaixa d = diaDaLoja(dia);
    if (!Abre_Caixa(d.turno, d.departamento, dia.toString(QStringLiteral("dd/MM/yyyy")), d.operador)) {
        caixa.falhas << QStringLiteral("caixa de %1 não aberto").arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
        return caixa;
    }
    caixa.saldoAnterior = valorContaCaixa(dia, contas_caixa::SaldoAnterior);
    // A draw of 5 to 20 times ten gives 50 to 200 in steps of ten. A day that fails to open
    // returns before this draw.
    caixa.suprimento = Decimal(std::uniform_int_distribution<int>(5, 20)(sorteio) * 10);
    if (const QString f = lancar(dia, contas_caixa::Suprimento, QStringLiteral("TROCO DO DIA"), caixa.suprimento);
        !f.isEmpty())
        caixa.falhas << f;
    return caixa;
}

void fecharDiaCaixa(const QDate& dia, std::mt19937& sorteio, CaixaDoDia& caixa)
{
    const DiaDeCaixa d = diaDaLoja(dia);
    // The cheques whose day came are deposited before the till is counted.
    caixa.chequesBaixados = Baixa_Cheques_Por_Vencimento(dia, dia);
    // Between a third and two thirds of the till goes to the bank; the rest stays as tomorrow's change.
    const Decimal saldo = Saldo_Dia_Caixa(d);
    const int fracao = std::uniform_int_distribution<int>(33, 66)(sorteio);
    // Truncated to cents, so the withdrawal never exceeds its share: 33% of 1000.01 is 330.0033,
    // booked as 330.00. A balance too small to yield a cent gives zero, and no movement is posted.
    caixa.sangria = (saldo * Decimal(fracao)).dividido(Decimal(100), 2, Arredondamento::Truncar);
    if (!caixa.sangria.isZero())
        if (const QString f = lancar(dia, contas_caixa::Sangria, QStringLiteral("DEPÓSITO NO BANCO"), caixa.sangria);
            !f.isEmpty())
            caixa.falhas << f;
    if (Fecha_Caixa(d) != ResultadoFechamento::Fechado)
        caixa.falhas << QStringLiteral("caixa de %1 não fechado").arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
    // Read after the closing, which books this row.
    caixa.saldoFechado = valorContaCaixa(dia, contas_caixa::SaldoDeCaixa);
}

} // namespace pellurix::mes
