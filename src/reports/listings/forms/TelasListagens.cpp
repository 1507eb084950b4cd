/*
 * Registers the listing layouts, then gives the caller one opening callback per screen: one for
 * each listing definition, plus the client and audit screens.
 */
#include "reports/listings/forms/TelasListagens.h"

#include "reports/listings/ListagensCadastro.h"
#include "reports/listings/forms/LayoutsListagens.h"
#include "reports/listings/forms/TF_Auditor.h"
#include "reports/listings/forms/TF_DI_Clientes.h"
#include "reports/listings/forms/TF_DI_ListagemCadastro.h"

namespace pellurix::relatorios {

void registrarTelasListagens(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrarLayoutsListagens();
    // Each opening builds a fresh screen, so every default is computed again.
    for (const DefinicaoListagem& d : Definicoes_Listagens()) {
        // The callback runs after the loop has ended, so it captures its own copy of the name
        // instead of a reference to d.
        const QString tela = d.tela;
        registrar(tela, [tela] {
            TF_DI_ListagemCadastro janela(tela);
            janela.exec();
        });
    }
    registrar(QStringLiteral("TF_DI_Clientes"), [] {
        TF_DI_Clientes janela;
        janela.exec();
    });
    registrar(QStringLiteral("TF_Auditor"), [] {
        TF_Auditor janela;
        janela.exec();
    });
}

} // namespace pellurix::relatorios
