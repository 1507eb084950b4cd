/*
 * Checks the bank movement query: listing a period, totalling marked rows, settling them and
 * undoing a settlement. One test carries three entries of account 100 through these steps, so each
 * step depends on the statuses left by the one before.
 */
#include "finance/cash/ConsultaMovimentoBancario.h"
#include "finance/cash/tests/BancoTeste.h"

namespace pellurix {
namespace {

class ConsultaMovimentoBancarioTest : public teste::BancoBase {
protected:
    // Returns the new entry's key, or 0 when the save gave none.
    qint64 lancar(const char* dc, const char* v, int d)
    {
        return Grava_Movimento_Bancario(movimento("100", dc, v, dia(d))).chave.value_or(0);
    }
};

TEST_F(ConsultaMovimentoBancarioTest, SaldoMarcadoEBaixaDosMarcados)
{
    const qint64 credito = lancar("C", "100,00", 1);
    const qint64 debito = lancar("D", "30,00", 2);
    const qint64 terceiro = lancar("D", "5,00", 3);
    QList<LinhaMovimentoBancario> linhas = Movimentos_Periodo(QStringLiteral("100"), dia(1), dia(31));
    ASSERT_EQ(linhas.size(), 3);
    Decimal total;
    // Marking adds a credit and subtracts a debit: 0 + 100 - 30 = 70. Unmarking the credit takes
    // it back out: 70 - 100 = -30.
    total = Total_Marcado(total, linhas[0], true);
    total = Total_Marcado(total, linhas[1], true);
    EXPECT_EQ(total.toString(2), QStringLiteral("70.00"));
    EXPECT_EQ(Total_Marcado(total, linhas[0], false).toString(2), QStringLiteral("-30.00"));
    // "todas" in place of an account lists every account, and equal start and end dates still
    // include that day.
    EXPECT_EQ(Movimentos_Periodo(QStringLiteral("todas"), dia(2), dia(2)).size(), 1);

    // Nothing marked: the current row alone; the account is reprocessed after (its question).
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_TRUE(Baixa_Movimentos_Marcados({}, terceiro, QStringLiteral("100")));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(SITUACAO, ',') FROM (SELECT SITUACAO FROM MOV_BANC ORDER BY "
                                   "CHAVE_MOV_BANC)")),
        QStringLiteral("AB,AB,OK"));
    // The first marked row was settled meanwhile: the whole settlement is refused.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Baixa_Movimentos_Marcados({ terceiro, credito }, credito, QStringLiteral("Todas")));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O documento já foi baixado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC WHERE SITUACAO = 'OK'")), QStringLiteral("1"));
    // So is one whose later marked row was settled meanwhile: no row settled twice, the first not settled alone.
    mensagens().responder({ RespSim, RespOK });
    // The open row comes first this time. Settling row by row without undoing would leave the
    // count at 2.
    EXPECT_FALSE(Baixa_Movimentos_Marcados({ credito, terceiro }, credito, QStringLiteral("Todas")));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O documento já foi baixado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC WHERE SITUACAO = 'OK'")), QStringLiteral("1"));
    // With "Todas" nothing is reprocessed (no question).
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Baixa_Movimentos_Marcados({ credito, debito }, credito, QStringLiteral("Todas")));
    // Read again because the earlier list still holds the statuses from before the settlement.
    linhas = Movimentos_Periodo(QStringLiteral("100"), dia(1), dia(31));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Pode_Marcar_Movimento(linhas[0]));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Cancela_Baixa_Movimento(credito, QStringLiteral("Todas")));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { credito }),
        QStringLiteral("AB"));
    // Placed last so that it covers the settlements and the cancellation as well as the entries.
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
