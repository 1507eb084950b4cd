/*
 * Checks that the stock of the products is explained by their movements: opening stock plus
 * purchases, less sales, plus adjustments must give the stock held now. The movements of the
 * period are summed by the product on the document line, and pelasLinhas then carries them to the
 * product whose row holds the stock. The opening stock comes from the caller in the form
 * lerEstoque returns, so a reading taken before the period can be handed back afterwards.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace pellurix::teste::mes {

namespace {

// The products that keep a stock: no services, no waiter's charge.
QString condicaoProdutoComEstoque(const QString& alias)
{
    // The text holds one placeholder, so a query that uses it must bind Produto_Gorjeta_Garcom()
    // at that position. A null TIPO is taken as a product with stock.
    return QStringLiteral("COALESCE(%1.TIPO, 'P') <> 'S' AND %1.CODIGO <> ?").arg(alias);
}

// Expects the product in column 0 and the quantity in column 1. It adds to what the map already
// has, so several queries can feed one map.
void somar(EstoquePorProduto& movimento, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        movimento[textoDoCampo(q, 0).trimmed()] += decimalDoCampo(q, 1);
}

// What the lines of each product move of the products' rows: a product whose stock another product holds moves that
// one, by its quantity per unit (a holder that is a sub-product is no product's row); the others move their own.
EstoquePorProduto pelasLinhas(const EstoquePorProduto& porProduto)
{
    // Maps a product to its holder and the quantity per unit; the holder is empty when
    // PRODUTO_BAIXA matches no row of PRODUTOS.
    QHash<QString, std::pair<QString, Decimal>> detentor;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT P.CODIGO, P.PRODUTO_BAIXA, P.QTDE_BAIXA_PROD, (SELECT COUNT(*) FROM PRODUTOS H WHERE H.CODIGO = "
        "P.PRODUTO_BAIXA) FROM PRODUTOS P WHERE COALESCE(P.PRODUTO_BAIXA, '') <> ''"));
    while (q.next())
        detentor.insert(textoDoCampo(q, 0).trimmed(),
            { q.value(3).toInt() > 0 ? textoDoCampo(q, 1).trimmed() : QString(), decimalDoCampo(q, 2) });
    EstoquePorProduto linhas;
    for (auto p = porProduto.cbegin(); p != porProduto.cend(); ++p) {
        const auto d = detentor.constFind(p.key());
        // If 3 units are sold of a product that takes 12 of its holder, the holder moves 36 and
        // the product's own row nothing. With an empty holder the movement is dropped. The step is
        // taken once: a holder's own PRODUTO_BAIXA is not followed.
        if (d == detentor.cend())
            linhas[p.key()] += *p;
        else if (!d->first.isEmpty())
            linhas[d->first] += (*p * d->second).arredondado(kCasasEstoqueProduto, Arredondamento::MeioParaCima);
    }
    return linhas;
}

} // namespace

EstoquePorProduto lerEstoque(int filial)
{
    // The stock column differs by branch, and a column name cannot be a bound value, so it is put
    // into the text.
    EstoquePorProduto estoque;
    somar(estoque,
        QStringLiteral("SELECT P.CODIGO, COALESCE(P.%1, 0) FROM PRODUTOS P WHERE ").arg(colunaEstoqueDaFilial(filial))
            + condicaoProdutoComEstoque(QStringLiteral("P")),
        { Produto_Gorjeta_Garcom() });
    return estoque;
}

Falhas conferirEstoque(const EstoquePorProduto& inicial, const QDate& inicio, const QDate& fim, int filial,
    const QStringList& tiposQueBaixam)
{
    const QString comEstoque = QStringLiteral(" AND ") + condicaoProdutoComEstoque(QStringLiteral("P"));
    EstoquePorProduto compras, vendas, ajustes;
    somar(compras,
        QStringLiteral("SELECT I.CODIGO_PRODUTO, SUM(I.QTDE) FROM COM_ITENS I JOIN COM_BASIC C ON C.CHAVE_COMPRA = "
                       "I.CHAVE_COMPRA JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO WHERE COALESCE(C.FILIAL_ESTOQUE, "
                       "C.FILIAL) = ? AND C.DATA BETWEEN ? AND ?")
            + comEstoque + QStringLiteral(" GROUP BY I.CODIGO_PRODUTO"),
        { filial, inicio, fim, Produto_Gorjeta_Garcom() });
    // One query runs per document type and the results add up; an empty list means no sales are
    // counted.
    for (const QString& tipo : tiposQueBaixam)
        somar(vendas,
            QStringLiteral("SELECT I.CODIGO_PRODUTO, SUM(I.QTDE) FROM VEN_ITENS I JOIN VEN_BASIC V ON V.CHAVE_TABELA = "
                           "I.CHAVE_TABELA JOIN PRODUTOS P ON P.CODIGO = I.CODIGO_PRODUTO WHERE V.TIPO_DOC = ? AND "
                           "COALESCE(V.CANCELADO, 'N') <> 'S' AND COALESCE(V.FILIAL_ESTOQUE, V.FILIAL) = ? AND "
                           "V.DATA_EMISSAO BETWEEN ? AND ?")
                + comEstoque + QStringLiteral(" GROUP BY I.CODIGO_PRODUTO"),
            { tipo, filial, inicio, fim, Produto_Gorjeta_Garcom() });
    // Exits come out negative here, which is why the adjustments are added in the final sum.
    somar(ajustes,
        QStringLiteral("SELECT A.CODIGO_PRODUTO, SUM(IIF(A.TIPO_AJUSTE = 'S', -A.QTDE, A.QTDE)) FROM AJUST_EST A JOIN "
                       "PRODUTOS P ON P.CODIGO = A.CODIGO_PRODUTO WHERE A.FILIAL = ? AND A.DATA_AJUSTE BETWEEN ? AND ?")
            + comEstoque + QStringLiteral(" GROUP BY A.CODIGO_PRODUTO"),
        { filial, inicio, fim, Produto_Gorjeta_Garcom() });
    compras = pelasLinhas(compras);
    vendas = pelasLinhas(vendas);
    ajustes = pelasLinhas(ajustes);
    Falhas falhas;
    const EstoquePorProduto atual = lerEstoque(filial);
    for (auto p = atual.cbegin(); p != atual.cend(); ++p) {
        // Opening 10, purchases 6, sales 4 and an exit adjustment of 1 give 10 + 6 - 4 - 1 = 11. A
        // product absent from the opening stock starts from the default value.
        const Decimal esperado
            = inicial.value(p.key()) + compras.value(p.key()) - vendas.value(p.key()) + ajustes.value(p.key());
        if (*p != esperado)
            falhas << QStringLiteral(
                "estoque do produto %1 é %2; inicial %3 + compras %4 - vendas %5 + ajustes %6 = %7")
                          .arg(p.key(), p->toString(3), inicial.value(p.key()).toString(3),
                              compras.value(p.key()).toString(3), vendas.value(p.key()).toString(3),
                              ajustes.value(p.key()).toString(3), esperado.toString(3));
    }
    return falhas;
}

} // namespace pellurix::teste::mes
