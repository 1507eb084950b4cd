// Orders saved per second by 1, 2, 4 and 8 workstations at once on a Firebird server of its own, each
// workstation a process saving orders back to back (4 notebooks, 3 bank slips: the order tests' sale).
// Run by hand: build/bench/pedido_estacoes_bench
#include "TamanhoBench.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/PedidoServidor.h"

#include <cstdio>

namespace pellurix {
namespace {

TEST_F(PedidoServidor, VazaoPorNumeroDeEstacoes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor(1000000);
    const int pedidosPorEstacao = bench::tamanho(40, 2);
    double umaEstacao = 0;
    for (const int estacoes : { 1, 2, 4, 8 }) {
        if (estacoes > bench::tamanho(8, 2))
            break;
        const QString largada = pasta(QStringLiteral("largada%1").arg(estacoes));
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int i = 0; i < estacoes; ++i) {
            processos.push_back(
                estacao(QStringLiteral("DISABLED_EstacaoDoBench"), QString(), largada, pedidosPorEstacao));
            ASSERT_TRUE(processos.back()->waitForStarted(10000));
        }
        QThread::msleep(2000); // all connected and waiting
        QElapsedTimer relogio;
        relogio.start();
        QFile sinal(largada);
        ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
        sinal.close();
        for (auto& p : processos) {
            ASSERT_TRUE(p->waitForFinished(600000));
            EXPECT_EQ(p->exitCode(), 0);
        }
        const double porSegundo = estacoes * pedidosPorEstacao * 1000.0 / double(relogio.elapsed());
        if (estacoes == 1)
            umaEstacao = porSegundo;
        std::printf("%d estação(ões) x %d pedidos: %6.1f pedidos/s (%4.2f x uma estação)\n", estacoes,
            pedidosPorEstacao, porSegundo, porSegundo / umaEstacao);
        std::fflush(stdout);
    }
    F_DadosCad()->fechar();
}

// One workstation of the bench: its orders back to back.
TEST_F(PedidoServidor, DISABLED_EstacaoDoBench)
{
    ASSERT_TRUE(conectarComoEstacao());
    const int quantos = qEnvironmentVariableIntValue(kQuantos);
    for (int i = 0; i < quantos; ++i)
        ASSERT_TRUE(InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 4)).gravado());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
