#include "registry/people_fiscal_finance/forms/TelasPessoas.h"

#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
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

void registrarTelasPessoas(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_Clientes"), abridor<TF_Clientes>());
}

} // namespace pellurix
