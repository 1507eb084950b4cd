/*
 * Builds one client's purchase summary by reading order headers, and turns it into lines of text.
 * The client and branch filter is made once by condicoes and shared by the queries for the extreme
 * orders, the sums and the list, so the figures rest on the same set of orders.
 * Calcula_Resumo_Comercial first finds the span of the orders, then fits the period to it, and
 * then averages and lists. Linhas_Resumo_Comercial needs just the finished result and runs no
 * query.
 */
#include "registry/people_fiscal_finance/ResumoComercial.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QVariantList>

namespace pellurix {

namespace {

// The conditions every order of the client meets, with the branch's when one is chosen; values bound.
struct Condicoes {
    // Begins with " and", so it must follow a condition already in the query; its marks are
    // positional and match valores in order.
    QString sql;
    QVariantList valores;
};

Condicoes condicoes(int cliente, int filial)
{
    Condicoes c { QStringLiteral(" and V.CODIGO_CLIENTE = ? and V.TIPO_DOC = 'PED' and V.CANCELADO = 'N' "),
        { cliente } };
    // The branch's text and its value are added together, keeping the marks and the values equal
    // in number.
    if (filial != kTodasFiliais) {
        c.sql += QStringLiteral(" and V.FILIAL = ? ");
        c.valores << filial;
    }
    return c;
}

struct Pedido {
    QDate data;
    Decimal valor;
};

// The order of the lowest (or highest) key, whatever the period.
std::optional<Pedido> pedidoExtremo(const Condicoes& c, bool primeiro)
{
    const QString agregado = primeiro ? QStringLiteral("min") : QStringLiteral("max");
    // The test for a non-null key gives the shared conditions something to attach to. They sit in
    // the subquery alone, as the outer query looks for the one key it returns.
    QSqlQuery q = Executa_Select(QStringLiteral("select V.DATA_EMISSAO, V.VR_TOTAL_LIQUIDO from VEN_BASIC V where "
                                                "V.CHAVE_TABELA = (select %1(V.CHAVE_TABELA) from VEN_BASIC V "
                                                "where V.CHAVE_TABELA is not null %2)")
                                     .arg(agregado, c.sql),
        c.valores);
    // An order without an issue date is treated as no order, since no span can be built from it.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return Pedido { q.value(0).toDate(), decimalDoCampo(q, 1) };
}

Decimal soma(const Condicoes& c, QDate inicio, QDate fim)
{
    // The two dates go first because their marks come before those of the shared conditions.
    QVariantList valores { inicio, fim };
    valores << c.valores;
    QSqlQuery q = Executa_Select(QStringLiteral(" select sum(V.VR_TOTAL_LIQUIDO) as TOTAL_COMPRAS from VEN_BASIC V "
                                                "where V.CHAVE_TABELA is not null and V.DATA_EMISSAO between ? and ?")
            + c.sql,
        valores);
    // A sum over no rows still returns a row, holding null; it becomes zero.
    return q.next() && !q.value(0).isNull() ? decimalDoCampo(q, 0) : Decimal();
}

Decimal media(const Condicoes& c, QDate inicio, QDate fim)
{
    // The day count is kept from going below 0, as happens when clamping leaves the start after
    // the end.
    return Media_Mensal(soma(c, inicio, fim), std::max(0, Dias_Entre_Datas(fim, inicio)));
}

QString valorTexto(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("#,##0.00"));
}

} // namespace

// Up to 30 days the total stands as it is. Beyond that it is multiplied before the single rounding
// to 2 places: 900 over 45 days gives 27000 / 45 = 600.00.
Decimal Media_Mensal(const Decimal& total, int dias)
{
    if (dias <= 30)
        return total;
    return (total * Decimal(30)).dividido(Decimal(dias), 2, Arredondamento::MeioParaCima);
}

QStringList Filiais_Resumo_Comercial()
{
    QStringList itens { QStringLiteral("99 - TODAS") };
    QSqlQuery q = Executa_Select(
        QStringLiteral(" SELECT CODIGO, APELIDO FROM FILIAIS WHERE ATIVA = 'S' AND NOME <> '_' ORDER BY CODIGO "));
    while (q.next())
        itens << QStringLiteral("%1 - %2").arg(q.value(0).toInt(), 2, 10, QLatin1Char('0')).arg(q.value(1).toString());
    return itens;
}

QString Nome_Cliente_Resumo(int cliente)
{
    return Consulta_Valor_SQL(QStringLiteral("select NOME from CLIENTES where CODIGO_CLIENTE = ?"), { cliente })
        .toString();
}

QDate Data_Pedido_Cliente(int cliente, bool primeiro)
{
    const auto pedido = pedidoExtremo(condicoes(cliente, kTodasFiliais), primeiro);
    return pedido ? pedido->data : QDate();
}

ResumoComercial Calcula_Resumo_Comercial(int cliente, int filial, QDate inicio, QDate fim)
{
    ResumoComercial r;
    r.inicio = inicio;
    r.fim = fim;
    const Condicoes c = condicoes(cliente, filial);
    const auto primeiro = pedidoExtremo(c, true);
    const auto ultimo = pedidoExtremo(c, false);
    if (!primeiro || !ultimo || !primeiro->data.isValid() || !ultimo->data.isValid())
        return r;
    r.temPedidos = true;
    r.dataPrimeira = primeiro->data;
    r.valorPrimeira = primeiro->valor;
    r.dataUltima = ultimo->data;
    r.valorUltima = ultimo->valor;
    // One blank date is enough to replace both ends with the orders' span.
    if (!r.inicio.isValid() || !r.fim.isValid()) {
        r.inicio = r.dataPrimeira;
        r.fim = r.dataUltima;
    }
    r.mediaTotal = media(c, r.dataPrimeira, r.dataUltima);

    // A period wider than the orders' span is clamped to it, for the average and the list.
    QDate de = r.inicio;
    QDate ate = r.fim;
    // With orders from 10/01 to 20/03 and a period from 01/01 to 31/01, the range becomes 10/01 to
    // 31/01. A period wholly outside the span leaves the start after the end, which matches no
    // order and gives a zero average. The result keeps the period asked for.
    if (de != r.dataPrimeira || ate != r.dataUltima) {
        de = std::max(de, r.dataPrimeira);
        ate = std::min(ate, r.dataUltima);
        r.mediaPeriodo = media(c, de, ate);
    } else {
        r.mediaPeriodo = r.mediaTotal;
    }

    QVariantList valores { de, ate };
    valores << c.valores;
    // The left join keeps orders whose branch has no row in FILIAIS.
    QSqlQuery q = Executa_Select(
        QStringLiteral(" SELECT V.DATA_EMISSAO, V.FILIAL||'-'||SUBSTRING(F.APELIDO FROM 1 FOR 12) AS FILIAL_DESC, "
                       " V.NR_PED_ORC_OS, V.VR_TOTAL_LIQUIDO  FROM VEN_BASIC V  LEFT JOIN FILIAIS F ON (V.FILIAL = "
                       "F.CODIGO)  WHERE V.DATA_EMISSAO between ? and ? ")
            + c.sql + QStringLiteral(" ORDER BY V.DATA_EMISSAO "),
        valores);
    while (q.next()) {
        PedidoResumo p { q.value(0).toDate(), q.value(1).toString(), q.value(2).toString(), decimalDoCampo(q, 3) };
        r.totalPedidos += p.valor;
        r.pedidos << p;
    }
    return r;
}

QStringList Linhas_Resumo_Comercial(const ResumoComercial& resumo)
{
    if (resumo.pedidos.isEmpty())
        return { QString(), QStringLiteral("  -  Cliente sem pedidos no período.  -  "), QString() };
    const QString tracos(53, QLatin1Char('-'));
    QStringList linhas { tracos, QStringLiteral(" DATA         FILIAL         PEDIDO        VALOR     "), tracos };
    // The widths follow the heading: one blank, 10 characters of date and 3 blanks put the branch
    // at offset 14, under FILIAL, and 15 more put the order at 29, under PEDIDO.
    for (const PedidoResumo& p : resumo.pedidos)
        linhas << QLatin1Char(' ') + p.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   ")
                + Alinha_Esquerda(p.filial, 15) + Alinha_Esquerda(p.pedido, 12)
                + Alinha_Direita(valorTexto(p.valor), 11);
    linhas << tracos;
    return linhas;
}

} // namespace pellurix
