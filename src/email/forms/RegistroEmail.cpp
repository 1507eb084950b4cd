#include "email/forms/RegistroEmail.h"

#include "email/EnvioEmail.h"
#include "email/forms/TF_EnviandoEmail.h"

#include <QApplication>

namespace pellurix {

void registrarTelasEmail()
{
    email::definirJanelaEnvioEmail([] { return std::make_unique<TF_EnviandoEmail>(QApplication::activeWindow()); });
}

} // namespace pellurix
