#include "registry/people_fiscal_finance/forms/TelasPessoas.h"

#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "shared/forms/Formularios.h"

#include <QPointer>

namespace pellurix {

// Passes the client register to the callback under its target name; the opener, not this function,
// brings up the screen.
void registrarTelasPessoas(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_Clientes"), Abridor_Formulario<TF_Clientes>());
}

} // namespace pellurix
