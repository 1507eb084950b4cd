/*
 * Hands the menu's registrar four pairs of a name and an opener for the management screens, after
 * registering their layouts. An opener does nothing until it is called, and then runs one modal
 * screen.
 */
#include "reports/management/forms/TelasGerenciais.h"

#include "reports/management/forms/LayoutsGerenciais.h"
#include "reports/management/forms/TF_DI_BalanceteGerencialSintetico.h"
#include "reports/management/forms/TF_DI_MovGerencialAnalitico.h"
#include "reports/management/forms/TF_DI_PrevisaoOrcamentaria.h"
#include "reports/management/forms/TF_Di_FluxoCaixa.h"

namespace pellurix::relatorios {
namespace {

// Tela needs a constructor callable without arguments; the screen lives on the stack and is
// destroyed once exec() returns.
template <typename Tela>
std::function<void()> abreGerencial()
{
    // Each opening builds a fresh screen, so every default is computed again.
    return [] {
        Tela janela;
        janela.exec();
    };
}

} // namespace

void registrarTelasGerenciais(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    // Layouts go first, so they are in the catalogue before a screen can be opened.
    registrarLayoutsGerenciais();
    registrar(QStringLiteral("TF_DI_BalanceteGerencialSintetico"), abreGerencial<TF_DI_BalanceteGerencialSintetico>());
    registrar(QStringLiteral("TF_DI_MovGerencialAnalitico"), abreGerencial<TF_DI_MovGerencialAnalitico>());
    registrar(QStringLiteral("TF_Di_FluxoCaixa"), abreGerencial<TF_Di_FluxoCaixa>());
    registrar(QStringLiteral("TF_DI_PrevisaoOrcamentaria"), abreGerencial<TF_DI_PrevisaoOrcamentaria>());
}

} // namespace pellurix::relatorios
