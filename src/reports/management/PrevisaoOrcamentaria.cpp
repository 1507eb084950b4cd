/*
 * Forecasts a closing balance for a period by setting assets against liabilities. Part of the
 * figures are summed by the database and the others are typed by the user, whose text
 * Le_Valor_Informado converts beforehand. Calcula_Previsao_Orcamentaria fills the result from top
 * to bottom, each subtotal built from fields set above it.
 */
#include "reports/management/PrevisaoOrcamentaria.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/numeros/Numeros.h"

#include <QRegularExpression>

namespace pellurix::relatorios {
namespace {

Decimal somaPrevisao(const QString& sql, const QVariantList& valores = {})
{
    return decimalDoValor(Consulta_Valor_SQL(sql, valores));
}

} // namespace

// A blank text is a valid zero; nothing is returned only for a text that is no amount, so callers
// must keep the two apart.
std::optional<Decimal> Le_Valor_Informado(const QString& texto)
{
    QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return Decimal();
    // Thousands points only where they group three digits; any other point makes the text no amount.
    static const QRegularExpression milhares(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
    // "1.234,56" matches and becomes "1234,56", while "1.5" and "1234.567" are refused instead of
    // being read as 15 and 1234567.
    if (limpo.contains(QLatin1Char('.'))) {
        if (!milhares.match(limpo).hasMatch())
            return std::nullopt;
        limpo.remove(QLatin1Char('.'));
    }
    return lerNumero(limpo);
}

PrevisaoOrcamentaria Calcula_Previsao_Orcamentaria(const Periodo& periodo, const ValoresInformados& informados)
{
    const QVariantList datas { periodo.inicial, periodo.final };
    const QString banco = QStringLiteral(
        "select sum(VALOR) as TOTAL from MOV_BANC where DEBITO_CREDITO = ? and DATA_LCTO between ? and ?");
    PrevisaoOrcamentaria p;
    // The letter goes before the dates because DEBITO_CREDITO holds the first marker of the shared
    // statement.
    p.debitosBanco = somaPrevisao(banco, QVariantList { QStringLiteral("D") } + datas);
    p.creditosBanco = somaPrevisao(banco, QVariantList { QStringLiteral("C") } + datas);
    p.saldoBancario = p.creditosBanco - p.debitosBanco;
    p.cheques = somaPrevisao(
        QStringLiteral(
            "select sum(VALOR_CHEQ) as TOTAL from CHEQ_PRE where SITUACAO = 'A' and DATA_DEPOSITO between ? and ?"),
        datas);
    p.dinheiro = informados.caixa;
    // Neither the card lots nor the VALES_FUN rows are limited by date: every row in situation 'A'
    // counts, whatever the period.
    p.cartoes
        = somaPrevisao(QStringLiteral("select sum(VALOR_LOTE) as TOTAL from LOTE_CART where SITUACAO_LOTE = 'A'"));
    p.vales = somaPrevisao(QStringLiteral("select sum(VALOR) as TOTAL from VALES_FUN where SITUACAO = 'A'"));
    p.subTotalAtivo = p.saldoBancario + p.cheques + p.vendasPrazo + p.dinheiro + p.cartoes + p.vales;
    p.previsaoVendas = informados.previsaoVendas;
    p.totalAtivo = p.subTotalAtivo + p.previsaoVendas;
    // Selected by due date, so an open payable that fell due before the period is not in the sum.
    p.contasPagar = somaPrevisao(QStringLiteral("select sum(D.VALOR) as TOTAL from DUP_PAG D where ")
            + Sql_Duplicata_Pagar_Aberta(QStringLiteral("D"))
            + QStringLiteral(" and D.DATA_VENCIMENTO between ? and ?"),
        datas);
    p.despesas = informados.despesas;
    p.alugueis = informados.alugueis;
    p.folha = informados.folha;
    p.totalPassivo = p.contasPagar + p.despesas + p.alugueis + p.folha;
    p.saldoFinal = p.totalAtivo - p.totalPassivo;
    return p;
}

} // namespace pellurix::relatorios
