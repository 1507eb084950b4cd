/*
 * Lets an order open the NF-e entry screen: the configuration is checked first, then the user's
 * right, and only then is the screen opened and given its origin and the marked orders.
 */
#include "nfe/entry/forms/AberturaNFeDoPedido.h"

#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "shared/config/Configuracao.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix {

bool Abre_NFe_Do_Pedido(const QString& chave, const QString& numero, const QString& origem)
{
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_HABILITADA"), false)
            .trimmed()
        != QLatin1String("S")) {
        ExibeMsg(QStringLiteral("Na Configuração do seu sistema, a NFe não está habilitada para uso."),
            QStringLiteral("Parametro do sistema"), MsgAviso);
        return false;
    }
    if (!Verifica_Acesso(QStringLiteral("NF_EMITIR"), true))
        return false;
    // Kept between calls; QPointer turns null by itself when the screen is destroyed, so no
    // dangling pointer is left.
    static QPointer<TF_NF010_Dados_Entra> tela;
    Abre_Formulario(tela, 1, false);
    if (!tela)
        return false;
    // Set before the orders are loaded; any origin other than "Caixa" counts as an order.
    tela->definirOrigemChamada(origem == QLatin1String("Caixa") ? QStringLiteral("TelaConsultaVendaFromCaixa")
                                                                : QStringLiteral("TelaConsultaVendaFromPedido"));
    tela->recuperarPedidosMarcados(chave, numero);
    return true;
}

} // namespace pellurix
