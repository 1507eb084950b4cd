/*
 * Hands the caller a screen name and an opener for each cheque and bank report, once the report
 * layouts are registered. No window is built here: an opener does that when it is called. The two
 * ledger names share one screen class and differ only in the TipoFichaRazao their openers carry.
 */
#include "reports/bank/forms/TelasBancarias.h"

#include "finance/cash/forms/CopiaGraficaCheque.h"

#include "reports/bank/forms/LayoutsBancarios.h"
#include "reports/bank/forms/TF_DI_CheqDev.h"
#include "reports/bank/forms/TF_DI_CheqPre.h"
#include "reports/bank/forms/TF_DI_CheqRecebidos.h"
#include "reports/bank/forms/TF_DI_ChequesParaEmitir.h"
#include "reports/bank/forms/TF_DI_CopiaDeCheques.h"
#include "reports/bank/forms/TF_DI_FichaRazao.h"
#include "reports/bank/forms/TF_DI_MovBanc.h"

namespace pellurix::relatorios {
namespace {

template <typename Tela, typename... Args>
std::function<void()> abre(Args... args)
{
    // Each opening builds a fresh screen, so every default is computed again.
    return [args...] {
        // The arguments were captured by value, so an opener can run long after registration has
        // returned, and more than once. The window is a local that lives until exec() returns.
        Tela janela(args...);
        janela.exec();
    };
}

} // namespace

void registrarTelasBancarias(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarLayoutsBancarios();
    registrar(QStringLiteral("TF_DI_CheqPre"), abre<TF_DI_CheqPre>());
    registrar(QStringLiteral("TF_DI_FichaRazCheqPre"), abre<TF_DI_FichaRazao>(TipoFichaRazao::PreDatados));
    registrar(QStringLiteral("TF_DI_FichaRazCheqDev"), abre<TF_DI_FichaRazao>(TipoFichaRazao::Devolvidos));
    registrar(QStringLiteral("TF_DI_CheqRecebidos"), abre<TF_DI_CheqRecebidos>());
    registrar(QStringLiteral("TF_DI_CheqDev"), abre<TF_DI_CheqDev>());
    registrar(QStringLiteral("TF_DI_CopiaDeCheques"), abre<TF_DI_CopiaDeCheques>());
    registrar(QStringLiteral("TF_DI_ChequesParaEmitir"), abre<TF_DI_ChequesParaEmitir>());
    registrar(QStringLiteral("TF_DI_MovBanc"), abre<TF_DI_MovBanc>());
    // The cheque copy register and the bank movement screen open the copy of one cheque.
    Define_Abertura_Copia_Grafica(&Abre_Copia_De_Cheque);
}

} // namespace pellurix::relatorios
