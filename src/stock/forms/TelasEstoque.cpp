/*
 * Registers the stock windows under the names that open them. The report screens run modally,
 * while the transfer window goes through Abridor_Formulario.
 */
#include "stock/forms/TelasEstoque.h"

#include "shared/forms/Formularios.h"
#include "stock/forms/LayoutsEstoque.h"
#include "stock/forms/TF_DI_Inventario.h"
#include "stock/forms/TF_DI_PosicaoDeAjustes.h"
#include "stock/forms/TF_DI_PosicaoDeEstoque.h"
#include "stock/forms/TF_DI_Transf_Estoq.h"
#include "stock/forms/TF_TransferenciaDeProdutos.h"

namespace pellurix {

namespace {

// Returns a function that builds a new T at each opening and destroys it on closing, so filters
// typed in one opening do not carry over to the next.
template <class T> std::function<void()> relatorioModal()
{
    return [] {
        T tela;
        tela.exec();
    };
}

} // namespace

void registrarTelasEstoque(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    estoque::Registra_Layouts_Estoque();
    registrar(QStringLiteral("TF_TransferenciaDeProdutos"), Abridor_Formulario<TF_TransferenciaDeProdutos>());
    registrar(QStringLiteral("TF_DI_PosicaoDeEstoque"), relatorioModal<TF_DI_PosicaoDeEstoque>());
    registrar(QStringLiteral("TF_DI_Transf_Estoq"), relatorioModal<TF_DI_Transf_Estoq>());
    registrar(QStringLiteral("TF_DI_PosicaoDeAjustes"), relatorioModal<TF_DI_PosicaoDeAjustes>());
    registrar(QStringLiteral("TF_DI_Inventario"), relatorioModal<TF_DI_Inventario>());
}

} // namespace pellurix
