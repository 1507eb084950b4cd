/*
 * Computes the profit of a document from its item rows and shows it with a fixed-width text
 * report. Lucro checks the access right first, then has Retorna_Lucro_Ped build report and profit
 * in one pass over TabItens. Costs are read from PRODUTOS at each call while prices come from the
 * document, so the same document can give another profit once a product's cost changes.
 */
#include "sales/orders/fechamento/LucroPedido.h"

#include "sales/orders/DocumentoPedido.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kSeparador = QString(83, QLatin1Char('-')) + QLatin1Char('|');

// "#,##0.00" filled on the left to 9; a longer amount is not cut.
QString coluna(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("#,##0.00")).rightJustified(9, QLatin1Char(' '));
}

Decimal custoCadastrado(const QString& codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select PCO_CUSTO from PRODUTOS where CODIGO = ?"), { codigo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}
} // namespace

Decimal Retorna_Lucro_Ped(const DocumentoPedido& d, QString& relatorio)
{
    // The 59 blanks cover code (12), separator (3), name (43) and one space, so the first bar
    // stands above the cost column of the rows.
    relatorio = QString(59, QLatin1Char(' ')) + QStringLiteral("¦   CUSTO   ¦   VENDA   |")
        + QStringLiteral("CODIGO       ¦ PRODUTO                                     ¦   TOTAL   ¦   TOTAL   |")
        + kSeparador;
    Decimal lucro;
    Decimal totalCusto;
    Decimal totalVenda;
    for (const ItemPedido& item : d.TabItens) {
        if (item.CODIGO.trimmed().isEmpty())
            continue;
        const Decimal custo = custoCadastrado(item.CODIGO) * item.quantidade;
        const Decimal venda = item.valorUnitario * item.quantidade;
        relatorio += item.CODIGO.leftJustified(12, QLatin1Char(' ')) + QStringLiteral(" ¦ ")
            + item.NOME.left(43).leftJustified(43, QLatin1Char(' ')) + QStringLiteral(" ¦ ") + coluna(custo)
            + QStringLiteral(" ¦ ") + coluna(venda) + QLatin1Char('|');
        // An item without a registered cost would count its whole sale as profit.
        if (custo > Decimal() && venda > Decimal())
            lucro += venda - custo;
        // The totals take in items the profit leaves out: with one item costing 12 and sold at 20
        // and another costing 0 and sold at 50, they show 12 and 70 while the profit is 8.
        totalCusto += custo;
        totalVenda += venda;
    }
    relatorio += kSeparador;
    // Tested before the totals are appended, so only item rows can bring in the note. Both texts
    // are 52 wide, which keeps the totals under their columns.
    relatorio += relatorio.contains(QStringLiteral(" 0,00"))
        ? QStringLiteral("(custo zerado não é considerado no lucro total)     ")
        : QString(52, QLatin1Char(' '));
    relatorio += QStringLiteral("TOTAIS ¦ ") + coluna(totalCusto) + QStringLiteral(" ¦ ") + coluna(totalVenda);
    return lucro;
}

bool Lucro(const DocumentoPedido& d)
{
    if (!Verifica_Acesso(QStringLiteral("ORC_LUCRO"), true))
        return false;
    QString relatorio;
    const Decimal lucro = Retorna_Lucro_Ped(d, relatorio);
    // Also reached when no item has both values, or when gains and losses cancel out.
    if (lucro.isZero()) {
        ExibeMsg(QStringLiteral("Lucro igual a zero."), QStringLiteral("Lucro"), MsgAviso);
        return true;
    }
    const QString moeda = QStringLiteral("R$ ") + formatarComMascara(lucro.abs(), QStringLiteral(",##0.00"));
    ExibeMsg(QStringLiteral("Lucro Total sobre a venda: ") + (lucro.negativo() ? QStringLiteral("-") + moeda : moeda)
            + QStringLiteral(".|") + relatorio,
        QStringLiteral("LUCRO"), MsgInformacao);
    return true;
}

} // namespace pellurix
