/*
 * Fills the main menu's table of general registers by pairing a target name with an opener for
 * each screen. The registrar callback decides what to do with each pair; no screen is constructed
 * by name here. Adding a screen takes its header and one more line in the function.
 */
#include "registry/people_fiscal_finance/forms/TelasCadastrosGerais.h"

#include "registry/people_fiscal_finance/forms/TF_Bancos.h"
#include "registry/people_fiscal_finance/forms/TF_ContasCaixa.h"
#include "registry/people_fiscal_finance/forms/TF_Dolar.h"
#include "registry/people_fiscal_finance/forms/TF_Filiais.h"
#include "registry/people_fiscal_finance/forms/TF_Fornece.h"
#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"
#include "registry/people_fiscal_finance/forms/TF_GruposContasClientes.h"
#include "registry/people_fiscal_finance/forms/TF_PlanosDePagamentos.h"
#include "shared/forms/Formularios.h"

#include <QPointer>

namespace pellurix {

void registrarTelasCadastrosGerais(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    // The text is the key under which the screen is registered and the template argument is the
    // class that opens. The compiler does not compare them, so a mistyped name still builds and
    // registers the wrong target.
    registrar(QStringLiteral("TF_PlanosDePagamentos"), Abridor_Formulario<TF_PlanosDePagamentos>());
    registrar(QStringLiteral("TF_Bancos"), Abridor_Formulario<TF_Bancos>());
    registrar(QStringLiteral("TF_ContasCaixa"), Abridor_Formulario<TF_ContasCaixa>());
    // This class has no header of its own name among the includes; it comes in through one of the
    // others, as do TF_Transportadora and TF_CentroDeCustos below.
    registrar(QStringLiteral("TF_ContasBancarias"), Abridor_Formulario<TF_ContasBancarias>());
    registrar(QStringLiteral("TF_Filiais"), Abridor_Formulario<TF_Filiais>());
    registrar(QStringLiteral("TF_Funcionarios"), Abridor_Formulario<TF_Funcionarios>());
    registrar(QStringLiteral("TF_Fornece"), Abridor_Formulario<TF_Fornece>());
    registrar(QStringLiteral("TF_Transportadora"), Abridor_Formulario<TF_Transportadora>());
    registrar(QStringLiteral("TF_GruposDeClientes"), Abridor_Formulario<TF_GruposDeClientes>());
    registrar(QStringLiteral("TF_GruposDeContasCaixa"), Abridor_Formulario<TF_GruposDeContasCaixa>());
    registrar(QStringLiteral("TF_SubGruposDeContasCaixa"), Abridor_Formulario<TF_SubGruposDeContasCaixa>());
    registrar(QStringLiteral("TF_GruposDeSGdeContasCaixa"), Abridor_Formulario<TF_GruposDeSGdeContasCaixa>());
    registrar(QStringLiteral("TF_CentroDeCustos"), Abridor_Formulario<TF_CentroDeCustos>());
    registrar(QStringLiteral("TF_Dolar"), Abridor_Formulario<TF_Dolar>());
}

} // namespace pellurix
