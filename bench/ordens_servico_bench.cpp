// A year of service orders on a Firebird server of the bench's own (20,000 orders, 120,000 product and service
// lines): the summary and the detailed rows against the bare SELECTs of the same statements read with QSqlQuery,
// then each layout's pages.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/ordens_servico_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "PovoamentoBench.h"
#include "RelatorioBench.h"
#include "TamanhoBench.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "reports/services/RelatorioOrdensServico.h"
#include "reports/services/forms/LayoutsOrdensServico.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "testsupport/EstacoesServidor.h"

#include <QTextStream>
#include <ctime>
#include <vector>

namespace pellurix::bench {
namespace {

using relatorios::LinhasRelatorio;

// Must follow the loop in povoar, which writes one product and one service on each of its three
// passes. The test multiplies it by the orders: 20,000 orders give 120,000 detailed rows.
constexpr int kLinhasPorOrdem = 6; // three products and three services

// The fixture that fills the database and builds the filter to read it back. povoar and
// filtroDoAno go together: the test expects every order and line written by the first to pass the
// second, so a new value in one may need a wider range in the other.
class OrdensServicoBench : public EstacoesServidor<BancoTeste> {
protected:
    // n orders spread over 2025, of technicians 10 and 20, clients 101 to 150 (every tenth the consumer with a
    // typed name), one in four with a discount of 10 %, one in three of 5,00.
    void povoar(int n)
    {
        iniciarServidor();
        executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (10, 'TECNICO DEZ', 1)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (20, 'TECNICO VINTE', 1)",
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_SUB_GRUPO) values ('P1', 'PECA UM', 1)",
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_SUB_GRUPO) values ('P2', 'PECA DOIS', 1)",
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_SUB_GRUPO) values ('P3', 'PECA TRES', 1)",
            "insert into SERVICOS (CODIGO, DESCRICAO, CODIGO_GRUPO, VALOR, CODIGO_TRIBUTO, ALIQ_ISSQN) values (3, "
            "'REVISAO', 1, 0, '01', 0)" });
        const QString numeros = numerosAte(n);
        executar(QStringLiteral("insert into CLIENTES (CODIGO_CLIENTE, NOME) ") + numerosAte(50)
            + QStringLiteral("select 100 + I, 'CLIENTE ' || I from S where I <= 50"));
        // Every column comes from I, so the data is the same on each run. Order 12 gets key
        // 100012, client 113, technician 10, date 2025-01-13, status F, and both discounts. mod(I,
        // 365) stays within 0 to 364, so no date leaves 2025: order 364 falls on 31 December and
        // order 365 is back on 1 January.
        executar(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, "
                                "CODIGO_CLIENTE, CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, LOCAL_OS, ANDA_OS, VENDA, "
                                "VR_TOTAL_LIQUIDO, DESCONTO_PERCENT, DESCONTO_VALOR, MAO_OBRA, TECNICOS) ")
            + numeros
            + QStringLiteral("select 100000 + I, 'OS', 'OS01-' || I, 1, iif(mod(I, 10) = 0, 1, 101 + mod(I, 50)), "
                             "iif(mod(I, 2) = 0, 10, 20), dateadd(mod(I, 365) day to date '2025-01-01'), "
                             "iif(mod(I, 3) = 0, 'F', 'A'), 'I', 1, 'S', 150, iif(mod(I, 4) = 0, 10, 0), "
                             "iif(mod(I, 3) = 0, 5, 0), 0, '010;020' from S where I <= %1")
                  .arg(n));
        // The typed name goes to the same multiples of 10 that received client 1 above; the two
        // conditions must change together.
        executar(QStringLiteral("insert into VEN_ORCA (CHAVE_TABELA, OBSERV1, CLIENTE) ") + numeros
            + QStringLiteral("select 100000 + I, 'OBSERVACAO ' || I, iif(mod(I, 10) = 0, 'CONSUMIDOR DIGITADO', null) "
                             "from S where I <= %1")
                  .arg(n));
        // Products take ORDEM_ITEM 1, 3 and 5 and services 2, 4 and 6, so the two kinds alternate
        // within an order without sharing a position. For linha 2 the product is P2, quantity 2,
        // worth 20.35 and 18.35 after discount, at position 3; the service costs 26.66, at
        // position 4.
        for (int linha = 1; linha <= 3; ++linha) {
            executar(QStringLiteral("insert into VEN_ITENS (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_PRODUTO, QTDE, "
                                    "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, LUCRO) ")
                + numeros
                + QStringLiteral("select 100000 + I, %1, %2, 'P%1', %1, 10 * %1 + 0.35, 9 * %1 + 0.35, 2 "
                                 "from S where I <= %3")
                      .arg(linha)
                      .arg(2 * linha - 1)
                      .arg(n));
            executar(QStringLiteral("insert into VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, "
                                    "CODIGO_SERVICO, DESCRICAO, QTDE, VALOR_UNITARIO, TECNICO) ")
                + numeros
                + QStringLiteral("select 100000 + I, %1, %2, 'S', %1, 'SERVICO %1', 1, 13.33 * %1, "
                                 "iif(mod(I, 2) = 0, 10, 20) from S where I <= %3")
                      .arg(linha)
                      .arg(2 * linha)
                      .arg(n));
        }
        // Firebird does not refresh an index's selectivity as rows are inserted. Without this the
        // optimizer would plan the date filter on figures from before the load.
        executar(QStringLiteral("set statistics index IX_VEN_BASIC_DATA_EMISSAO"));
    }

    // Wide enough for all that povoar writes: clients 1 and 101 to 150, technicians 10 and 20,
    // progress 1, branch 1. A range that dropped any order would fail the row count in the test.
    static relatorios::FiltroOS filtroDoAno()
    {
        relatorios::FiltroOS f;
        f.dataInicial = QDate(2025, 1, 1);
        f.dataFinal = QDate(2025, 12, 31);
        f.clientes = { 1, 999 };
        f.tecnicos = { 1, 99 };
        f.andamentos = { 1, 1 };
        f.filiais = relatorios::FaixaCodigos { 1, 1 };
        f.gruposServico = relatorios::FaixaCodigos { 1, 1 };
        f.subGruposProduto = relatorios::FaixaCodigos { 1, 1 };
        return f;
    }
};

// On POSIX systems std::clock counts this process's processor time, so waiting for a separate
// server process is left out, unlike in the wall times.
double msDeCpuDesdeOS(std::clock_t inicio)
{
    return double(std::clock() - inicio) * 1000.0 / CLOCKS_PER_SEC;
}

// One report to measure. construtor must name the statements that le runs, or the bare side would
// time other SELECTs.
struct SaidaOS {
    const char* nome;
    relatorios::ConstrutorOS construtor;
    LinhasRelatorio (*le)(const relatorios::FiltroOS&, int);
    const char* layout;
    int linhasEsperadas; // per order
};

TEST_F(OrdensServicoBench, AnoDeOrdensContraOsSelectsNus)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const int n = tamanho(20000, 40);
    const int rodadas = tamanho(5, 1);
    povoar(n);
    sessao().sPastaSistema = pasta() + QLatin1Char('/');
    // The layout lookup further down is dereferenced without a test, so both names in saidas must
    // be registered by then.
    relatorios::registrarLayoutsOrdensServico();
    const relatorios::FiltroOS f = filtroDoAno();
    const SaidaOS saidas[] = {
        { "resumo", relatorios::ConstrutorOS::Resumo, &relatorios::Resumo_OS, "OS_Resumido", 1 },
        { "detalhado", relatorios::ConstrutorOS::Outros, &relatorios::Detalhe_OS, "OS_Detalhada", kLinhasPorOrdem },
    };
    QTextStream saida(stdout);
    for (const SaidaOS& s : saidas) {
        const QList<relatorios::ConsultaRelatorio> consultas = relatorios::Consultas_OS(f, s.construtor);
        int linhasNuas = 0;
        // Its time is discarded: with the first s.le below, it lets both sides run once before any
        // round is timed.
        leiturasNuas(consultas, &linhasNuas);
        // Mode 2, whose apportioning does the most work; the two sides in turn round by round, so a burst of
        // load on this machine falls on both.
        LinhasRelatorio linhas = s.le(f, 2);
        std::vector<double> dados, nuas, cpuDados, cpuNuas;
        for (int r = 0; r < rodadas; ++r) {
            std::clock_t cpu = std::clock();
            // One run per round; the median is taken over the rounds at the end. linhas keeps the
            // last round's rows for the count and the layout.
            dados.push_back(medianaMs(1, [&] { linhas = s.le(f, 2); }));
            cpuDados.push_back(msDeCpuDesdeOS(cpu));
            cpu = std::clock();
            // Divided by 1e6 to be in milliseconds like dados.
            nuas.push_back(leiturasNuas(consultas, &linhasNuas) / 1e6);
            cpuNuas.push_back(msDeCpuDesdeOS(cpu));
        }
        confere(linhas.quantidade() == n * s.linhasEsperadas,
            QStringLiteral("%1: %2 linhas, esperadas %3")
                .arg(QString::fromUtf8(s.nome))
                .arg(linhas.quantidade())
                .arg(n * s.linhasEsperadas));
        relatorios::DadosLayout d;
        // Only a pointer is stored, so linhas must stay alive and unchanged while the pages are
        // made.
        d.linhas = &linhas;
        qsizetype paginas = 0;
        // The rows are already read, so this times only building the layout and its pages.
        const double layout = medianaMs(tamanho(3, 1), [&] {
            paginas = Paginas_Relatorio((*relatorios::Layout_Registrado(QString::fromLatin1(s.layout)))(d)).size();
        });
        confere(paginas > 0, QStringLiteral("páginas de ") + QString::fromLatin1(s.layout));
        // The floor of 0.001 ms keeps the ratio finite when a short run's processor time rounds to
        // zero.
        saida << linhaComparacao(s.nome, mediana(dados), linhas.quantidade(), mediana(nuas), linhasNuas)
              << QStringLiteral("  processador: dados %1 ms x SELECTs nus %2 ms = %3; layout %4 ms (%5 páginas)\n")
                     .arg(mediana(cpuDados), 0, 'f', 1)
                     .arg(mediana(cpuNuas), 0, 'f', 1)
                     .arg(mediana(cpuDados) / std::max(mediana(cpuNuas), 0.001), 0, 'f', 2)
                     .arg(layout, 0, 'f', 1)
                     .arg(paginas);
        saida.flush();
    }
    // Failed checks from confere surface here, after the figures of both reports have been
    // printed.
    EXPECT_EQ(codigoSaida(), 0);
}

} // namespace
} // namespace pellurix::bench
