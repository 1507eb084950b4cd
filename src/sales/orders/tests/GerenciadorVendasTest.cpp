#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "testsupport/AmbienteTeste.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

using GerenciadorVendas = BancoTeste;

// "Geren.Vendas F8" opens the order consultation as a picker of orders and quotes; nothing chosen, the
// screen keeps its document and nothing is printed.
TEST_F(GerenciadorVendas, AbreAConsultaDePedidos)
{
    TF_Ped010_Dados_Entra tela;
    ASSERT_TRUE(tela.btnGerVendas->isEnabled());
    consultas().cancelar();
    tela.btnGerVendasClick();
    ASSERT_EQ(consultas().registros().size(), 1);
    EXPECT_EQ(consultas().registros()[0].pedido.formulario, QStringLiteral("TF_Cons_VenOrca"));
    EXPECT_EQ(escolhaDocumento().sTipoDocConsulta, QStringLiteral("PED_E_ORC"));
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

} // namespace
} // namespace pellurix
