/*
 * Reads products, their prices and client discounts for item entry, using bound values in its
 * queries. A typed text can be resolved to product codes through another column, and a code then
 * gives the full product row. Prices and discounts are separate queries keyed by product, price
 * group or client. The functions share no state and need no order among themselves. Blank texts
 * are answered without a query where a product is searched by typed text.
 */
#include "sales/orders/ProdutoPedido.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// Blank, null and lowercase "s" all count as no.
bool sim(const QString& texto)
{
    return texto.trimmed() == QLatin1String("S");
}
} // namespace

std::optional<ProdutoPedido> Le_Produto_Pedido(const QString& codigo)
{
    // The test trims, but the query gets the code as passed in, with any surrounding spaces.
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, CODIGO_FABRICANTE, ENDERECO, OBS1, "
                       "OBS2, DESATIVADO, FRACIONAR_QTDE, MONOFASICO, ENVIAR_COD_BAR_SEFAZ, CST_PARA_DENTRO, "
                       "CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, CODIGO_MERCOSUL, BENEFICIO_FISC "
                       "FROM PRODUTOS WHERE CODIGO = ?"),
        { codigo });
    if (!q.next())
        return std::nullopt;
    // Fields are read by position, so the numbers below must follow the SELECT list: 9 is
    // DESATIVADO, 17 is BENEFICIO_FISC. A column added in the middle shifts those after it.
    const CamposDaConsulta c(q);
    ProdutoPedido p;
    p.CODIGO = c.texto(0).trimmed();
    p.NOME = c.texto(1).trimmed();
    p.MEDIDA = c.texto(2).trimmed();
    p.CODIGO_GRUPO = c.texto(3).toInt();
    p.CODIGO_BARRA = c.texto(4).trimmed();
    p.CODIGO_FABRICANTE = c.texto(5).trimmed();
    p.ENDERECO = c.texto(6).trimmed();
    // The two notes keep their spaces, unlike the other texts.
    p.OBS1 = c.texto(7);
    p.OBS2 = c.texto(8);
    p.desativado = sim(c.texto(9));
    p.fracionar = sim(c.texto(10));
    p.monofasico = sim(c.texto(11));
    p.enviarCodBarSefaz = sim(c.texto(12));
    p.CST_PARA_DENTRO = c.texto(13).trimmed();
    p.CSOSN_PARA_DENTRO = c.texto(14).trimmed();
    p.CFOP_PADRAO_PARA_DENTRO = c.texto(15).trimmed();
    p.CODIGO_MERCOSUL = c.texto(16).trimmed();
    p.BENEFICIO_FISC = c.texto(17).trimmed();
    return p;
}

QStringList Codigos_Produto_Por(const QString& coluna, const QString& valor)
{
    // A column name cannot be bound as a parameter, so it is checked before being joined to the
    // SQL. Keep this check ahead of the query.
    exigirNomeSql(coluna);
    QStringList codigos;
    if (valor.trimmed().isEmpty())
        return codigos;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE ") + coluna + QStringLiteral(" = ? ORDER BY CODIGO"),
        { valor });
    while (q.next())
        codigos << textoDoCampo(q, 0).trimmed();
    return codigos;
}

// One text is tried as code and as barcode, so a match on either column is enough. The query
// returns a constant, since just the existence of a row matters.
bool Produto_Desativado_Pelo_Codigo(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return false;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM PRODUTOS WHERE DESATIVADO = 'S' AND "
                                                "(CODIGO = ? OR CODIGO_BARRA = ?)"),
        { texto, texto });
    return q.next();
}

// Zero can mean a missing price row or a stored price of zero; the caller cannot tell them apart.
Decimal Preco_Grupo_Produto(const QString& codigoProduto, int grupo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? AND GRUPO_DE_PRECO = ?"),
        { codigoProduto, grupo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

QList<PrecoGrupo> Tabelas_Preco_Produto(const QString& codigoOuBarra)
{
    QList<PrecoGrupo> tabelas;
    if (codigoOuBarra.trimmed().isEmpty())
        return tabelas;
    // The length decides the column: a 13-digit barcode is sought in CODIGO_BARRA, while 12
    // characters or fewer are sought in CODIGO. Spaces count towards the length.
    const QString coluna = codigoOuBarra.size() > 12 ? QStringLiteral("P.CODIGO_BARRA") : QStringLiteral("P.CODIGO");
    // With inner joins, a price row whose group is not in GR_PRECO is left out of the list.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT PP.CHAVE, PP.CODIGO_PRODUTO, PP.GRUPO_DE_PRECO, PP.PRECO_VENDA, PP.PERC_A_LUCRAR, "
                       "G.NOME FROM PCO_PROD PP INNER JOIN GR_PRECO G ON (G.CODIGO = PP.GRUPO_DE_PRECO) "
                       "INNER JOIN PRODUTOS P ON (P.CODIGO = PP.CODIGO_PRODUTO) WHERE ")
            + coluna + QStringLiteral(" = ? ORDER BY PP.GRUPO_DE_PRECO"),
        { codigoOuBarra });
    while (q.next()) {
        const CamposDaConsulta c(q);
        tabelas.append({ c.texto(0).toInt(), c.texto(1).trimmed(), c.texto(2).toInt(), c.decimal(3), c.decimal(4),
            c.texto(5).trimmed() });
    }
    return tabelas;
}

int Menor_Grupo_Preco()
{
    const int menor = MostraCampo_Min(QStringLiteral("GR_PRECO"), QStringLiteral("CODIGO")).toInt();
    // Text that is not a number converts to 0, so an empty table gives group 1, as does a lowest
    // code of zero or less.
    return menor > 0 ? menor : 1;
}

// No row means a discount of zero, while a failed read gives nothing. Callers can so tell "no
// discount" from "unknown".
std::optional<Decimal> Desconto_Cliente_Por_Grupo(int codigoCliente, int codigoGrupo)
{
    try {
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT DESCONTO_PERC FROM DESCONTOS_GR_PR "
                                                    "WHERE CODIGO_CLIENTE = ? AND CODIGO_GRUPO = ?"),
            { codigoCliente, codigoGrupo });
        return q.next() ? decimalDoCampo(q, 0) : Decimal();
    } catch (const std::exception&) {
        // The exception stops here, so a failed discount read does not interrupt the caller.
        return std::nullopt;
    }
}

} // namespace pellurix
