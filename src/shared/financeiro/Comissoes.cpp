/*
 * Works out a seller's commission on sales, one payment plan at a time. Calcula_Comissao_Vendedor
 * reads the sales and their commission-group items and adds up Comissao_Venda for each, which
 * rounds the result of Comissao_Venda_Exata to cents. Items of a commission group earn the group's
 * rate; the rest of the sale earns the employee's rate, chosen by plan and by the discount from
 * Desconto_Total_Venda. The last three functions deal with seller codes for queries and do not
 * take part in the calculation.
 */
#include "shared/financeiro/Comissoes.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const Decimal kCem(100);

// Keeps 10 decimal places so that chained percentages do not lose cents; rounding to 2 is left to
// Comissao_Venda.
Decimal porCento(const Decimal& taxa, const Decimal& base)
{
    return (taxa * base).dividido(kCem, 10, Arredondamento::MeioParaCima);
}

} // namespace

Decimal Percentual_Comissao_Funcionario(int funcionario, int plano, const Decimal& desconto)
{
    // A rate registered without a discount band (both limits 0 or empty, as the employee screen stores them) holds for
    // every discount; a rate with a band only within it. The first of the register's order that holds.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 COMISSAO FROM FUNCIONA_COMISSAO WHERE CODIGO_FUNCIONA = ? AND CODIGO_PLANO_PG = "
                       "? AND ((COALESCE(DESCONTO_MAXIMO_DE, 0) = 0 AND COALESCE(DESCONTO_MAXIMO_ATE, 0) = 0) OR "
                       "CAST(? AS NUMERIC(18,4)) BETWEEN DESCONTO_MAXIMO_DE AND DESCONTO_MAXIMO_ATE) ORDER BY ORDEM"),
        { funcionario, plano, QVariant::fromValue(desconto) });
    // An employee with no rate for the plan and discount earns zero; that is not an error.
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

// Merges both discounts into one percentage of the gross. With net 85, 5 off in value and 10
// percent: (85 + 5) * 100 / 90 = 100 gross, and 100 - 85 = 15 percent. The percentage is taken as
// applied to the gross, and the value as taken off after it.
Decimal Desconto_Total_Venda(const Decimal& t, const Decimal& descontoValor, const Decimal& descontoPercentual)
{
    if (t.isZero())
        return Decimal();
    // A discount of 100 percent or more would make the divisor below zero or negative.
    if (descontoPercentual >= kCem)
        return kCem;
    // The gross total before both discounts, and how much of it the net total is.
    const Decimal bruto
        = ((t + descontoValor) * kCem).dividido(kCem - descontoPercentual, 10, Arredondamento::MeioParaCima);
    // Reached when a negative net total cancels the discount value, such as -5 and 5; dividing by
    // this gross would fail.
    if (bruto.isZero())
        return Decimal();
    return kCem - (t * kCem).dividido(bruto, 10, Arredondamento::MeioParaCima);
}

Decimal Comissao_Venda(int vendedor, int plano, const VendaComissao& v, const QList<ItemGrupoComissao>& itens)
{
    // The rate is passed as a function because the discount it depends on is only known inside the
    // calculation.
    return Comissao_Venda(
        v, itens, [&](const Decimal& desconto) { return Percentual_Comissao_Funcionario(vendedor, plano, desconto); });
}

Decimal Comissao_Venda(const VendaComissao& v, const QList<ItemGrupoComissao>& itens,
    const std::function<Decimal(const Decimal& desconto)>& taxaDoDesconto)
{
    return Comissao_Venda_Exata(v, itens, taxaDoDesconto).arredondado(2, Arredondamento::MeioParaCima);
}

Decimal Comissao_Venda_Exata(const VendaComissao& v, const QList<ItemGrupoComissao>& itens,
    const std::function<Decimal(const Decimal& desconto)>& taxaDoDesconto)
{
    // Called only where the seller's rate applies, so a sale fully covered by group items needs no
    // rate lookup.
    const auto taxaVendedor = [&] {
        const Decimal d = Desconto_Total_Venda(v.liquido, v.descontoValor, v.descontoPercentual);
        // Rounded to 2 places before the bands are compared: a computed 14.996 counts as 15.00 and
        // fits a band starting at 15.
        return taxaDoDesconto(d.arredondado(2, Arredondamento::MeioParaCima));
    };
    Decimal comissao;
    if (itens.isEmpty()) {
        comissao = porCento(taxaVendedor(), v.valorPlano);
    } else {
        Decimal s;
        Decimal c;
        // Gathers the items' value and their commission as if the whole sale belonged to this
        // plan; the plan's share is applied afterwards.
        for (const ItemGrupoComissao& i : itens) {
            s += i.valor;
            c += porCento(i.comissao, i.valor);
        }
        // The plan's percentage of the net sale: 50 of 200 gives 25. A zero net total gives 0
        // instead of a division by zero.
        const Decimal p = v.liquido.isZero()
            ? Decimal()
            : (v.valorPlano * kCem).dividido(v.liquido, 10, Arredondamento::MeioParaCima);
        comissao = porCento(p, c);
        // Compared in cents, so a leftover fraction does not count as a remainder, and items worth
        // more than the sale take nothing away. With net 200, plan 50 and one item of 80 at 5
        // percent, the group part is 25 percent of 4 = 1.00; the other 120 gives 30 for this plan,
        // which at a seller's rate of 2 adds 0.60.
        if (v.liquido.arredondado(2, Arredondamento::MeioParaCima) > s.arredondado(2, Arredondamento::MeioParaCima))
            comissao += porCento(taxaVendedor(), porCento(p, v.liquido - s));
    }
    return comissao;
}

Decimal Calcula_Comissao_Vendedor(int vendedor, int plano, const Condicao& condicao)
{
    // The caller's condition is pasted after the last test, so it must begin with its own AND; it
    // may use the aliases VB, CL, GC and VP, and its values are bound after plan and seller. The
    // left joins keep sales whose client or client group is not registered.
    QSqlQuery vendas = Executa_Select(
        QStringLiteral("SELECT VB.CHAVE_TABELA, VB.VR_TOTAL_LIQUIDO, COALESCE(VP.VR_LIQ_PECAS, 0) + "
                       "COALESCE(VP.VR_LIQ_SERV, 0), COALESCE(VB.DESCONTO_VALOR, 0), COALESCE(VB.DESCONTO_PERCENT, 0) "
                       "FROM VEN_BASIC VB LEFT JOIN CLIENTES CL ON (CL.CODIGO_CLIENTE = VB.CODIGO_CLIENTE) LEFT JOIN "
                       "GR_CLI GC ON (GC.CODIGO = CL.CODIGO_GRUPO) JOIN VEN_PLANO VP ON (VP.CHAVE_TABELA = "
                       "VB.CHAVE_TABELA) WHERE VB.CHAVE_TABELA IS NOT NULL AND (COALESCE(VP.VR_LIQ_PECAS, 0) <> 0 OR "
                       "COALESCE(VP.VR_LIQ_SERV, 0) <> 0) AND VP.CODIGO_PLANO = ? AND VB.CODIGO_VENDEDOR = ? AND "
                       "VB.VENDA = 'S' ")
            + condicao.sql + QStringLiteral(" ORDER BY VB.CHAVE_TABELA"),
        QVariantList { plano, vendedor } + condicao.valores);
    Decimal total;
    while (vendas.next()) {
        // Filled by position: net total, this plan's value, discount value, discount percentage.
        // The select list and the struct's fields must keep this order.
        VendaComissao v { decimalDoCampo(vendas, 1), decimalDoCampo(vendas, 2), decimalDoCampo(vendas, 3),
            decimalDoCampo(vendas, 4) };
        // Items without a commission group, or with a rate of zero, are not returned, so their
        // value stays in the remainder paid at the seller's rate.
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT VI.VALOR_TOTAL_COM_DESCONTO, GC.COMISSAO FROM VEN_ITENS VI "
                                                    "JOIN PRODUTOS PR ON (PR.CODIGO_PRODUTO = VI.CODIGO_PRODUTO) JOIN "
                                                    "GR_COMISSAO GC ON (GC.CODIGO = PR.CODIGO_GRUPO_COMISSAO) WHERE "
                                                    "VI.CHAVE_TABELA = ? AND GC.COMISSAO > 0"),
            { vendas.value(0) });
        QList<ItemGrupoComissao> itens;
        while (q.next())
            itens << ItemGrupoComissao { decimalDoCampo(q, 0), decimalDoCampo(q, 1) };
        // Each sale is rounded before it is added: two sales of 1.005 give 1.01 + 1.01 = 2.02, not
        // 2.01.
        total += Comissao_Venda(vendedor, plano, v, itens);
    }
    return total;
}

QString Valida_Codigo_Vendedor(int vendedor)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE CODIGO = ?"), { vendedor });
    const int codigo = q.next() ? q.value(0).toInt() : 0;
    // Returns the code already in single quotes and padded to three digits: 7 becomes '007', and
    // an unregistered seller becomes '000'.
    return QLatin1Char('\'') + QString::number(codigo).rightJustified(3, QLatin1Char('0')) + QLatin1Char('\'');
}

bool Documento_Do_Vendedor(qint64 chaveVenda, int primeiro, int ultimo)
{
    // An inverted range answers false without running the query.
    return primeiro <= ultimo
        && Executa_Select(
            QStringLiteral("SELECT 1 FROM VEN_BASIC WHERE CHAVE_TABELA = ? AND CODIGO_VENDEDOR BETWEEN ? AND ?"),
            { chaveVenda, primeiro, ultimo })
               .next();
}

QString Filtro_Vendedor(const QString& alias, int primeiro, int ultimo)
{
    // Begins with And, so it can only follow an existing condition. The alias is pasted as given,
    // and rows without a seller do not pass the between.
    return QStringLiteral(" And ") + alias + QStringLiteral(".CODIGO_VENDEDOR between ") + QString::number(primeiro)
        + QStringLiteral(" and ") + QString::number(ultimo);
}

} // namespace pellurix
