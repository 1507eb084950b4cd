/*
 * Looks at the surcharge before the discount and stops at the first negative one, so a pair of
 * -1,00 and -2,00 shows one box and returns ACRESCIMO.
 */
#include "finance/receivables_payables/AjustesBaixa.h"

#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

std::optional<QString> Ajuste_Negativo(const Decimal& acrescimo, const Decimal& desconto)
{
    if (acrescimo.negativo()) {
        ExibeMsg(QStringLiteral("Acréscimo não pode ser negativo"), QStringLiteral("ERRO ACRÉSCIMO"), MsgErro);
        return QStringLiteral("ACRESCIMO");
    }
    if (desconto.negativo()) {
        ExibeMsg(QStringLiteral("Desconto não pode ser negativo"), QStringLiteral("ERRO DESCONTO"), MsgErro);
        return QStringLiteral("DESCONTO");
    }
    return std::nullopt;
}

} // namespace pellurix
