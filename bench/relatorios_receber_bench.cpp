// The receivables report over a year of 50,000 receivables of 3,000 clients: the rows read for one output
// against a bare SELECT of the same statement read with QSqlQuery, then the graphic layout's pages and the
// 137-column text report with its printer bytes.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/relatorios_receber_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "RelatorioBench.h"
#include "TamanhoBench.h"
#include "reports/finance/DuplicatasReceber.h"
#include "reports/finance/DuplicatasReceberTexto.h"
#include "reports/finance/forms/LayoutsFinanceiros.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace pellurix;
using namespace pellurix::relatorios;

namespace {
const int kReceber = bench::tamanho(50000, 300);
const int kClientes = bench::tamanho(3000, 30);
const int kRodadas = bench::tamanho(3, 1);
const int kRodadasLeitura = bench::tamanho(5, 1);

// Clients in groups 1 and 2 (every tenth without a group), three orders of two salespeople and one
// without; a year of due dates, a quarter of them received.
void povoarReceber()
{
    QSqlDatabase db = banco();
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("update FUNCIONA set VENDEDOR = 'S' where CODIGO = 1"));
    q.exec(
        QStringLiteral("update or insert into FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) values (2, 'VENDEDOR DOIS', 1, "
                       "'S') matching (CODIGO)"));
    for (int g = 1; g <= 2; ++g)
        q.exec(QStringLiteral("update or insert into GR_CLI (CODIGO, NOME) values (%1, 'GRUPO %1') matching (CODIGO)")
                   .arg(g));
    for (int v = 0; v < 3; ++v)
        q.exec(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, CODIGO_VENDEDOR, REF_ORCAM_NR) values (%1, %2, "
                              "'ORC-%1')")
                   .arg(900000 + v)
                   .arg(v == 2 ? QStringLiteral("null") : QString::number(1 + v)));
    QSqlQuery c(db);
    c.prepare(
        QStringLiteral("insert into CLIENTES (CODIGO_CLIENTE, CODIGO_GRUPO, NOME, NOME_FANTASIA) values (?, ?, ?, ?)"));
    for (int i = 0; i < kClientes; ++i) {
        c.bindValue(0, 10000 + i);
        c.bindValue(1, i % 10 == 0 ? QVariant() : QVariant(1 + i % 2));
        c.bindValue(2, QStringLiteral("CLIENTE %1 COMERCIO LTDA").arg(i));
        c.bindValue(3, QStringLiteral("FANTASIA %1").arg(i));
        c.exec();
    }
    QSqlQuery r(db);
    r.prepare(QStringLiteral(
        "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, CHAVE_TABELA_VENDA, DATA_EMISSAO, "
        "DATA_VENCIMENTO, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, NOSSO_NUMERO) "
        "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int n = 0; n < kReceber; ++n) {
        const QDate vencimento = QDate(2025, 1, 1).addDays(n % 365);
        const QString valor = QStringLiteral("%1.%2").arg(10 + n % 900).arg(n % 100, 2, 10, QLatin1Char('0'));
        const bool recebida = n % 4 == 0;
        r.bindValue(0, QStringLiteral("B%1").arg(n, 7, 10, QLatin1Char('0')));
        r.bindValue(1, 2000000 + n);
        r.bindValue(2, 10000 + n % kClientes);
        r.bindValue(3, n % 5 == 0 ? QVariant() : QVariant(900000 + n % 3));
        r.bindValue(4, vencimento.addDays(-30));
        r.bindValue(5, vencimento);
        r.bindValue(6, valor);
        r.bindValue(7, recebida ? QStringLiteral("Q") : QStringLiteral("A"));
        r.bindValue(8, recebida ? QVariant(vencimento) : QVariant());
        r.bindValue(9, recebida ? QVariant(valor) : QVariant());
        r.bindValue(10, n % 7 == 0 ? QString() : QStringLiteral("NN%1").arg(n));
        r.exec();
    }
    db.commit();
}

// The processor time of the whole process (every thread of the embedded server) since `inicio`.
double msDeCpuDesde(std::clock_t inicio)
{
    return double(std::clock() - inicio) * 1000.0 / CLOCKS_PER_SEC;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    povoarReceber();
    registrarLayoutsFinanceiros();

    // A year by due date, every situation, groups 1 to 2 (the clients without a group drop out), the whole
    // salesperson range (no condition), branch 1.
    FiltroReceber filtro;
    filtro.dataInicial = QStringLiteral("01/01/25");
    filtro.dataFinal = QStringLiteral("31/12/25");
    filtro.grupoInicial = QStringLiteral("1");
    filtro.grupoFinal = QStringLiteral("2");
    filtro.filialInicial = QStringLiteral("1");
    filtro.filialFinal = QStringLiteral("1");
    const Condicao vendedores(QStringLiteral("and VENDEDOR = ?"), { QStringLiteral("S") });
    filtro.vendedorInicial = MostraCampo_Min(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), vendedores);
    filtro.vendedorFinal = MostraCampo_Max(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), vendedores);
    const std::optional<ConsultaRelatorio> consulta = Consulta_Receber(filtro, QDate(2026, 1, 10));
    if (!bench::confere(consulta.has_value(), QStringLiteral("consulta das duplicatas")))
        return bench::codigoSaida();

    // Each read once unmeasured (neither side pays for the first read of the pages), then the two in turn round
    // by round, so a burst of load on this machine falls on both.
    int linhasNua = 0;
    bench::leituraNua(*consulta, &linhasNua);
    LinhasRelatorio linhas;
    // The first read of the rows in this process: the row store's memory is fresh (a report opened once).
    const double primeira = bench::medianaMs(1, [&] { linhas = Le_Linhas(*consulta); });
    // The processor time of each is taken too: on a loaded machine it moves far less than the clock.
    std::vector<double> temposDados;
    std::vector<double> temposNua;
    std::vector<double> cpuDados;
    std::vector<double> cpuNua;
    for (int rodada = 0; rodada < kRodadasLeitura; ++rodada) {
        std::clock_t cpu = std::clock();
        temposDados.push_back(bench::medianaMs(1, [&] { linhas = Le_Linhas(*consulta); }));
        cpuDados.push_back(msDeCpuDesde(cpu));
        cpu = std::clock();
        temposNua.push_back(bench::medianaMs(1, [&] { bench::leituraNua(*consulta, &linhasNua); }));
        cpuNua.push_back(msDeCpuDesde(cpu));
    }
    const double dados = bench::mediana(temposDados);
    const double nua = bench::mediana(temposNua);
    int esperadas = 0; // the clients without a group drop out
    for (int n = 0; n < kReceber; ++n)
        esperadas += (n % kClientes) % 10 != 0 ? 1 : 0;
    bench::confere(linhas.quantidade() == esperadas && linhasNua == esperadas,
        QStringLiteral("linhas: esperadas %1, lidas %2, SELECT nu %3")
            .arg(esperadas)
            .arg(linhas.quantidade())
            .arg(linhasNua));
    Preenche_Nosso_Numero(linhas);

    DadosLayout d;
    d.linhas = &linhas;
    d.rotulos.insert(QStringLiteral("ppLabel_SubTitulo"), Subtitulo_Receber(filtro));
    qsizetype paginas = 0;
    const double layout = bench::medianaMs(kRodadas,
        [&] { paginas = Paginas_Relatorio((*Layout_Registrado(QStringLiteral("Duplicata_a_Receber")))(d)).size(); });
    bench::confere(paginas > 0, QStringLiteral("páginas do relatório gráfico"));

    CabecalhoReceberTexto cabecalho;
    cabecalho.filial = QStringLiteral("MATRIZ-001");
    cabecalho.dataInicial = filtro.dataInicial;
    cabecalho.dataFinal = filtro.dataFinal;
    cabecalho.grupoInicial = filtro.grupoInicial;
    cabecalho.grupoFinal = filtro.grupoFinal;
    qsizetype paginasTexto = 0;
    qsizetype bytes = 0;
    const double texto = bench::medianaMs(kRodadas, [&] {
        const RelatorioTexto r = Compoe_Receber_Texto(linhas, cabecalho);
        paginasTexto = r.paginas().size();
        bytes = Gera_EscP(r).size();
    });
    bench::confere(paginasTexto > 0 && bytes > 0, QStringLiteral("páginas do relatório texto"));

    QTextStream(stdout) << bench::linhaComparacao(
        "duplicatas a receber (dados)", dados, linhas.quantidade(), nua, linhasNua)
                        << QStringLiteral("layout gráfico: %1 ms (%2 páginas); texto 137 colunas + ESC/P: %3 ms (%4 "
                                          "páginas, %5 bytes)\n")
                               .arg(layout, 0, 'f', 1)
                               .arg(paginas)
                               .arg(texto, 0, 'f', 1)
                               .arg(paginasTexto)
                               .arg(bytes)
                        << QStringLiteral("tempo de processador das leituras: dados %1 ms x SELECT nu %2 ms = %3; "
                                          "primeira leitura dos dados %4 ms\n")
                               .arg(bench::mediana(cpuDados), 0, 'f', 1)
                               .arg(bench::mediana(cpuNua), 0, 'f', 1)
                               .arg(bench::mediana(cpuDados) / std::max(bench::mediana(cpuNua), 0.001), 0, 'f', 2)
                               .arg(primeira, 0, 'f', 1);
    return bench::codigoSaida();
}
