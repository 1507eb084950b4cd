/*
 * Registers an opener for the previous NF-e screen under its class name, so a caller can open it
 * by text.
 */
#include "nfe/legacy/forms/TelasEntradaLegadaNF.h"

#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "shared/forms/Formularios.h"

namespace pellurix {

void registrarTelasEntradaLegadaNF(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_NFW010_Dados_Entra"), Abridor_Formulario<TF_NFW010_Dados_Entra>());
}

} // namespace pellurix
