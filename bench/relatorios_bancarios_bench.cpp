// The bank movement of one account over a year (30,000 movements) and the pre-dated cheque ledger over a year
// (20,000 cheques), from the filters to the laid-out pages. The movement's rows are measured against a bare
// SELECT of the same statement; the ledger's (a line per day) against a bare SELECT of the cheques it sums, from
// 1991 to the end of the year. Target: data <= 1.3 x bare.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/relatorios_bancarios_bench
#include "BancoBench.h"
#include "RelatorioBench.h"
#include "reports/bank/ConsultasBancarias.h"
#include "reports/bank/FichaRazao.h"
#include "reports/bank/forms/LayoutsBancarios.h"
#include "reports/bank/forms/tests/MovimentoAnual.h"
#include "reports/frame/forms/ModeloListagem.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace pellurix;
using namespace pellurix::relatorios;
namespace anual = pellurix::relatorios::teste;

namespace {
// Seeds a year of bank movements and cheques, then times two bank reports built from them. Each
// report hands medeRelatorio a lambda that reads the rows and returns the labels, next to the bare
// query that serves as its yardstick. The seeding step returns the figures it expects, and each
// report is checked against them after it is timed. The layouts must be registered before either
// report runs, because they are asked for by name.
const int kRodadas = bench::tamanho(5, 1);

anual::TamanhoMovimentoAnual tamanhoDoAno()
{
    anual::TamanhoMovimentoAnual t;
    // Only the first account is reported. The other two add 6,000 movements at full size, which
    // the account filter has to leave out.
    t.movimentosPorConta = { bench::tamanho(30000, 60), bench::tamanho(3000, 10), bench::tamanho(3000, 10) };
    t.cheques = bench::tamanho(20000, 40);
    t.devolvidos = bench::tamanho(400, 8);
    return t;
}

void meta(const char* nome, const bench::TemposRelatorio& t)
{
    bench::contaRelatorio(nome, t);
    // Missing the target only prints a line and records no failed check. Multiplying instead of
    // dividing also copes with a bare time of zero. With a bare time of 100, a data time of 131 is
    // reported and 130 is not.
    if (!bench::execucaoMinima() && double(t.dados) > 1.3 * double(t.nu))
        QTextStream(stdout) << QString::fromUtf8(nome) << QStringLiteral(": acima da meta de 1,3 x SELECT nu\n");
}

void movimentoBancario(const anual::ContaDoAno& conta, const QString& pdf)
{
    const ConsultaRelatorio consulta = Consulta_Mov_Banc(anual::Periodo_Do_Ano(), conta.numero);
    const bench::TemposRelatorio t = bench::medeRelatorio(
        [&](LinhasRelatorio& linhas) {
            linhas = Le_Linhas(consulta);
            DadosLayout dados;
            // The bank code comes from row 0, so the rows must be read before the subtitle is
            // built.
            dados.rotulos.insert(QStringLiteral("ppLabel_SubTitulo"),
                Subtitulo_Mov_Banc(QStringLiteral("01/01/25"), QStringLiteral("31/12/25"),
                    linhas.texto(0, QStringLiteral("CODIGO_BANCO")), conta.numero));
            return dados;
        },
        consulta, QStringLiteral("Movimento_Bancario"), pdf, kRodadas);
    meta("movimento bancário", t);
    bench::confere(t.linhas == conta.movimentos && t.linhasNu == conta.movimentos,
        QStringLiteral("movimento bancário: linhas"));
}

void fichaRazao(const FichaRazao& esperada, const QString& pdf)
{
    const Periodo ano = anual::Periodo_Do_Ano();
    // The period is bound twice, once for each date column. A cheque whose entry and BAIXA dates
    // both fall inside it still comes back once, because the two conditions are joined by OR.
    const ConsultaRelatorio cheques { QStringLiteral("select DATA_ENTRADA, BAIXA, VALOR_CHEQ from CHEQ_PRE "
                                                     "where DATA_ENTRADA between ? and ? or BAIXA between ? and ?"),
        { QDate(1991, 1, 1), ano.final, QDate(1991, 1, 1), ano.final } };
    // Declared outside the lambda because the balances are checked after the timing ends; it then
    // holds the ledger of the last run.
    FichaRazao lida;
    const bench::TemposRelatorio t = bench::medeRelatorio(
        [&](LinhasRelatorio& linhas) {
            lida = Monta_Ficha_Razao(TipoFichaRazao::PreDatados, ano);
            linhas = Linhas_Ficha_Razao(lida);
            DadosLayout dados;
            dados.rotulos.insert(QStringLiteral("C_Periodo"), QStringLiteral("Período de 01/01/2025 à 31/12/2025"));
            dados.rotulos.insert(
                QStringLiteral("C_SaldoAnterior"), QStringLiteral("Saldo Anterior : ") + Formata_Dinheiro(lida.saldoAnterior));
            dados.rotulos.insert(
                QStringLiteral("C_SaldoAte"), QStringLiteral("Saldo até 31/12/2025 : ") + Formata_Dinheiro(lida.saldoAte()));
            return dados;
        },
        cheques, QStringLiteral("Ficha_Razao_de_cheques_PreDatados"), pdf, kRodadas);
    meta("ficha razão de pré-datados", t);
    // Row counts cannot be compared here, since the ledger has a line per day and the bare query a
    // row per cheque. The opening balance, closing balance and number of days are compared with
    // the seeded ledger instead.
    bench::confere(lida.saldoAnterior == esperada.saldoAnterior && lida.saldoAte() == esperada.saldoAte()
            && lida.dias.size() == esperada.dias.size(),
        QStringLiteral("ficha razão: saldos"));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    const anual::MovimentoAnual ano = anual::Povoa_Movimento_Anual(tamanhoDoAno());
    registrarLayoutsBancarios();
    QTemporaryDir pasta;
    movimentoBancario(ano.contas.first(), pasta.filePath(QStringLiteral("movimento.pdf")));
    fichaRazao(ano.preDatados, pasta.filePath(QStringLiteral("ficha.pdf")));
    return bench::codigoSaida();
}
