/*
 * Makes the service report screens available to a caller through the registrar callback, which
 * receives each name paired with a function that opens the matching screen; the order layouts are
 * registered first.
 */
#include "reports/services/forms/TelasRelatoriosServicos.h"

#include "reports/services/forms/LayoutsOrdensServico.h"
#include "reports/services/forms/TF_DI_ListagemServico.h"
#include "reports/services/forms/TF_DI_OS_Relat.h"

namespace pellurix::relatorios {
namespace {

template <typename Tela> void abreRelatorioServico()
{
    // Each opening builds a fresh screen, so every default is computed again.
    Tela janela;
    // exec() returns once the screen closes, so the local variable lives as long as needed.
    janela.exec();
}

} // namespace

void registrarTelasRelatoriosServicos(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarLayoutsOrdensServico();
    registrar(QStringLiteral("TF_DI_OS_Relat"), &abreRelatorioServico<TF_DI_OS_Relat>);
    registrar(QStringLiteral("TF_DI_Servico"), &abreRelatorioServico<TF_DI_Servico>);
    registrar(QStringLiteral("TF_DI_AndamentoOS"), &abreRelatorioServico<TF_DI_AndamentoOS>);
}

} // namespace pellurix::relatorios
