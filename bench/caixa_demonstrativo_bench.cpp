// The cash statement of a 31-day period with 20,000 sales documents (two payment lines each) and 5,000
// cash movements, summarised and detailed, against the bare SELECTs it issues (run again, every field of
// every row read). Run by hand:
//   build/bench/caixa_demonstrativo_bench
#include "BancoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "finance/cash/DemonstrativoCaixa.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kDocumentos = bench::tamanho(20000, 20);
// Must not exceed kDocumentos: the movements are numbered from kNumeros, which is asked for only
// that many numbers.
const int kMovimentos = bench::tamanho(5000, 5);
const int kRodadas = bench::tamanho(5, 1);
// The period has to cover the dates povoar() writes: MOD(I, 31) adds 0 to 30 days to 1 March, so
// they run from the 1st to the 31st.
const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 31);

// Built from kDocumentos, so it has to stay below it: constants of one file are initialised in the
// order they are written.
const QString kNumeros = bench::numerosAte(kDocumentos);
const QString kDocumentosDeS = QStringLiteral(" FROM S WHERE I <= %1").arg(kDocumentos);

void povoar()
{
    // Document 1 falls on 2 March, document 30 on the 31st and document 31 back on the 1st, so the
    // sales spread evenly over the period. The change given goes from 0 to 4.
    bench::executar(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, "
                       "TURNO, VENDA, CODIGO_CLIENTE, CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO, TROCO)")
        + kNumeros
        + QStringLiteral("SELECT I, 'PED', 'PED01-' || I, 1, DATEADD(MOD(I, 31) DAY TO DATE '2024-03-01'), '01', "
                         "'S', 1, 1, 100, MOD(I, 5)")
        + kDocumentosDeS);
    // The first of two payment lines: 60 here and 40 under plan 4 below add up to the document's
    // 100.
    bench::executar(
        QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV)")
        + kNumeros + QStringLiteral("SELECT I, 1, 1, 60, 0") + kDocumentosDeS);
    bench::executar(
        QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VR_LIQ_PECAS, VR_LIQ_SERV)")
        + kNumeros + QStringLiteral("SELECT I, 2, 4, 40, 0") + kDocumentosDeS);
    // Even movements go to account -10 and odd ones to -11. Shift 01 and LOJA are the values main
    // filters by; change them in both places or the movements drop out of the statement.
    bench::executar(QStringLiteral("INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, "
                                   "HISTORICO, VALOR, EXTRA_CAIXA)")
        + kNumeros
        + QStringLiteral("SELECT I, DATEADD(MOD(I, 31) DAY TO DATE '2024-03-01'), 1, '01', 'LOJA', "
                         "IIF(MOD(I, 2) = 0, -10, -11), 'MOVIMENTO ' || I, 10, 'N' FROM S WHERE I <= %1")
              .arg(kMovimentos));
    // Firebird does not refresh an index's selectivity as rows are inserted. Without this the
    // optimiser would choose its plans from figures taken before the load.
    bench::executar(QStringLiteral("SET STATISTICS INDEX IX_VEN_BASIC_DATA_EMISSAO"));
}

template <typename F> double medir(F&& f, int vezes)
{
    // This call is not timed. The result is the mean in milliseconds of the calls after it, so
    // vezes must be at least 1.
    f(); // prepares the statements and warms the cache
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / vezes;
}

// The statements the build issued, run again and every field of every row read, nothing else.
int bare(const QList<ConsultaEmitida>& consultas)
{
    // Adds up the rows of all the statements, so it need not equal the number of lines in the
    // report.
    int linhas = 0;
    for (const ConsultaEmitida& c : consultas) {
        QSqlQuery q = Executa_Select(c.sql, c.valores);
        // Taken once per statement, to keep the building of a record out of the loop over the
        // rows.
        const int colunas = q.record().count();
        while (q.next()) {
            ++linhas;
            for (int i = 0; i < colunas; ++i)
                (void)q.value(i);
        }
    }
    return linhas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    QTextStream saida(stdout);
    QElapsedTimer carga;
    carga.start();
    povoar();
    saida << QStringLiteral("%1 documentos e %2 movimentos gravados em %3 s\n")
                 .arg(kDocumentos)
                 .arg(kMovimentos)
                 .arg(carga.elapsed() / 1000.0, 0, 'f', 1);
    saida.flush();
    for (const bool resumido : { true, false }) {
        ParametrosDemonstrativo p;
        p.resumido = resumido;
        p.inicio = kInicio;
        p.fim = kFim;
        p.turno = QStringLiteral("01");
        p.departamento = QStringLiteral("LOJA");
        p.exibicao = ExibicaoCaixa::Caixa;
        // Filled by one untimed call that records the statements issued with their values. The
        // timed calls pass no list, so recording does not weigh on them.
        QList<ConsultaEmitida> consultas;
        (void)EmitirRelatorioCaixaToDataSet(p, &consultas);
        qsizetype linhas = 0;
        int linhasBare = 0;
        const double nosso = medir([&] { linhas = EmitirRelatorioCaixaToDataSet(p).linhas.size(); }, kRodadas);
        const double puro = medir([&] { linhasBare = bare(consultas); }, kRodadas);
        // Only emptiness is checked, since report lines and rows read are different counts. A
        // mismatch between the filters and the loaded data would show up here.
        bench::confere(linhas > 0 && linhasBare > 0, QStringLiteral("o demonstrativo tem linhas"));
        saida << bench::linhaComparacao(
            resumido ? "demonstrativo resumido, 31 dias" : "demonstrativo detalhado, 31 dias", nosso, linhas, puro,
            linhasBare);
        saida.flush();
    }
    // A failed check does not stop the loop: both forms are measured and printed, and the failure
    // surfaces in the exit code.
    return bench::codigoSaida();
}
