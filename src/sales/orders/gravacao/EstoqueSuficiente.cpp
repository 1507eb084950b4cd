#include "sales/orders/gravacao/EstoqueSuficiente.h"

#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "sales/orders/gravacao/ProdutosEmLotes.h"
#include "sales/orders/salvos/EstornoEstoque.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHash>
#include <QSqlQuery>

namespace pellurix {

namespace {
struct ProdutoEstoque {
    QString nome;
    QString medida;
    QString tipo;
    Decimal estoque;
};

std::optional<ProdutoEstoque> lerProduto(const QString& codigo, const QString& coluna)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME, MEDIDA, TIPO, COALESCE(%1, 0) FROM PRODUTOS WHERE CODIGO = ?").arg(coluna),
        { codigo });
    if (!q.next())
        return std::nullopt;
    return ProdutoEstoque { textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
        decimalDoCampo(q, 3) };
}

QString nomeFilial(int filial)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM FILIAIS WHERE CODIGO = ?"), { filial })
        .toString()
        .trimmed();
}

FaltaEstoque falta(const ProdutoEstoque& produto, const Decimal& faltando, int filial)
{
    return FaltaEstoque { QStringLiteral("Falta de estoque na ") + nomeFilial(filial)
            + QStringLiteral(".| Estoque atual do produto |\"") + produto.nome
            + QStringLiteral("\"| é menor que a quantidade vendida. |Falta de estoque : ")
            + formatarComMascara(faltando, QStringLiteral(",##0.00")) + QStringLiteral(" - ") + produto.medida
            + QStringLiteral(" . |SERÁ POSSÍVEL FAZER APENAS ORÇAMENTO msg-201411041616"),
        QStringLiteral("FALTA DE ESTOQUE") };
}
} // namespace

FaltaEstoque Mensagem_Falta_Estoque(
    const QString& produto, const Decimal& vendida, const Decimal& disponivel, int filial)
{
    const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL") + QString::number(filial);
    exigirNomeSql(coluna);
    const ProdutoEstoque lido = lerProduto(produto, coluna).value_or(ProdutoEstoque { produto, {}, {}, {} });
    return falta(lido, vendida - disponivel, filial);
}

namespace {
// A code as the database compares it: trailing blanks do not count.
QString semBrancosAoFim(QString codigo)
{
    while (!codigo.isEmpty() && codigo.back().isSpace())
        codigo.chop(1);
    return codigo;
}

// What the check reads of a product: the product its stock is taken from, its kind, and its stock.
struct ProdutoVendido {
    QString baixa;
    QString tipo;
    ProdutoEstoque estoque;
};

// The products of the codes, read in a few statements rather than two per item.
QHash<QString, ProdutoVendido> lerProdutosVendidos(const QStringList& codigos, const QString& coluna)
{
    QHash<QString, ProdutoVendido> produtos;
    lerProdutosEmLotes(
        QStringLiteral("SELECT CODIGO, PRODUTO_BAIXA, TIPO, NOME, MEDIDA, COALESCE(%1, 0) FROM PRODUTOS").arg(coluna),
        codigos, [&](const QSqlQuery& q) {
            produtos.insert(semBrancosAoFim(textoDoCampo(q, 0)),
                ProdutoVendido { textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2),
                    ProdutoEstoque { textoDoCampo(q, 3).trimmed(), textoDoCampo(q, 4).trimmed(),
                        textoDoCampo(q, 2).trimmed(), decimalDoCampo(q, 5) } });
        });
    return produtos;
}
} // namespace

std::optional<FaltaEstoque> Falta_Estoque_Pedido(const PedidoParaGravar& pedido, qint64 chaveSalva)
{
    if (pedido.tipo != TipoPedido::Pedido)
        return std::nullopt;
    const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL") + QString::number(pedido.filialEstoque);
    exigirNomeSql(coluna);
    // A saved order gives back what it took: nothing for a quote, a table's order still open or an order saved while
    // orders took no stock.
    const QHash<QString, Decimal> tomado
        = chaveSalva > 0 ? Estoque_Tomado_Pelo_Pedido(int(chaveSalva)) : QHash<QString, Decimal> {};
    const QString gorjeta = Produto_Gorjeta_Garcom();
    // Two rows of the same product are one quantity against the stock: the codes in the order of their first row,
    // each with the sum of its rows.
    QStringList codigos;
    QHash<QString, Decimal> vendidas;
    for (const ItemParaGravar& item : pedido.itens) {
        const QString codigo = item.codigo.trimmed();
        if (codigo.isEmpty())
            continue;
        if (!vendidas.contains(codigo))
            codigos << codigo;
        vendidas[codigo] += item.qtde;
    }
    // The products sold, then the linked products their stock is taken from.
    QHash<QString, ProdutoVendido> produtos = lerProdutosVendidos(codigos, coluna);
    QStringList vinculados;
    for (const ProdutoVendido& produto : std::as_const(produtos))
        if (!produto.baixa.isEmpty() && !produtos.contains(produto.baixa) && !vinculados.contains(produto.baixa))
            vinculados << produto.baixa;
    produtos.insert(lerProdutosVendidos(vinculados, coluna));
    for (const QString& codigo : std::as_const(codigos)) {
        const Decimal vendida = vendidas.value(codigo);
        const auto vendido = produtos.constFind(codigo);
        const bool registrado = vendido != produtos.cend();
        if (registrado && !Produto_Move_Estoque(vendido->tipo, codigo, gorjeta))
            continue;
        const QString vinculado = registrado ? vendido->baixa : QString();
        const auto produto = produtos.constFind(vinculado.isEmpty() ? codigo : vinculado);
        if (produto == produtos.cend())
            continue; // a sub-product or an unknown code: the stock move itself guards it
        const Decimal disponivel = produto->estoque.estoque + tomado.value(produto.key());
        if (disponivel >= vendida)
            continue;
        return falta(produto->estoque, vendida - disponivel, pedido.filialEstoque);
    }
    return std::nullopt;
}

} // namespace pellurix
