/*
 * Registers the return's layout, then gives the caller's registrar the name TF_Troca together with
 * a callable made for that form.
 */
#include "sales/returns/forms/TelasTrocas.h"

#include "sales/returns/forms/LayoutTroca.h"
#include "sales/returns/forms/TF_Troca.h"
#include "shared/forms/Formularios.h"

namespace pellurix {

void registrarTelasTrocas(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    trocas::Registra_Layout_Devolucao();
    registrar(QStringLiteral("TF_Troca"), Abridor_Formulario<TF_Troca>());
}

} // namespace pellurix
