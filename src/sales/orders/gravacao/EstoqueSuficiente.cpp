#include "sales/orders/gravacao/EstoqueSuficiente.h"

#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "sales/orders/salvos/EstornoEstoque.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/numeros/FormatoNumero.h"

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

bool Verifica_Estoque_Ao_Gravar(const PedidoParaGravar& pedido)
{
    return pedido.tipo == TipoPedido::Pedido
        && Le_Config_Silencioso(
               QStringLiteral("TXT"), QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE"), false)
               .trimmed()
        == QLatin1String("N");
}

std::optional<FaltaEstoque> Falta_Estoque_Pedido(const PedidoParaGravar& pedido, qint64 chaveSalva)
{
    if (pedido.tipo != TipoPedido::Pedido)
        return std::nullopt;
    const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL") + QString::number(pedido.filialEstoque);
    exigirNomeSql(coluna);
    // A saved order gives back what its save took: nothing for a quote or a table's order still open.
    const bool salvoBaixouEstoque = chaveSalva > 0 && Estoque_Baixado_Pedido(int(chaveSalva));
    const QString gorjeta = Produto_Gorjeta_Garcom();
    QStringList vistos;
    for (const ItemParaGravar& item : pedido.itens) {
        const QString codigo = item.codigo.trimmed();
        if (codigo.isEmpty() || vistos.contains(codigo))
            continue;
        vistos << codigo;
        // Two rows of the same product are one quantity against the stock.
        Decimal vendida;
        for (const ItemParaGravar& outro : pedido.itens)
            if (outro.codigo.trimmed() == codigo)
                vendida += outro.qtde;
        QSqlQuery vendido
            = Executa_Select(QStringLiteral("SELECT PRODUTO_BAIXA, TIPO FROM PRODUTOS WHERE CODIGO = ?"), { codigo });
        const bool registrado = vendido.next();
        if (registrado && !Produto_Move_Estoque(textoDoCampo(vendido, 1), codigo, gorjeta))
            continue;
        const QString vinculado = registrado ? textoDoCampo(vendido, 0).trimmed() : QString();
        const std::optional<ProdutoEstoque> produto = lerProduto(vinculado.isEmpty() ? codigo : vinculado, coluna);
        if (!produto)
            continue; // a sub-product or an unknown code: the stock move itself guards it
        Decimal disponivel = produto->estoque;
        if (salvoBaixouEstoque) {
            QSqlQuery salva = Executa_Select(QStringLiteral("SELECT COALESCE(SUM(QTDE), 0) FROM VEN_ITENS WHERE "
                                                            "CHAVE_TABELA = ? AND CODIGO_PRODUTO = ?"),
                { chaveSalva, codigo });
            if (salva.next())
                disponivel += decimalDoCampo(salva, 0);
        }
        if (disponivel >= vendida)
            continue;
        return falta(*produto, vendida - disponivel, pedido.filialEstoque);
    }
    return std::nullopt;
}

} // namespace pellurix
