/*
 * Pairs the entry form's class name with a callable that opens it, and hands both to the caller's
 * registrar.
 */
#include "nfe/entry/forms/TelasEntradaNF.h"

#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "shared/forms/Formularios.h"

namespace pellurix {

void registrarTelasEntradaNF(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_NF010_Dados_Entra"), Abridor_Formulario<TF_NF010_Dados_Entra>());
}

} // namespace pellurix
