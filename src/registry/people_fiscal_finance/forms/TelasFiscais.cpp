/*
 * Registers the four fiscal screens with the caller's callback, each as a target name and an
 * opener for the class of the same name. The names are plain text, so renaming a class does not
 * change its menu target.
 */
#include "registry/people_fiscal_finance/forms/TelasFiscais.h"

#include "registry/people_fiscal_finance/forms/TF_AliqICM.h"
#include "registry/people_fiscal_finance/forms/TF_CFOP.h"
#include "registry/people_fiscal_finance/forms/TF_NatOperacao.h"
#include "registry/people_fiscal_finance/forms/TF_Tributos.h"
#include "shared/forms/Formularios.h"

namespace pellurix {

void registrarTelasFiscais(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_CFOP"), Abridor_Formulario<TF_CFOP>());
    registrar(QStringLiteral("TF_NatOperacao"), Abridor_Formulario<TF_NatOperacao>());
    registrar(QStringLiteral("TF_Tributos"), Abridor_Formulario<TF_Tributos>());
    registrar(QStringLiteral("TF_AliqICM"), Abridor_Formulario<TF_AliqICM>());
}

} // namespace pellurix
