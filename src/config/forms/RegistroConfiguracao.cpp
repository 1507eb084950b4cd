#include "config/forms/RegistroConfiguracao.h"

#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_ImpressPreferencial.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "shared/forms/Formularios.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/vendas/DocumentoVenda.h"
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
    // The output choice the print dispatcher asks when Pedido-ExigirLayoutImpressao is "S".
    definirEscolhaSaidaDocumento([](int chave, bool nfceConcluida) {
        QString tipo;
        Campo_VenBasic_Chave(QString::number(chave), QStringLiteral("TIPO_DOC"), tipo);
        TF_Lista_Impressora escolha;
        escolha.definirDocumento(chave, nfceConcluida, tipo.trimmed() == QLatin1String("ORC"));
        escolha.exec();
        return EscolhaSaidaVenda { escolha.acao(), escolha.layout(), escolha.enviarNFCeRemotamente() };
    });
}

} // namespace pellurix
