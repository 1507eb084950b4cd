// The running balances of a bank account of 100,000 movements: its reprocessing against one bare server-side
// cumulative-sum update of the same rows (every balance wrong before each run), and the save of one movement
// at the end of the ledger and at its start. Run by hand:
//   build/bench/caixa_saldo_bancario_bench
#include "BancoBench.h"
#include "PovoamentoBench.h"
#include "TamanhoBench.h"
#include "finance/cash/MovimentoBancario.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/SaldoBancario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kMovimentos = bench::tamanho(100000, 30);
const int kRodadas = bench::tamanho(3, 1);

void povoar()
{
    // 1 to 100,000 as a derived table; dates spread over ten years out of key order. Each row is stored with
    // a balance of its size, as a saved movement is: rows stored with a zero balance grow at their first
    // rewrite and split over pages, which made the next full rewrite several times slower (10 to 32 s for
    // the save at the start of the ledger) than anything a real ledger goes through.
    bench::executar(QStringLiteral("INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DATA_CAIXA, "
                                   "NUMERO_DOC, HISTORICO, DEBITO_CREDITO, VALOR, SALDO, SITUACAO, TIPO_LANCAMENTO, "
                                   "CONTA_PLANO)")
        + bench::numerosAte(kMovimentos)
        + QStringLiteral(
            "SELECT I, '1', 1, DATEADD(MOD(I * 7919, 3650) DAY TO DATE '2015-01-01'), DATE '2024-03-01', I, 'BENCH', "
            "IIF(MOD(I, 3) = 0, 'D', 'C'), MOD(I, 997) + 0.25, MOD(I * 7919, 99991) * 37 + 0.37, 'AB', 'OU', 1 "
            "FROM S WHERE I <= %1")
              .arg(kMovimentos));
    bench::executar(QStringLiteral("SET STATISTICS INDEX IX_MOV_BANC_CONTA_DATA"));
}

// Old record versions are collected by the next reader: read them all before a measure starts.
void coletar()
{
    (void)Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC WHERE SALDO <> -1"));
}

void estragarSaldos()
{
    bench::executar(QStringLiteral("UPDATE MOV_BANC SET SALDO = 0"));
    coletar();
}

const QString kBare = QStringLiteral(
    "MERGE INTO MOV_BANC M USING (SELECT CHAVE_MOV_BANC AS CHAVE, SUM(CASE WHEN DEBITO_CREDITO = 'C' THEN VALOR ELSE "
    "-VALOR END) OVER (ORDER BY DATA_LCTO, CHAVE_MOV_BANC) AS NOVO FROM MOV_BANC WHERE NUMERO_CONTA = '1') X ON "
    "M.CHAVE_MOV_BANC = X.CHAVE WHEN MATCHED THEN UPDATE SET M.SALDO = X.NOVO");

template <typename F> double medir(F&& f, int vezes)
{
    double total = 0;
    for (int i = 0; i < vezes; ++i) {
        estragarSaldos();
        QElapsedTimer t;
        t.start();
        f();
        total += double(t.nsecsElapsed()) / 1e6;
    }
    return total / vezes;
}

double gravar(const QDate& data)
{
    MovimentoBancario m;
    m.filial = QStringLiteral("1");
    m.conta = QStringLiteral("1");
    m.documento = QStringLiteral("X");
    m.valor = QStringLiteral("10,00");
    m.dataLancamento = data.toString(QStringLiteral("dd/MM/yyyy"));
    m.dataCaixa = m.dataLancamento;
    m.tipo = QStringLiteral("OU");
    m.debitoCredito = QStringLiteral("C");
    m.contaPlano = QStringLiteral("1");
    m.historico = QStringLiteral("BENCH");
    QElapsedTimer t;
    t.start();
    Grava_Movimento_Bancario(m);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N"));
    QTextStream saida(stdout);
    QElapsedTimer carga;
    carga.start();
    povoar();
    saida
        << QStringLiteral("%1 movimentos gravados em %2 s\n").arg(kMovimentos).arg(carga.elapsed() / 1000.0, 0, 'f', 1);
    // The saves first: every full update below leaves one more version of each row behind.
    Reprocessa_Movimento_Bancario(QStringLiteral("1"), false);
    coletar();
    saida << QStringLiteral("gravação no fim do extrato: %1 ms\n").arg(gravar(QDate(2030, 1, 1)), 0, 'f', 2);
    coletar();
    saida << QStringLiteral("gravação no início do extrato (todos os saldos mudam): %1 ms\n")
                 .arg(gravar(QDate(2014, 1, 1)), 0, 'f', 2);
    coletar();
    saida.flush();
    // Both leave the same balances behind.
    const auto saldos = [] {
        return Consulta_Valor_SQL(QStringLiteral("SELECT LIST(SALDO, ';') FROM (SELECT SALDO FROM MOV_BANC WHERE "
                                                 "NUMERO_CONTA = '1' ORDER BY CHAVE_MOV_BANC)"))
            .toString();
    };
    const double nosso = medir([] { Reprocessa_Movimento_Bancario(QStringLiteral("1"), false); }, kRodadas);
    const QString saldosNossos = saldos();
    const double puro = medir([] { bench::executar(kBare); }, kRodadas);
    bench::confere(saldosNossos == saldos(), QStringLiteral("saldos do reprocessamento = soma acumulada"));
    saida << bench::linhaComparacao("reprocessamento da conta", nosso, kMovimentos + 2, puro, kMovimentos + 2);
    saida.flush();
    return bench::codigoSaida();
}
