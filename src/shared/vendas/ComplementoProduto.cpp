/*
 * Rewrites the descriptions of a document's items in place, two single-value lookups per item,
 * when a setting asks for it; a failed lookup ends the pass and becomes a message box.
 */
#include "shared/vendas/ComplementoProduto.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

bool Complementa_Descricao_Produtos(QList<ItemComplemento>& itens, int chave)
{
    // Trimmed but case-sensitive: " S " turns the completion on, "s" does not.
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-ComplementoProduto")).trimmed() != QLatin1String("S"))
        return true;
    try {
        for (ItemComplemento& item : itens) {
            const QString nome
                = Consulta_Valor_SQL(QStringLiteral("select NOME from PRODUTOS where CODIGO = ?"), { item.codigo })
                      .toString()
                      .trimmed();
            // The position is matched too, so a product listed twice gets each line's own grid
            // text.
            const QString grade = Consulta_Valor_SQL(QStringLiteral("select DESCRICAO from VEN_GRADE where COD_PRODUTO "
                                                                    "= ? and ORDEM_PRODUTO = ? and CHAVE_TABELA = ?"),
                { item.codigo, item.ordem, chave })
                                      .toString()
                                      .trimmed();
            // Replaces the old description; an empty grade still leaves the blank, so "CAMISA"
            // becomes "CAMISA ".
            item.descricao = nome + QLatin1Char(' ') + grade;
        }
    } catch (const std::exception& erro) {
        ExibeMsg(
            QStringLiteral("Nao foi possível atualizar o complemento do(s) produto(s).|Erro: ") + textoDoErro(erro),
            QStringLiteral("COMPLEMENTO PRODUTO"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix
