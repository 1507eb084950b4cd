// The month of a shop headless: 25 business days of 40 orders (1,000) on three workstations sharing a Firebird
// server of its own, each order issued as an NFC-e against the tax authority's double, 2 % of the sends
// meeting a lost answer or a stopped double; each till day opened and closed. Prints the time per road and
// fails when a check of the month does not hold.
// Run by hand: build/bench/mes_loja_bench
#include "TamanhoBench.h"
#include "testsupport/mes/CenarioMes.h"
#include "testsupport/mes/ConferenciasDoMes.h"

#include <cstdio>

namespace pellurix {
namespace {

class MesLojaBench : public mes::CenarioMes { };

TEST_F(MesLojaBench, Mes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    mes::ParametrosMes p;
    p.dias = bench::tamanho(25, 2);
    p.vendasPorDia = bench::tamanho(40, 3);
    if (const QByteArray semente = qgetenv("PELLURIX_SEMENTE_MES"); !semente.isEmpty())
        p.semente = semente.toUInt();
    mes::ResultadoMes r;
    rodarMes(p, r);
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_TRUE(r.falhas.isEmpty()) << "semente " << p.semente << ":\n"
                                    << r.falhas.join(QLatin1Char('\n')).toStdString();
    QElapsedTimer conferencia;
    conferencia.start();
    EXPECT_EQ(mes::conferirNotasDasVendas(r, *sefaz).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(mes::conferirNumeracaoNFCe().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(mes::conferirCaixaDosDias(r).join(QLatin1Char('\n')).toStdString(), "");
    const qint64 msConferencia = conferencia.elapsed();

    int vendas = 0, perdidas = 0, paradas = 0, reenviadas = 0;
    for (const mes::DiaDoMes& dia : r.dias) {
        vendas += int(dia.vendas.size());
        perdidas += dia.respostasPerdidas;
        paradas += dia.paradas;
        reenviadas += dia.reenviadas;
    }
    const auto s = [](qint64 ms) { return double(ms) / 1000.0; };
    std::printf("mês de %d dias, %d pedidos em %d estações (semente %u)\n", p.dias, vendas, p.estacoes, p.semente);
    std::printf("  respostas perdidas %d, SEFAZ parada %d vez(es), contingências reenviadas %d\n", perdidas, paradas,
        reenviadas);
    std::printf("  instalação (dia 0)     %8.1f s\n", s(r.tempos.instalacao));
    std::printf("  vendas + emissão       %8.1f s  (%5.1f ms por pedido, %4.1f pedidos/s)\n", s(r.tempos.vendas),
        vendas ? double(r.tempos.vendas) / vendas : 0.0,
        r.tempos.vendas ? vendas * 1000.0 / double(r.tempos.vendas) : 0.0);
    std::printf("  reenvio da contingência%8.1f s\n", s(r.tempos.reenvio));
    std::printf("  caixa (abertura, fechamento) %5.1f s\n", s(r.tempos.caixa));
    std::printf("  conferências           %8.1f s\n", s(msConferencia));
    std::printf("  total                  %8.1f s\n", s(r.tempos.total + msConferencia));
    std::fflush(stdout);
}

TEST_F(MesLojaBench, DISABLED_Estacao)
{
    estacaoDoMes();
}

} // namespace
} // namespace pellurix
