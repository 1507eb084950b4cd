// Orders saved per second by 1, 2, 4 and 8 workstations at once on a Firebird server of its own, each
// workstation a process saving orders back to back (4 notebooks, 3 bank slips: the order tests' sale).
// Run by hand: build/bench/pedido_estacoes_bench
#include "EstacoesBench.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/PedidoServidor.h"

namespace pellurix {
namespace {

using PedidoEstacoes = bench::VazaoEstacoes<PedidoServidor>;

TEST_F(PedidoEstacoes, VazaoPorNumeroDeEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor(1000000);
    ASSERT_NO_FATAL_FAILURE(medirVazao(bench::tamanho(40, 2), "pedidos"));
    F_DadosCad()->fechar();
}

// One workstation of the bench: its orders back to back.
TEST_F(PedidoEstacoes, DISABLED_EstacaoDoBench)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int quantos = qEnvironmentVariableIntValue(kQuantos);
    for (int i = 0; i < quantos; ++i)
        ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 4)).gravado());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
