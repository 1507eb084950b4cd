#include "registry/people_fiscal_finance/forms/TelasCadastrosGerais.h"

#include "registry/people_fiscal_finance/forms/TF_Bancos.h"
#include "registry/people_fiscal_finance/forms/TF_Filiais.h"
#include "registry/people_fiscal_finance/forms/TF_Fornece.h"
#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"
#include "registry/people_fiscal_finance/forms/TF_PlanosDePagamentos.h"
#include "shared/forms/Formularios.h"

#include <QPointer>

namespace pellurix {

namespace {
template <class T> std::function<void()> abridor()
{
    return [] {
        static QPointer<T> aberto;
        Abre_Formulario(aberto, 1, false);
    };
}
} // namespace

void registrarTelasCadastrosGerais(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_PlanosDePagamentos"), abridor<TF_PlanosDePagamentos>());
    registrar(QStringLiteral("TF_Bancos"), abridor<TF_Bancos>());
    registrar(QStringLiteral("TF_ContasBancarias"), abridor<TF_ContasBancarias>());
    registrar(QStringLiteral("TF_Filiais"), abridor<TF_Filiais>());
    registrar(QStringLiteral("TF_Funcionarios"), abridor<TF_Funcionarios>());
    registrar(QStringLiteral("TF_Fornece"), abridor<TF_Fornece>());
    registrar(QStringLiteral("TF_Transportadora"), abridor<TF_Transportadora>());
}

} // namespace pellurix
