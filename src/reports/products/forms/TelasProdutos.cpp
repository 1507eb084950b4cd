/*
 * Hands the caller's registry one opener per product report screen, keyed by the screen's name; no
 * screen is built until its opener is called.
 */
#include "reports/products/forms/TelasProdutos.h"

#include "reports/products/forms/LayoutsProdutos.h"
#include "reports/products/forms/TF_DI_GiroAnaliticoDeProdutos.h"
#include "reports/products/forms/TF_DI_GiroSinteticoDeProdutos.h"
#include "reports/products/forms/TF_DI_ListaDePrecos.h"
#include "reports/products/forms/TF_DI_PosicaoCompras.h"
#include "reports/products/forms/TF_DI_VendasPorNF_Simplificado.h"

namespace pellurix::relatorios {
namespace {

template <typename Tela> std::function<void()> abreTelaProdutos()
{
    // Each opening builds a fresh screen, so every default is computed again.
    return [] {
        // The screen lives on the stack: exec() blocks until it is closed, and it is then
        // destroyed with its filters and rows.
        Tela janela;
        janela.exec();
    };
}

} // namespace

void registrarTelasProdutos(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    // Layouts go in before any screen can open, because a screen asks for its layout list while it
    // is being constructed.
    registrarLayoutsProdutos();
    registrar(QStringLiteral("TF_DI_GiroAnaliticoDeProdutos"), abreTelaProdutos<TF_DI_GiroAnaliticoDeProdutos>());
    registrar(QStringLiteral("TF_DI_GiroSinteticoDeProdutos"), abreTelaProdutos<TF_DI_GiroSinteticoDeProdutos>());
    registrar(QStringLiteral("TF_DI_ListaDePrecos"), abreTelaProdutos<TF_DI_ListaDePrecos>());
    registrar(QStringLiteral("TF_DI_PosicaoCompras"), abreTelaProdutos<TF_DI_PosicaoCompras>());
    registrar(QStringLiteral("TF_DI_VendasPorNF_Simplificado"), abreTelaProdutos<TF_DI_VendasPorNF_Simplificado>());
}

} // namespace pellurix::relatorios
