// The month of a shop headless: 25 business days of 40 orders (1,000) on three workstations sharing a Firebird
// server of its own, each order issued as an NFC-e against the tax authority's double, 2 % of the sends
// meeting a lost answer or a stopped double; each till day opened and closed; 20 supplier NF-e imported and 4
// purchase orders converted, 10 tables a day, 20 NF-e to companies (3 corrected, 2 cancelled, a range voided), the
// month's BOLETOs to the bank and 80 % settled by its return; at month end the inventory, the reports, the
// SPED Fiscal and the accountant's XML by e-mail. Prints the time per road and fails when a check of the
// month does not hold. Run by hand: build/bench/mes_loja_bench (PELLURIX_SEMENTE_MES: the seed;
// PELLURIX_DIAS_MES: fewer days, for a shorter run; PELLURIX_BENCH_SEM_ESPERAR_DISCO=1: the server's database
// does not wait for the disk at each commit, to see the program's own work apart from a shared disk's queue)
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
    // The database waits for the disk at each commit as an installation's does, unless asked not to.
    p.semEsperarDisco = qEnvironmentVariableIntValue("PELLURIX_BENCH_SEM_ESPERAR_DISCO") == 1;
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
    std::printf("mês de %d dias, %d pedidos em %d estações (semente %u)\n", p.dias, vendas, p.estacoes, p.semente);
    std::printf("  respostas perdidas %d, SEFAZ parada %d vez(es), contingências reenviadas %d\n", perdidas, paradas,
        reenviadas);
    // Per road: its time; inside it the program's own work, the waits for locks other workstations held and for the
    // doubles' answers; and its ratio to its floor, the doubles' answers (what no change of the program shortens).
    std::printf("  %-34s %8s %8s %8s %8s %7s\n", "estrada", "total s", "próprio", "travas", "dublês", "x chão");
    const auto linha = [](const QString& nome, const mes::MedidaEstrada& m, double divisor = 1.0) {
        const auto s = [divisor](qint64 ms) { return double(ms) / 1000.0 / divisor; };
        const QByteArray rotulo = nome.toUtf8();
        // printf pads by bytes: the accented names are padded by their characters.
        const int largura = 34 + int(rotulo.size() - nome.size());
        std::printf("  %-*s %8.1f %8.1f %8.1f %8.1f", largura, rotulo.constData(), s(m.ms), s(m.proprioMs()),
            s(m.travaMs), s(m.parMs));
        if (m.parMs > 0)
            std::printf(" %7.1f\n", double(m.ms) / double(m.parMs));
        else
            std::printf(" %7s\n", "-");
    };
    const mes::TemposMes& t = r.tempos;
    // The sales run on the workstations at once: their road is the wall time, its parts the workstations' own
    // sums shared among them.
    mes::MedidaEstrada vendasEmissao = t.gravacaoPedidos;
    vendasEmissao += t.emissaoNFCe;
    vendasEmissao.travaMs /= p.estacoes;
    vendasEmissao.parMs /= p.estacoes;
    vendasEmissao.ms = t.vendas.ms;
    linha(QStringLiteral("instalação (dia 0)"), t.instalacao);
    linha(QStringLiteral("vendas + emissão"), vendasEmissao);
    if (vendas > 0) {
        // Each workstation's own time per order, one order after the other (milliseconds): the order save against
        // bench/pedido_bench, the emission against bench/nfce_envio_bench (sign, validate and one POST).
        std::printf("    por pedido, em cada estação (ms):  %8s %8s %8s %8s\n", "total", "próprio", "travas",
            "dublês");
        const auto porPedido = [vendas](const char* nome, const mes::MedidaEstrada& m) {
            const auto ms = [vendas](qint64 v) { return double(v) / vendas; };
            std::printf("    %-34s %8.1f %8.1f %8.1f %8.1f\n", nome, ms(m.ms), ms(m.proprioMs()), ms(m.travaMs),
                ms(m.parMs));
        };
        porPedido("gravação do pedido", t.gravacaoPedidos);
        porPedido("emissão da NFC-e", t.emissaoNFCe);
    }
    linha(QStringLiteral("reenvio da contingência"), t.reenvio);
    linha(QStringLiteral("caixa (abertura, fechamento)"), t.caixa);
    linha(QStringLiteral("compras (%1)").arg(compras), t.compras);
    linha(QStringLiteral("mesas (%1)").arg(mesas), t.mesas);
    linha(QStringLiteral("NF-e B2B (%1)").arg(notas), t.notasB2B);
    linha(QStringLiteral("O.S. com NFS-e (%1)").arg(ordens), t.servicos);
    linha(QStringLiteral("banco (%1 boletos, %2 baixados)").arg(r.banco.boletos.size()).arg(r.banco.baixadas),
        t.banco);
    linha(QStringLiteral("relatórios do mês"), t.relatorios);
    linha(QStringLiteral("SPED Fiscal"), t.sped);
    linha(QStringLiteral("XML ao contador"), t.email);
    linha(QStringLiteral("conferências"), t.conferencias);
    // The month's total: the manager's process, with the workstations' waits on top of its own.
    mes::MedidaEstrada total = t.total;
    total.travaMs += vendasEmissao.travaMs;
    total.parMs += vendasEmissao.parMs;
    linha(QStringLiteral("total"), total);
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
