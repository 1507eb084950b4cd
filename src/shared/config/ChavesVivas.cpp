/*
 * Decides, by looking a key up in a fixed list, whether linhaDaChave skips the values a
 * Config_Fixada holds.
 */
#include "shared/config/ChavesVivas.h"

#include <QStringList>

namespace pellurix {

bool Chave_Config_Viva(const QString& chave)
{
    // Entries must be in upper case, or the lookup never matches them.
    static const QStringList vivas = {
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL"),
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"),
        QStringLiteral("NF_NR_FORCA_SEQUENCIA"),
        QStringLiteral("PEDIDO-NUMEROMESAS"),
        QStringLiteral("NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E"),
        QStringLiteral("NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E"),
        QStringLiteral("COMPRAS-CADASTRO_PRODUTO_IMPORTADO_EM_ANDAMENTO"),
        QStringLiteral("FINANCEIRO-422-NOSSONUMERO"),
    };
    // Whole-name match: "pedido-numeromesas" is found, but the same name with a trailing blank is
    // not.
    return vivas.contains(chave.toUpper());
}

} // namespace pellurix
