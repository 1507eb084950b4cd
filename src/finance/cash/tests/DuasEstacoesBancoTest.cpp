/*
 * Checks the running balances of a bank account while two separate processes book on it through a
 * Firebird server. The visible test seeds the account, starts the stations, releases them together
 * and then inspects MOV_BANC. The DISABLED_ test is the body of each station and skips itself when
 * it was not started as one.
 */
#include "finance/cash/tests/BancoTeste.h"
#include "finance/cash/tests/EstacoesServidor.h"

#include <QFile>
#include <QThread>

namespace pellurix {
namespace {

constexpr int kMovimentosPorEstacao = 100;

class BancoServidor : public teste::EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (HasFatalFailure())
            return;
        configurar("Geral-Data_Caixa", "N");
    }
};

// Two workstations book 100 movements each on one account, many of them back-dated: every balance of the
// ledger stays its cumulative sum.
TEST_F(BancoServidor, DuasEstacoesLancandoNaMesmaContaMantemOsSaldos)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
        "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)" });
    configurar("Geral-Data_Caixa", "N");
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(estacao(QStringLiteral("DISABLED_EstacaoLanca"),
            pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Both stations must be connected before the release; otherwise one could finish its bookings
    // before the other began, and nothing would compete.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QString::number(2 * kMovimentosPorEstacao));
    // Recomputes each balance in date order, with the key breaking ties: a credit of 10 followed
    // by a debit of 4 must show 10 and then 6. IS DISTINCT FROM also counts a NULL balance as
    // wrong.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(CASE WHEN DEBITO_CREDITO = 'C' THEN "
                                   "VALOR ELSE -VALOR END) OVER (ORDER BY DATA_LCTO, CHAVE_MOV_BANC) AS S FROM "
                                   "MOV_BANC WHERE NUMERO_CONTA = '100') WHERE SALDO IS DISTINCT FROM S")),
        QStringLiteral("0"));
}

TEST_F(BancoServidor, DISABLED_EstacaoLanca)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    // Both stations run the same sequence, so their dates collide as well. The day offsets begin
    // 0, 53, 16: 1 January, 23 February, then back to 17 January.
    for (int i = 0; i < kMovimentosPorEstacao; ++i) {
        MovimentoBancario m;
        m.filial = QStringLiteral("1");
        m.conta = QStringLiteral("100");
        m.documento = QString::number(i);
        // The cents run from 10 to 99, so there are always two digits: i = 0 gives 1,10 and i = 14
        // gives 19,24.
        m.valor = QString::number(1 + (i * 37) % 500) + QStringLiteral(",") + QString::number(10 + i % 90);
        // Dates go back and forth so that most rows land before others already booked.
        m.dataLancamento = QDate(2024, 1, 1).addDays((i * 53) % 90).toString(QStringLiteral("dd/MM/yyyy"));
        m.dataCaixa = m.dataLancamento;
        m.tipo = QStringLiteral("OU");
        m.debitoCredito = i % 3 == 0 ? QStringLiteral("D") : QStringLiteral("C");
        m.contaPlano = QStringLiteral("1");
        m.historico = QStringLiteral("CONCORRENCIA");
        ASSERT_TRUE(Grava_Movimento_Bancario(m).chave) << "movement " << i;
    }
}

} // namespace
} // namespace pellurix
