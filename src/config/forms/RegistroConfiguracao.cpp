#include "config/forms/RegistroConfiguracao.h"

#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_ImpressPreferencial.h"
#include "shared/forms/Formularios.h"
#include "shell/logon/Logon.h"
#include "shell/menu/forms/ComandosMenu.h"

#include <QPointer>

namespace pellurix {

void registrarTelasConfiguracao()
{
    definirJanelaConfiguracao([] { return Abre_Configuracao_Sistema(true); });
    Registra_Alvo_Menu(QStringLiteral("TF_ConfigPrincipal"), [](const ComandoMenu&) { Abre_Configuracao_Sistema(false); });
    Registra_Alvo_Menu(QStringLiteral("TF_ImpressPreferencial"), [](const ComandoMenu&) {
        TF_ImpressPreferencial dialogo;
        dialogo.exec();
    });
}

} // namespace pellurix
