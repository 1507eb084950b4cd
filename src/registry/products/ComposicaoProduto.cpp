/*
 * Answers the questions a product's composition raises around a deletion: whether a linked product
 * blocks it, and which sub-products nothing uses afterwards. The link check comes before the
 * product is deleted. SubProdutos_Sem_Uso comes after it, working on the composition lines the
 * caller kept from before, because the count would otherwise still find the product's own rows.
 * Each sub-product it returns can then be put to the user and deleted in a separate unit of work.
 */
#include "registry/products/ComposicaoProduto.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloVinculo = QStringLiteral("ERRO PROD. ESTOQUE VINCULADO");

bool existeComposicaoProduto(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = Executa_Select(sql, valores);
    return q.next();
}
} // namespace

VinculoEstoque Verifica_Vinculo_Estoque(const QString& produtoBaixa)
{
    const QString codigo = produtoBaixa.trimmed();
    // No link at all: the default result has neither flag nor message, and the deletion may go on.
    if (codigo.isEmpty())
        return {};
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = ?"), { codigo });
    if (q.next())
        return { true,
            FalhaComando { QStringLiteral("Não será possível excluir este produto por conter vinculo com produto |")
                    + codigo + QStringLiteral(" - ") + q.value(0).toString()
                    + QStringLiteral(
                        ".|Para que seja possível excluir esse produto é necessário desfazer o vinculo citado acima."),
                kTituloVinculo } };
    // The message comes with the flag left false, so callers must look at both fields to tell a
    // broken link from no link.
    return { false,
        FalhaComando {
            QStringLiteral("Produto código \"") + codigo + QStringLiteral("\" não encontrado."), kTituloVinculo } };
}

int Conta_SubProduto_Composicao(const QString& codigoSubProduto)
{
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT COUNT(*) FROM SUB_PRODUTO_ITENS WHERE CODIGO_SUB_PRODUTO = ?"), { codigoSubProduto })
        .toInt();
}

QList<SubProdutoSemUso> SubProdutos_Sem_Uso(const std::vector<LinhaSubProduto>& composicaoAntiga)
{
    QList<SubProdutoSemUso> semUso;
    for (const LinhaSubProduto& linha : composicaoAntiga) {
        const QString codigo = linha.codigo.trimmed();
        // The line is dropped if its code is blank, if another composition still uses it, or if a
        // purchase names it. The tests run from cheapest on, and the purchase query is skipped
        // when the count already decides.
        if (codigo.isEmpty() || Conta_SubProduto_Composicao(codigo) > 0
            || existeComposicaoProduto(QStringLiteral("SELECT 1 FROM COM_ITENS WHERE CODIGO_SUB_PRODUTO = ?"), { codigo }))
            continue;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME FROM SUB_PRODUTO WHERE CODIGO = ?"), { codigo });
        if (q.next()) // one already deleted is not offered again
            semUso << SubProdutoSemUso { codigo, q.value(0).toString() };
    }
    return semUso;
}

QString Pergunta_Exclui_SubProduto(const SubProdutoSemUso& sub)
{
    return QStringLiteral("Deseja excluir o sub-produto |") + sub.codigo + QLatin1Char(' ') + sub.nome
        + QLatin1Char('?');
}

std::optional<FalhaComando> Exclui_SubProduto_Sem_Uso(const SubProdutoSemUso& sub)
{
    try {
        // One unit per sub-product: if one deletion fails, those already committed stay done.
        UnidadeDeTrabalho unidade(QStringLiteral("Excluir Sub-Produto"));
        ExcluiRegistro(
            QStringLiteral("SUB_PRODUTO"), Condicao(QStringLiteral(" where CODIGO = ?"), { sub.codigo }), unidade);
        // Shares the unit of work with the delete, so neither is kept without the other.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU SUB PRODUTO / '") + sub.nome + QStringLiteral("' - ") + sub.codigo, unidade);
        unidade.commit();
        return std::nullopt;
    } catch (const std::exception& erro) {
        return FalhaComando { textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO EXCLUIR SUB-PRODUTO") };
    }
}

QString Nome_SubProduto(const QString& codigo)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM SUB_PRODUTO WHERE CODIGO = ?"), { codigo.trimmed() })
        .toString();
}

QString Mensagem_SubProduto_Repetido(const QString& codigo)
{
    return QStringLiteral("Sub-produto código [") + codigo
        + QStringLiteral("] já foi lançado.|Obs: É permitido alterar o sub-produto que já foi lançado.");
}

} // namespace pellurix
