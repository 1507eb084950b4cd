/*
 * Races workstations, run as separate processes on a Firebird server, over the opening, supplying
 * and closing of the same register days. Each visible test starts the server, launches DISABLED_
 * tests as station bodies, holds them until they are connected and releases them. It then judges
 * the result from AB_CAIX and CAIXA, and in the opening race also from what the stations wrote to
 * their files. Parent and stations agree on the days because both derive them from a round number.
 * One test kills its station midway to see whether a day is left half closed.
 */
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/cash/tests/EstacoesServidor.h"
#include "shared/caixa/AberturaCaixa.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <sys/types.h>

namespace pellurix {
namespace {

constexpr int kDias = 50;
// Round 0 is this day, and round 49, the last of kDias, is 19 February 2024.
const QDate kPrimeiroDia(2024, 1, 1);

class CaixaServidor : public teste::EstacoesServidor {
protected:
    // The stations of the case, station i writing "estacao<i>.txt" and told its number i, started at once and
    // waited for.
    void rodarEstacoes(const QString& caso, int quantas)
    {
        // The ASSERTs below only leave this helper, so callers must check HasFatalFailure before
        // they read any results.
        const QString largada = pasta(QStringLiteral("largada"));
        std::vector<std::unique_ptr<QProcess>> estacoes;
        for (int i = 0; i < quantas; ++i) {
            estacoes.push_back(estacao(caso, pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, i));
            ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
        }
        ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
        largar(largada);
        for (auto& e : estacoes) {
            ASSERT_TRUE(e->waitForFinished(240000)) << "a workstation did not finish";
            EXPECT_EQ(e->exitCode(), 0);
        }
    }
    // Days whose closing is whole: closed with one -16 row, or open without any.
    QString diasPartidos()
    {
        // Counts the days that break this rule, so "0" is the good result: an F day with no -16
        // row or with two is counted, and so is an A day that has one.
        return valor(QStringLiteral(
            "SELECT COUNT(*) FROM AB_CAIX A WHERE (A.SITUACAO = 'F' AND (SELECT COUNT(*) FROM CAIXA C WHERE C.DATA = "
            "A.DATA AND C.NUMERO_CONTA = -16) <> 1) OR (A.SITUACAO = 'A' AND EXISTS (SELECT 1 FROM CAIXA C WHERE "
            "C.DATA = A.DATA AND C.NUMERO_CONTA = -16))"));
    }
};

DiaDeCaixa diaDaRodada(int rodada)
{
    return { kPrimeiroDia.addDays(rodada), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
}

TEST_F(CaixaServidor, DuasEstacoesAbremEFechamOMesmoDiaUmaVez)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    rodarEstacoes(QStringLiteral("DISABLED_EstacaoAbreEFecha"), 2);
    ASSERT_FALSE(HasFatalFailure());
    int abriram = 0, fecharam = 0, recusados = 0;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(saida.readAll());
        // Each station reports on every day, so two stations over 50 days should give 50 "abriu",
        // 50 "fechou" and 50 "ja-fechado". An "outro" is not counted itself, but it leaves one of
        // the closing totals short.
        abriram += static_cast<int>(texto.count(QStringLiteral("abriu")));
        fecharam += static_cast<int>(texto.count(QStringLiteral("fechou")));
        recusados += static_cast<int>(texto.count(QStringLiteral("ja-fechado")));
    }
    EXPECT_EQ(abriram, kDias) << "each day opened by one workstation";
    EXPECT_EQ(fecharam, kDias) << "each day closed by one workstation";
    EXPECT_EQ(recusados, kDias) << "the other one told it was closed";
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX")), QString::number(kDias)) << "one row per day";
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE SITUACAO = 'F'")), QString::number(kDias));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = -16")), QString::number(kDias));
    // A single -17 row per day shows that the station that lost the opening did not add a second
    // one.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE NUMERO_CONTA = -17")), QString::number(kDias));
    EXPECT_EQ(diasPartidos(), QStringLiteral("0"));
}

TEST_F(CaixaServidor, DISABLED_EstacaoAbreEFecha)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    QFile saida(qEnvironmentVariable(teste::kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    for (int rodada = 0; rodada < kDias; ++rodada) {
        const DiaDeCaixa dia = diaDaRodada(rodada);
        mensagens().responder(RespOK);
        // Failing to open is normal for the station that comes second, so it is not asserted; the
        // parent checks the totals.
        if (Abre_Caixa(dia.turno, dia.departamento, dia.data.toString(QStringLiteral("dd/MM/yyyy")), {}))
            saida.write(QByteArray::number(rodada) + " abriu\n");
        // Booked by both stations, whichever opened the day. The parent counts the -16 and -17
        // rows of this race and does not compare amounts.
        movimentoEm(Proxima_Chave_Caixa(), dia.data, -10, "10.00", "SUPRIMENTO");
        switch (Grava_Fechamento_Caixa(dia)) {
        case ResultadoFechamento::Fechado:
            saida.write(QByteArray::number(rodada) + " fechou\n");
            break;
        case ResultadoFechamento::JaFechado:
            saida.write(QByteArray::number(rodada) + " ja-fechado\n");
            break;
        default:
            saida.write(QByteArray::number(rodada) + " outro\n");
        }
        // Flushed each round so that the lines already written outlive a killed process.
        saida.flush();
    }
}

TEST_F(CaixaServidor, EstacaoDerrubadaNoFechamentoNaoDeixaDiaPartido)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    const QString largada = pasta(QStringLiteral("largada"));
    auto e = estacao(QStringLiteral("DISABLED_EstacaoAbreEFecha"), pasta(QStringLiteral("derrubada.txt")), largada);
    ASSERT_TRUE(e->waitForStarted(10000));
    ASSERT_TRUE(esperarProntas(largada, 1)) << "the workstations did not connect";
    largar(largada);
    // Killed in the middle of its rounds, whatever statement it was running.
    QElapsedTimer espera;
    espera.start();
    // Waits for five closed days, or at most a minute, so that the kill lands while most of the 50
    // rounds are still ahead.
    while (valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE SITUACAO = 'F'")).toInt() < 5
        && espera.elapsed() < 60000)
        QThread::msleep(20);
    ::kill(static_cast<pid_t>(e->processId()), SIGKILL);
    e->waitForFinished(10000);
    // Leaves the server time to notice the lost connection and roll back the unfinished
    // transaction before the rows are read.
    QThread::msleep(500);
    // Without this, a station killed before doing any work would pass, as an empty table has no
    // split days.
    EXPECT_GE(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX")).toInt(), 5);
    EXPECT_EQ(diasPartidos(), QStringLiteral("0"));
}

constexpr int kDiasDisputados = 12;
// The closing station waits for a third of these, 5 of the 15, which leaves up to 10 to compete
// with the closing.
constexpr int kSuprimentosPorDia = 15;

// One station books supplies into each day while the other closes it in the middle: a supply is counted by
// the closing or refused, never left in a closed day, so every closed day's statement balances to 0,00.
TEST_F(CaixaServidor, SuprimentoEFechamentoDoMesmoDiaSeEnfileiram)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    configurar("Geral-Data_Caixa", "S");
    // Every day open at once, as the fixture of the race: the register screen opens a day only once the one before
    // is closed.
    for (int rodada = 0; rodada < kDiasDisputados; ++rodada) {
        const DiaDeCaixa dia = diaDaRodada(rodada);
        // Inserted directly because Abre_Caixa is not meant to have several days open together.
        ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, "
                                                         "SITUACAO) VALUES (1, '%1', '%2', '%3', 'A')")
                                              .arg(dia.data.toString(Qt::ISODate), dia.turno, dia.departamento),
            QStringLiteral("teste")));
    }
    rodarEstacoes(QStringLiteral("DISABLED_EstacaoSupreOuFecha"), 2); // station 1 closes
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE SITUACAO = 'F'")), QString::number(kDiasDisputados));
    // Entries are the carry and the supplies; the closing's row is the day's one exit.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT DATA, SUM(CASE WHEN NUMERO_CONTA = -16 THEN -VALOR "
                                   "ELSE VALOR END) AS SALDO FROM CAIXA GROUP BY DATA) WHERE SALDO <> 0")),
        QStringLiteral("0"));
    EXPECT_EQ(diasPartidos(), QStringLiteral("0"));
}

TEST_F(CaixaServidor, DISABLED_EstacaoSupreOuFecha)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    // How many supplies are refused depends on the race, so one standing answer is used instead of
    // a queue of fixed length.
    trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespNao));
    // The station number set by rodarEstacoes arrives in this variable: station 1 closes and
    // station 0 supplies.
    const bool fecha = qEnvironmentVariableIntValue(teste::kQuantos) == 1;
    for (int rodada = 0; rodada < kDiasDisputados; ++rodada) {
        const DiaDeCaixa dia = diaDaRodada(rodada);
        if (fecha) {
            // Closed in the middle of the other station's supplies.
            QElapsedTimer espera;
            espera.start();
            // Polls every 2 ms so that the closing follows soon after the fifth supply; the time
            // limit keeps a stalled supplier from hanging this station.
            while (
                valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA = ? AND NUMERO_CONTA = -10"), { dia.data })
                        .toInt()
                    < kSuprimentosPorDia / 3
                && espera.elapsed() < 60000)
                QThread::msleep(2);
            // Only this station closes, so JaFechado would be as wrong here as a failure.
            EXPECT_EQ(Grava_Fechamento_Caixa(dia), ResultadoFechamento::Fechado);
            continue;
        }
        for (int i = 0; i < kSuprimentosPorDia; ++i) {
            // The result is ignored because both outcomes are valid: a supply booked before the
            // closing is counted by it, and one that comes later is refused and not retried.
            Grava_Lancamento_Caixa(dia, lancamento("1,00"));
        }
    }
    // Only refusals about a closed day are acceptable. Any other message fails this process, which
    // the parent sees in its exit code.
    for (const auto& m : mensagens().registros())
        EXPECT_TRUE(m.texto.contains(QStringLiteral("não está mais aberto"))
            || m.texto.contains(QStringLiteral("já foi fechado")))
            << m.texto.toStdString();
    mensagens().limpar();
}

} // namespace
} // namespace pellurix
