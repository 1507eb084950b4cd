/*
 * Copies the global price rows to a branch inside one transaction, and checks a typed pass phrase
 * against a configured hash. The two functions share nothing. A failed copy comes back as an error
 * text, while a phrase that cannot be checked is simply refused.
 */
#include "config/PrecosFilial.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Decimal.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/seguranca/Senhas.h"

namespace pellurix {

QString Copia_Precos_Filial(int filial)
{
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("PRECO_POR_FILIAL"));
        // Keys of other tables come from the same generator: it only ever moves forward, past the highest
        // price key, so two workstations copying at once never draw the same key.
        const QVariant maior = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CHAVE) FROM PCO_PROD"));
        // An empty table gives no maximum, which converts to 0.
        Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), maior.toLongLong());
        // IS NOT DISTINCT FROM treats two nulls as equal. With "=", a row without a price group
        // would never match its copy and would be inserted again on every run.
        RodaSqlGenerico(
            QStringLiteral("INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_A_LUCRAR, "
                           "FILIAL) SELECT NEXT VALUE FOR CONFIG_GENERATOR, G.CODIGO_PRODUTO, G.GRUPO_DE_PRECO, "
                           "G.PRECO_VENDA, G.PERC_A_LUCRAR, ? FROM PCO_PROD G WHERE G.FILIAL IS NULL AND NOT EXISTS "
                           "(SELECT 1 FROM PCO_PROD F WHERE F.FILIAL = ? AND F.CODIGO_PRODUTO IS NOT DISTINCT FROM "
                           "G.CODIGO_PRODUTO AND F.GRUPO_DE_PRECO IS NOT DISTINCT FROM G.GRUPO_DE_PRECO)"),
            unidade, { filial, filial });
        unidade.commit();
        return {};
    } catch (const std::exception& erro) {
        return textoDoErro(erro);
    }
}

bool Confere_Palavra_Passe_Dados_SW(const QString& frase)
{
    if (frase.isEmpty())
        return false;
    const QString hash
        = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), kChavePalavraPasseDadosSW, QStringLiteral("1"), false)
              .trimmed();
    // The format is tested first, so a missing or malformed setting refuses the phrase without a
    // comparison.
    return E_Hash_Senha(hash) && Confere_Hash_Senha(frase, hash);
}

} // namespace pellurix
