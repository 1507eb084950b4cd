/*
 * Gives the fixed tax data of the waiter's charge when the trimmed, upper-cased state is DF,
 * otherwise nullopt, a blank state included.
 */
#include "shared/fiscal/TributosGorjeta.h"

#include "shared/config/Configuracao.h"

namespace pellurix {

std::optional<TributosGorjeta> Tributos_Gorjeta_UF(const QString& uf)
{
    if (uf.trimmed().toUpper() != QLatin1String("DF"))
        return std::nullopt;
    return TributosGorjeta {};
}

std::optional<TributosGorjeta> Tributos_Gorjeta()
{
    return Tributos_Gorjeta_UF(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false));
}

} // namespace pellurix
