/*
 * Connects screen names to functions that open the screens. Layouts are registered first, then
 * each name is passed to the caller's function with an opener made by abre(), which runs only when
 * it is called.
 */
#include "reports/finance/forms/TelasFinanceiras.h"

#include "reports/finance/forms/LayoutsFinanceiros.h"
#include "reports/finance/forms/TF_DI_DupPagar.h"
#include "reports/finance/forms/TF_DI_DupReceb.h"
#include "reports/finance/forms/TF_DI_LotesDeCartoes.h"
#include "reports/finance/forms/TF_DI_ValesFuncionarios.h"

namespace pellurix::relatorios {
namespace {

// The screen lives on the stack: exec() blocks until it closes, and it is destroyed on return.
template <typename Tela> std::function<void()> abre()
{
    // Each opening builds a fresh screen, so every default is computed again.
    return [] {
        Tela janela;
        janela.exec();
    };
}

} // namespace

void registrarTelasFinanceiras(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarLayoutsFinanceiros();
    registrar(QStringLiteral("TF_DI_DupReceb"), abre<TF_DI_DupReceb>());
    registrar(QStringLiteral("TF_DI_DupPagar"), abre<TF_DI_DupPagar>());
    registrar(QStringLiteral("TF_DI_ValesFuncionarios"), abre<TF_DI_ValesFuncionarios>());
    registrar(QStringLiteral("TF_DI_LotesDeCartoes"), abre<TF_DI_LotesDeCartoes>());
}

} // namespace pellurix::relatorios
