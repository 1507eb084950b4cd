/*
 * Checks and previews the items of a stock transfer, and turns barcodes and a period's sales into
 * products and quantities. Grava_Item is the centre: it runs its refusals in a fixed order, reads
 * both branches' stock through ProdutosEstoque, computes the before and after balances, and
 * touches the list only at the end. The barcode functions resolve a code and a quantity but do not
 * add the item themselves. No state is kept between calls; the list, the context and the mode come
 * from the caller, and the database is only read.
 */
#include "stock/ItensTransferencia.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "stock/ProdutosEstoque.h"

#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

const QString kTituloFilial = QStringLiteral("ERRO FILIAL TRANSF. ESTOQUE");

// QTDE of the product already stored in the transfer being altered (0 when none).
Decimal qtdeGuardada(qint64 chave, const QString& codigo)
{
    if (chave == 0)
        return {};
    QSqlQuery q = Executa_Select(
        QStringLiteral("select sum(QTDE) from TRF_ITENS where CHAVE_TRANSF = ? and CODIGO_PRODUTO = ?"),
        { chave, codigo });
    // A sum without group by returns one row even when nothing matches, so a product absent from
    // the transfer arrives as a null sum, not as a missing row.
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

} // namespace

bool Verifica_Produto_Duplicado(const QList<ItemTransferencia>& itens, const QString& codigo, ModoItem modo)
{
    const QString procurado = codigo.trimmed();
    // An empty code is never a duplicate, which lets Grava_Item go on to its own message for a
    // missing code.
    if (procurado.isEmpty())
        return false;
    const auto vezes = std::count_if(
        itens.cbegin(), itens.cend(), [&](const ItemTransferencia& i) { return i.codigo.trimmed() == procurado; });
    // With the code listed once, inserting is refused (1 >= 1) but altering is accepted (1 < 2),
    // because that one row is the row being replaced.
    return modo == ModoItem::Inserindo ? vezes >= 1 : vezes >= 2;
}

FalhaTransferencia Falha_Produto_Duplicado(const QString& codigo)
{
    return { QStringLiteral("Tentativa de lançar duas vezes o mesmo produto: ") + codigo.trimmed(),
        QStringLiteral("LANÇAMENTO DUPLICADO DE PRODUTO"), CampoTransferencia::Codigo, -1 };
}

bool Permite_Sem_Estoque()
{
    // The setting must be exactly "S" after trimming; an empty or other value keeps the stock
    // check of Grava_Item in force.
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE")).trimmed()
        == QLatin1String("S");
}

// The order of the checks decides which message the user sees when several inputs are wrong:
// duplicate, origin, destination, code, quantity, branch column, then stock. Every refusal returns
// before the list is changed.
std::optional<FalhaTransferencia> Grava_Item(QList<ItemTransferencia>& itens, const QString& codigoDigitado,
    const QString& qtdeDigitada, ModoItem modo, const ContextoItens& ctx, const Decimal& vendido)
{
    const QString codigo = codigoDigitado.trimmed();
    if (Verifica_Produto_Duplicado(itens, codigo, modo))
        return Falha_Produto_Duplicado(codigo);
    if (ctx.origem <= 0)
        return FalhaTransferencia { QStringLiteral("Informe a filial de origem!"), kTituloFilial,
            CampoTransferencia::Origem };
    if (ctx.destino <= 0)
        return FalhaTransferencia { QStringLiteral("Informe a filial de destino!"), kTituloFilial,
            CampoTransferencia::Destino };
    if (codigo.isEmpty())
        return FalhaTransferencia { QStringLiteral("Insira um código de produto."), QStringLiteral("PRODUTO"),
            CampoTransferencia::Codigo };
    if (!Produto_Cadastrado(codigo))
        return FalhaTransferencia { QStringLiteral("Produto de código [%1] não cadastrado.").arg(codigo),
            QStringLiteral("PRODUTO NÃO CADASTRADO"), CampoTransferencia::Codigo };
    const std::optional<Decimal> qtde = lerNumero(qtdeDigitada.trimmed());
    // Text that is not a number, zero and negative amounts are all refused here, so the balances
    // below can rely on a quantity above zero.
    if (!qtde || *qtde <= Decimal())
        return FalhaTransferencia { QStringLiteral("Qtde [%1] é inválida.").arg(qtdeDigitada),
            QStringLiteral("QTDE INVÁLIDA"), CampoTransferencia::Quantidade };
    // This must come before Estoque_Filial, which builds a column name from the branch number. The
    // origin is tested first, so with origin 25 and destination 30 the message and the field point
    // to the origin.
    for (const int filial : { ctx.origem, ctx.destino })
        if (filial > 20)
            return FalhaTransferencia {
                QStringLiteral("A filial %1 não tem coluna de estoque: o estoque tem as filiais 1 a 20.").arg(filial),
                kTituloFilial, filial == ctx.origem ? CampoTransferencia::Origem : CampoTransferencia::Destino
            };

    // Stays -1 while inserting; the end of the method reads that as "append". While altering it
    // becomes the index of the first row with this code, or the item is refused.
    int linha = -1;
    if (modo == ModoItem::Alterando) {
        for (int i = 0; i < itens.size() && linha < 0; ++i)
            if (itens[i].codigo.trimmed() == codigo)
                linha = i;
        if (linha < 0)
            return FalhaTransferencia {
                QStringLiteral(
                    "ERRO FATAL: Final do grid de items alcançado e não foi encontrado nenhum item de código "
                    "prod= ")
                    + codigo,
                QStringLiteral("ERRO FATAL"), CampoTransferencia::Codigo
            };
    }

    // The preview: while altering a stored transfer its own quantity counts as given back.
    const Decimal estoqueOrigem = Estoque_Filial(codigo, ctx.origem);
    const Decimal estoqueDestino = Estoque_Filial(codigo, ctx.destino);
    const Decimal guardada = qtdeGuardada(ctx.chaveGuardada, codigo);
    ItemTransferencia item;
    item.codigo = codigo;
    item.nome = Nome_Produto(codigo);
    item.qtde = *qtde;
    // Worked case: the origin holds 10, the destination 5, the stored transfer has 4 and the new
    // quantity is 6. The origin goes from 10 + 4 = 14 to 8, and the destination from 5 - 4 = 1 to
    // 7. For a new transfer the stored quantity is 0 and the current stocks are used as they are.
    item.estoqAntOrigem = estoqueOrigem + guardada;
    item.estoqAtuOrigem = item.estoqAntOrigem - item.qtde;
    item.estoqAntDestino = estoqueDestino - guardada;
    item.estoqAtuDestino = item.qtde + item.estoqAntDestino;
    if (item.estoqAtuOrigem.negativo() && !Permite_Sem_Estoque())
        return FalhaTransferencia { QStringLiteral("Não há estoque disponível na filial ") + ctx.nomeOrigem
                + QStringLiteral(" para transferir |a quantidade ") + textoCurto(item.qtde)
                + QStringLiteral(" do produto ") + item.nome + QStringLiteral(".||") + QStringLiteral("Disponível: ")
                + textoCurto(item.estoqAntOrigem) + QStringLiteral("  Solicitado: ") + textoCurto(item.qtde),
            QStringLiteral("SEM ESTOQUE"), CampoTransferencia::Quantidade };
    // This is the origin's stock as read, without the stored quantity given back: 10 in the case
    // above, not 14.
    item.qtdeTotal = estoqueOrigem;
    // A 1 marks a row that takes more than the origin has available. Such a row gets this far only
    // when Permite_Sem_Estoque let it pass.
    item.tag = item.qtde > item.estoqAntOrigem ? 1 : 0;
    item.vendido = vendido;
    if (linha < 0)
        itens.append(item);
    else
        itens[linha] = item;
    return std::nullopt;
}

Decimal Quantidade_Etiqueta_Balanca(const QString& etiqueta, const QString& codigoProduto)
{
    // A layout with a weight field gives the quantity directly. Otherwise the label's value is
    // divided by the price: a value of 20.00 at a price of 3.00 gives 6.667.
    const LayoutEtiquetaBalanca layout = Le_Layout_Etiqueta_Balanca();
    if (layout.tamanhoPeso > 0)
        return Peso_Pelo_Codigo_Balanca(etiqueta, layout);
    const Decimal valor = layout.tamanhoValor > 0 ? Valor_Pelo_Codigo_Balanca(etiqueta, layout) : Decimal();
    const Decimal preco = Preco_1_Produto(codigoProduto);
    // Without a price there is nothing to divide by, so the quantity is 0 and the division is not
    // reached.
    if (preco.isZero())
        return {};
    return valor.dividido(preco, 3, Arredondamento::MeioParaCima);
}

std::optional<ProdutoLido> Produto_Do_Codigo_Barras(
    const QString& codigoBarras, const QString& qtdeDigitada, FalhaTransferencia& falha, const QString& tituloErro)
{
    const QString lido = codigoBarras.trimmed();
    // The first digit alone chooses the path: a "2" is handled as a scale label and is not looked
    // up in CODIGO_BARRA; anything else is looked up there as a whole.
    if (!lido.startsWith(QLatin1Char('2'))) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("select first 1 CODIGO from PRODUTOS where CODIGO_BARRA = ?"), { lido });
        if (!q.next()) {
            falha = { QStringLiteral("[") + lido
                    + QStringLiteral("]|O Produto não foi encontrado na consulta por código "
                                     "de barras."),
                tituloErro, CampoTransferencia::Codigo, -1 };
            return std::nullopt;
        }
        // The typed quantity as a whole number.
        const Decimal qtde = lerNumero(qtdeDigitada.trimmed()).value_or(Decimal());
        // A typed "2,7" counts as 2, and text that cannot be read counts as 0. That 0 is not
        // refused here, but Grava_Item would refuse it.
        return ProdutoLido { q.value(0).toString(), Decimal(qtde.parteInteira()) };
    }
    const QString codigo = Produto_Pelo_Codigo_Balanca(lido, Le_Layout_Etiqueta_Balanca());
    if (codigo.isEmpty()) {
        falha = { QStringLiteral("[") + lido + QStringLiteral("]|Produto ") + codigo
                + QStringLiteral(" pesável não encontrado para este código de barras."),
            tituloErro, CampoTransferencia::Codigo, -1 };
        return std::nullopt;
    }
    return ProdutoLido { codigo, Quantidade_Etiqueta_Balanca(lido, codigo) };
}

QList<ItemVendido> Itens_Vendidos_Periodo(int destino, const QDate& inicio, const QDate& fim, bool apenasQuitados)
{
    // Cancelled orders are left out, while a null CANCELADO still counts as not cancelled. The
    // test for a null product drops orders without items, which the left join would otherwise
    // bring in as an empty row. Both dates of the period are included.
    QString sql = QStringLiteral(
        "SELECT VI.CODIGO_PRODUTO, SUM(VI.QTDE) AS QTDE FROM VEN_BASIC VB "
        "LEFT JOIN VEN_ITENS VI ON (VB.CHAVE_TABELA = VI.CHAVE_TABELA) "
        "LEFT JOIN PRODUTOS P ON P.CODIGO = VI.CODIGO_PRODUTO "
        "LEFT JOIN GR_PROD G ON (P.CODIGO_GRUPO = G.CODIGO) "
        "WHERE (VB.TIPO_DOC = 'PED') AND (VB.CANCELADO IS DISTINCT FROM 'S') AND VB.DATA_EMISSAO BETWEEN ? AND ? "
        "AND VB.FILIAL = ? AND VI.CODIGO_PRODUTO IS NOT NULL ");
    if (apenasQuitados)
        sql += QStringLiteral("AND VB.STATUS = 'Q' ");
    // The group and name columns are grouped only so that the rows can be ordered by them; the sum
    // is still one per product code.
    sql += QStringLiteral("GROUP BY P.CODIGO_GRUPO, G.NOME, P.NOME, VI.CODIGO_PRODUTO "
                          "ORDER BY P.CODIGO_GRUPO, G.NOME, P.NOME, VI.CODIGO_PRODUTO");
    QList<ItemVendido> itens;
    QSqlQuery q = Executa_Select(sql, { inicio, fim, destino });
    while (q.next())
        itens.append({ q.value(0).toString(), decimalDoCampo(q, 1) });
    return itens;
}

bool Periodo_Pede_Confirmacao(const QDate& inicio, const QDate& fim)
{
    // 1 January to 31 January is 30 days and passes without a question; 1 January to 1 February is
    // 31 and asks. An end before the start gives a negative count and does not ask.
    return inicio.daysTo(fim) > 30;
}

} // namespace pellurix::estoque
