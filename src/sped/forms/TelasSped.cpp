/*
 * Gives the caller's registrar the screen's name and a callback that builds and runs it modally.
 */
#include "sped/forms/TelasSped.h"

#include "sped/forms/TF_SpedFisc_aPrincipal.h"

namespace pellurix {

void registrarTelasSped(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_SpedFisc_aPrincipal"), [] {
        TF_SpedFisc_aPrincipal tela;
        tela.exec();
    });
}

} // namespace pellurix
