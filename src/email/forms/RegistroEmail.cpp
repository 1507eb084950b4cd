/*
 * Connects the e-mail screens to shared code through two registered callables.
 */
#include "email/forms/RegistroEmail.h"

#include "email/EnvioEmail.h"
#include "email/forms/AberturaEmail.h"
#include "email/forms/TF_EnviandoEmail.h"
#include "shared/impressao/DespachoDocumentoVenda.h"

#include <QApplication>

namespace pellurix {

void registrarTelasEmail()
{
    // The active window is looked up at each call, not at registration.
    email::definirJanelaEnvioEmail([] { return std::make_unique<TF_EnviandoEmail>(QApplication::activeWindow()); });
    definirEnvioEmailDocumento(&Abre_Email_Documento_Venda);
}

} // namespace pellurix
