/*
 * Issues the sales turnover report by document for a period and checks it against the orders read
 * straight from VEN_BASIC. Both sides become maps from CHAVE_TABELA to net value, compared in both
 * directions so that a missing order and a foreign document are each reported. The report's total
 * is compared separately at the end.
 */
#include "reports/turnover/GiroDeVendas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QSqlQuery>

namespace pellurix::teste::mes {

namespace {

// The orders of the period as the database holds them: not cancelled, closed or settled, a negative net as 0.
QMap<QString, Decimal> pedidosDoPeriodo(const QDate& inicio, const QDate& fim, int filial)
{
    // The numeric key is turned into text so that it matches the trimmed text cells of the report.
    QMap<QString, Decimal> pedidos;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CHAVE_TABELA, VR_TOTAL_LIQUIDO FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND "
                       "COALESCE(CANCELADO, 'N') <> 'S' AND STATUS IS NOT NULL AND DATA_EMISSAO BETWEEN ? AND ? "
                       "AND FILIAL = ?"),
        { inicio, fim, filial });
    while (q.next())
        pedidos.insert(QString::number(q.value(0).toLongLong()), std::max(decimalDoCampo(q, 1), Decimal()));
    return pedidos;
}

Decimal soma(const QMap<QString, Decimal>& valores)
{
    Decimal total;
    for (const Decimal& v : valores)
        total += v;
    return total;
}

} // namespace

Falhas conferirGiroDeVendas(const QDate& inicio, const QDate& fim, int filial)
{
    Falhas falhas;
    // Only the dates are replaced, and the filter takes them as dd/MM/yyyy text; the rest stays as
    // the initial filter sets it.
    FiltroGiroDeVendas filtro = filtroGiroInicial(TipoGiro::Documento, filial, {});
    filtro.DataIni = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    filtro.DataFim = fim.toString(QStringLiteral("dd/MM/yyyy"));
    const QMap<QString, Decimal> pedidos = pedidosDoPeriodo(inicio, fim, filial);
    // A period without orders has no report: the screen would only say so in a box.
    if (pedidos.isEmpty())
        return falhas;
    DadosGiroDeVendas dados(filtro, TipoGiro::Documento);
    // There are orders at this point, so a report that is not issued is a fault, and without its
    // table nothing further can be compared.
    if (!dados.AtualizaGiroVenda()) {
        falhas << QStringLiteral("giro de vendas por documento não foi emitido, e o período tem %1 pedidos")
                      .arg(pedidos.size());
        return falhas;
    }
    const TabelaGiro& tabela = dados.tabela();
    QMap<QString, Decimal> relatorio;
    for (int linha = 0; linha < tabela.linhas(); ++linha) {
        const QString chave = tabela.texto(linha, QStringLiteral("CHAVE_TABELA")).trimmed();
        if (relatorio.contains(chave))
            falhas << QStringLiteral("giro de vendas: documento %1 em duas linhas").arg(chave);
        // Repeated lines are added together: an order of 80.00 listed twice becomes 160.00 and is
        // reported for the repetition and for the value.
        relatorio[chave] += tabela.decimal(linha, QStringLiteral("VR_TOTAL_LIQUIDO"));
    }
    for (auto p = pedidos.cbegin(); p != pedidos.cend(); ++p) {
        if (!relatorio.contains(p.key()))
            falhas << QStringLiteral("giro de vendas: pedido de chave %1 (%2) ausente").arg(p.key(), p->toString(2));
        else if (relatorio.value(p.key()) != *p)
            falhas << QStringLiteral("giro de vendas: pedido de chave %1 com %2, o pedido tem %3")
                          .arg(p.key(), relatorio.value(p.key()).toString(2), p->toString(2));
    }
    // The reverse pass finds what the report lists beyond the orders, such as a cancelled one.
    for (auto r = relatorio.cbegin(); r != relatorio.cend(); ++r)
        if (!pedidos.contains(r.key()))
            falhas << QStringLiteral("giro de vendas: documento de chave %1 (%2) não é pedido do período")
                          .arg(r.key(), r->toString(2));
    // This asks the table for its own sum instead of adding up the map built above, so the total
    // is checked as the report gives it.
    if (tabela.soma(QStringLiteral("VR_TOTAL_LIQUIDO")) != soma(pedidos))
        falhas << QStringLiteral("giro de vendas soma %1, os pedidos do período somam %2")
                      .arg(tabela.soma(QStringLiteral("VR_TOTAL_LIQUIDO")).toString(2), soma(pedidos).toString(2));
    return falhas;
}

} // namespace pellurix::teste::mes
