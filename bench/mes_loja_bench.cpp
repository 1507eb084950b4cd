// The month of a shop headless: 25 business days of 40 orders (1,000) on three workstations sharing a Firebird
// server of its own, each order issued as an NFC-e against the tax authority's double, 2 % of the sends
// meeting a lost answer or a stopped double; each till day opened and closed; 20 supplier NF-e imported and 4
// purchase orders converted, 10 tables a day, 20 NF-e to companies (3 corrected, 2 cancelled, a range voided), the
// month's BOLETOs to the bank and 80 % settled by its return; at month end the inventory, the reports, the
// SPED Fiscal and the accountant's XML by e-mail. Prints the time per road and fails when a check of the
// month does not hold. Run by hand: build/bench/mes_loja_bench (PELLURIX_SEMENTE_MES: the seed;
// PELLURIX_DIAS_MES: fewer days, for a shorter run)
#include "TamanhoBench.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "testsupport/mes/CenarioMes.h"

#include <algorithm>
#include <cstdio>

namespace pellurix {
namespace {

class MesLojaBench : public mes::CenarioMes {
protected:
    MesLojaBench()
    {
        retratoNFe = [](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        };
    }
};

TEST_F(MesLojaBench, Mes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    mes::ParametrosMes p;
    p.dias = bench::tamanho(25, 2);
    p.vendasPorDia = bench::tamanho(40, 3);
    p.comprasImportadas = bench::tamanho(20, 2);
    p.ordensDeCompra = bench::tamanho(4, 1);
    p.ordensDeServico = bench::tamanho(30, 2);
    p.mesasPorDia = bench::tamanho(10, 1);
    p.notasB2B = { bench::tamanho(20, 2), bench::tamanho(3, 1), bench::tamanho(2, 1), bench::tamanho(3, 1) };
    if (const QByteArray semente = qgetenv("PELLURIX_SEMENTE_MES"); !semente.isEmpty())
        p.semente = semente.toUInt();
    // A shorter month while working on one road: its days, with the month's totals cut to them.
    if (const int dias = qEnvironmentVariableIntValue("PELLURIX_DIAS_MES"); dias > 0 && dias < p.dias) {
        const auto proporcao = [&](int total) { return std::max(1, total * dias / p.dias); };
        p.comprasImportadas = proporcao(p.comprasImportadas);
        p.ordensDeCompra = proporcao(p.ordensDeCompra);
        p.notasB2B = { proporcao(p.notasB2B.notas), std::min(p.notasB2B.cartas, proporcao(p.notasB2B.notas)),
            1, p.notasB2B.numerosInutilizados };
        p.dias = dias;
    }
    mes::ResultadoMes r;
    rodarMes(p, r);
    if (HasFatalFailure() || IsSkipped())
        return;

    int vendas = 0, perdidas = 0, paradas = 0, reenviadas = 0, compras = 0, mesas = 0, notas = 0, ordens = 0;
    for (const mes::DiaDoMes& dia : r.dias) {
        notas += int(dia.notasB2B.notas.size());
        compras += int(dia.compras.compras.size());
        mesas += int(dia.mesas.mesas.size());
        ordens += int(dia.servicos.ordens.size());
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
    // Each workstation's own time per order, one order after the other: the emission road against its bare floor
    // (bench/nfce_envio_bench: sign, validate and one POST of a note of as many items).
    std::printf("    gravação do pedido   %8.1f ms por pedido (em cada estação)\n",
        vendas ? double(r.tempos.gravacaoPedidos) / vendas : 0.0);
    std::printf("    emissão da NFC-e     %8.1f ms por nota (em cada estação)\n",
        vendas ? double(r.tempos.emissaoNFCe) / vendas : 0.0);
    std::printf("  reenvio da contingência%8.1f s\n", s(r.tempos.reenvio));
    std::printf("  caixa (abertura, fechamento) %5.1f s\n", s(r.tempos.caixa));
    std::printf("  compras (%3d)          %8.1f s\n", compras, s(r.tempos.compras));
    std::printf("  mesas (%3d)            %8.1f s\n", mesas, s(r.tempos.mesas));
    std::printf("  NF-e B2B (%3d)         %8.1f s\n", notas, s(r.tempos.notasB2B));
    std::printf("  O.S. com NFS-e (%3d)   %8.1f s\n", ordens, s(r.tempos.servicos));
    std::printf("  banco (%3d boletos, %d baixados) %5.1f s\n", int(r.banco.boletos.size()), r.banco.baixadas,
        s(r.tempos.banco));
    std::printf(
        "  relatórios do mês      %8.1f s  (inventário, notas emitidas, giro, balancete)\n", s(r.tempos.relatorios));
    std::printf("  SPED Fiscal            %8.1f s\n", s(r.tempos.sped));
    std::printf("  XML ao contador        %8.1f s\n", s(r.tempos.email));
    std::printf("  conferências           %8.1f s\n", s(r.tempos.conferencias));
    std::printf("  total                  %8.1f s\n", s(r.tempos.total));
    std::fflush(stdout);
    // The times are told even when a check failed: a failing month is timed all the same.
    EXPECT_TRUE(r.falhas.isEmpty()) << "semente " << p.semente << ":\n"
                                    << r.falhas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MesLojaBench, DISABLED_Estacao)
{
    estacaoDoMes();
}

} // namespace
} // namespace pellurix
