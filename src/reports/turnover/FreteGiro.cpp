/*
 * Sums the freight of the sales under the report's filter, for the whole report or for one seller,
 * and tells which layout component a print event fills with it. Each sum rebuilds the period and
 * the clauses from the filter record, so it does not depend on a loader having run. Every call
 * goes to the database.
 */
#include "reports/turnover/FreteGiro.h"

#include "reports/turnover/GiroDeVendas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>
#include <array>
#include <utility>

namespace pellurix {

namespace {

// Several events may lead to the same component, so the search goes by event name and stops at the
// first match.
const std::array<std::pair<const char*, const char*>, 21> kEventosFrete { {
    { "ppSummaryBand13BeforePrint", "VarCalcFrete" },
    { "ppSummaryBand2BeforePrint", "varDBCalcFreteDoc" },
    { "varTotalVendaPrint", "varDBCalcFreteDoc" },
    { "ppSummaryBand4BeforePrint", "dbCalcFreteDetalha" },
    { "ppVarVr_Frete_VendaPrint", "dbCalcFreteDetalha" },
    { "ppSummaryBand6BeforePrint", "dbcalcTotFrete" },
    { "varTotalVD_FRETE_PosicaoPrint", "dbcalcTotFrete" },
    { "ppSummaryBand7BeforePrint", "dbcalcVrFrete" },
    { "ppVarTotaVendaFreteFornecPrint", "dbcalcVrFrete" },
    { "ppSummaryBand8BeforePrint", "ppDBCalcVrFrete" },
    { "ppVarVenda_FretePrint", "ppDBCalcVrFrete" },
    { "ppSummaryBand9BeforePrint", "dbCalcFreteSBP" },
    { "varVr_Vd_FreteSubGrPrint", "dbCalcFreteSBP" },
    { "varVrFreteVrVendaSGPPrint", "dbCalcFreteSBP" },
    { "ppSummaryBand10BeforePrint", "dbcalcFreteEspelho" },
    { "varTotVenda_FretePrint", "dbcalcFreteEspelho" },
    { "ppSummaryBand11BeforePrint", "dbCalcFreteGrupoCli" },
    { "ppVarFreteVendaGrupoCliPrint", "dbCalcFreteGrupoCli" },
    { "ppSummaryBand5BeforePrint", "ppVarFretePlanoPG" },
    { "ppVarFretePlanoPGPrint", "ppVarFretePlanoPG" },
    { "ppSummaryBand12BeforePrint", "" },
} };

Decimal somaUnica(const ComandoGiro& comando)
{
    // A SUM without GROUP BY returns one row even when no document matches, with NULL in it, so
    // that case goes through decimalDoCampo. The zero-argument Decimal covers only a query that
    // gives no row.
    QSqlQuery q = Executa_Select(comando.sql(), comando.valores());
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

} // namespace

QString componenteFreteDoEvento(const QString& evento)
{
    for (const auto& [nome, componente] : kEventosFrete)
        if (evento == QLatin1String(nome))
            return QString::fromLatin1(componente);
    return {};
}

Decimal DadosGiroDeVendas::SomaFrete() const
{
    const auto [primeiro, ultimo] = periodoDoFiltro();
    const ClausulasGiro c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    ComandoGiro s;
    // The condition on the key opens the WHERE, so the clauses after it can be appended one by one
    // whichever of them the filter leaves open. Each fragment brings its own values, and they must
    // stay in the order of their "?" marks.
    s << "SELECT SUM(VB.FRETE) FROM VEN_BASIC VB WHERE VB.CHAVE_TABELA <> 0" << c.tipoDoc << c.andamento
      << faixaVendedorGiro(QStringLiteral("VB.CODIGO_VENDEDOR"), f.VendedorIni, f.VendedorFim)
      << faixaGiro(
             QStringLiteral("VB.ENTREGADOR"), f.EntregadorIni.trimmed(), f.EntregadorFim.trimmed(), ChaveGiro::Texto)
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro)
      << faixaOuListaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, false) << c.periodo << c.status
      << c.turno;
    return somaUnica(s);
}

Decimal DadosGiroDeVendas::SomaFreteVendedor(const QString& codigo) const
{
    const auto [primeiro, ultimo] = periodoDoFiltro();
    const ClausulasGiro c = DadosDoFiltro(m_filtro, m_tipo, primeiro, ultimo);
    const auto& f = m_filtro;
    bool ok = false;
    // " 12 " gives seller 12; a text that is not a number searches for seller 0. This code takes
    // the place of the filter's seller range, which is not applied here.
    const int vendedor = codigo.trimmed().toInt(&ok);
    ComandoGiro s;
    s << "SELECT SUM(VB.FRETE) FROM VEN_BASIC VB"
      << Condicao(QStringLiteral("WHERE VB.CODIGO_VENDEDOR = ?"), { ok ? vendedor : 0 }) << c.tipoDoc << c.andamento
      << faixaGiro(QStringLiteral("VB.CODIGO_CLIENTE"), f.ClienteIni, f.ClienteFim, ChaveGiro::Inteiro)
      << faixaGiro(QStringLiteral("VB.FILIAL"), f.FilialIni, f.FilialFim, ChaveGiro::Inteiro) << c.periodo << c.turno
      << c.status;
    return somaUnica(s);
}

QString DadosGiroDeVendas::freteDoRodapeVendedor(const QString& codigo) const
{
    // Runs the seller's sum on each call, so a footer printed for ten sellers costs ten queries.
    return formatarComMascara(SomaFreteVendedor(codigo), QStringLiteral("#0.00"));
}

} // namespace pellurix
