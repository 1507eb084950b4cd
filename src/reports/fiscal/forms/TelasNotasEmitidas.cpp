/*
 * Registers the report layouts, then one opener for each of the three screens. An opener builds
 * its screen on the stack and runs exec(), so each opening starts from a fresh object that is
 * destroyed on closing.
 */
#include "reports/fiscal/forms/TelaNotasEmitidas.h"
#include "reports/fiscal/forms/TelaNotasServicoEmitidas.h"

namespace pellurix::relatorios {

void registrarTelasNotasEmitidas(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarLayoutNotasEmitidas();
    registrarLayoutNotasServicoEmitidas();
    // The openers capture nothing, so they hold no reference to this call.
    registrar(QStringLiteral("TF_DI_VendasPorNFemitidas"), [] {
        TF_DI_VendasPorNFemitidas tela;
        tela.exec();
    });
    registrar(QStringLiteral("TF_DI_VendasPorNFemitidasNFCe"), [] {
        TF_DI_VendasPorNFemitidasNFCe tela;
        tela.exec();
    });
    registrar(QStringLiteral("TF_DI_VendasPorNFemitidasNFSe"), [] {
        TF_DI_VendasPorNFemitidasNFSe tela;
        tela.exec();
    });
}

} // namespace pellurix::relatorios
