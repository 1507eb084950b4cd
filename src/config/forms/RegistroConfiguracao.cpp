/*
 * Registers the handlers that open the configuration dialogs, so that the logon, the menu and the
 * sales output reach them through callbacks. It must run before any of those callers needs a
 * window.
 */
#include "config/forms/RegistroConfiguracao.h"

#include "config/forms/TF_ConfigCFOP.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_ImpressPreferencial.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "shared/forms/Formularios.h"
#include "shared/impressoras/EscolhaSaidaVenda.h"
#include "shared/impressoras/JanelaImpressoraPreferencial.h"
#include "shell/logon/Logon.h"
#include "shell/menu/forms/ComandosMenu.h"

#include <QPointer>

namespace pellurix {

void registrarTelasConfiguracao()
{
    definirJanelaConfiguracao([] { return Abre_Configuracao_Sistema(true); });
    Registra_Alvo_Menu(
        QStringLiteral("TF_ConfigPrincipal"), [](const ComandoMenu&) { Abre_Configuracao_Sistema(false); });
    // One lambda serves both the menu entry and the direct caller, and each call builds a new
    // dialog.
    const auto impressoraPreferencial = [] {
        TF_ImpressPreferencial dialogo;
        dialogo.exec();
    };
    Registra_Alvo_Menu(QStringLiteral("TF_ImpressPreferencial"),
        [impressoraPreferencial](const ComandoMenu&) { impressoraPreferencial(); });
    definirJanelaImpressoraPreferencial(impressoraPreferencial);
    registrarTelaConfigCFOP();
    definirJanelaEscolhaSaida([](int chave, bool fiscalConcluido, bool orcamento) {
        TF_Lista_Impressora escolha;
        escolha.definirDocumento(chave, fiscalConcluido, orcamento);
        escolha.exec();
        // The choices are copied out while the dialog still exists; it is destroyed when the
        // lambda returns.
        return EscolhaSaida { escolha.acao(), escolha.layout(), escolha.enviarNFCeRemotamente(),
            escolha.enviarVendaCaixaRemotamente() };
    });
}

} // namespace pellurix
