#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/consultation/TrocaFormasPagamento.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

using teste::valorSql;

constexpr int kPlanoDinheiro = 1;

// A concluded sale's payment rows changed while its coupon is issued: the money it was sold with, in the receivables
// and in the register, changes with them. The register is checked and today's shift 01 of the shop floor open; the
// sample sale is four notebooks (100,00).
class TrocaFormasCaixa : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        teste::prepararBancoVenda();
        hoje = plataforma::hoje();
        ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));
    }

    // The sample sale saved with one payment row, or its three bank slips when none is given.
    int vender(std::optional<LinhaPagamento> unica = std::nullopt)
    {
        PedidoParaGravar p = teste::vendaExemplo(hoje);
        if (unica)
            p.planos = { *unica };
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(u'|').toStdString();
        return r.chave;
    }

    // The sale's rows changed to one of `plano` for the whole 100,00, as the dialog confirms them.
    bool trocarPara(int chave, int plano, const QDate& vencimento = {})
    {
        TrocaFormasPagamento troca;
        if (!troca.carregar(chave, 1))
            return false;
        // The other rows at zero: the confirmation drops them.
        for (int linha = 1; linha < int(troca.planos().size()); ++linha)
            troca.definirValor(linha, Decimal());
        troca.definirPlano(0, plano);
        troca.definirValor(0, Decimal(100));
        if (vencimento.isValid())
            troca.definirVencimento(0, vencimento);
        return troca.confirmar(QString());
    }

    // "situation value" of the sale's receivables, by number.
    static QString receber(int chave)
    {
        QStringList linhas;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT SITUACAO || ' ' || VALOR FROM DUP_REC WHERE "
                                                    "CHAVE_TABELA_VENDA = ? ORDER BY NUMERO_DUPLIC"),
            { chave });
        while (q.next())
            linhas << q.value(0).toString().trimmed();
        return linhas.join(QStringLiteral(", "));
    }

    QDate hoje;
};

// On three slips, changed to cash: the client owes nothing any more and the register counts the 100,00. Back to one
// slip: the receivable comes back and the cash leaves the register. A sale whose first slip was received keeps its
// rows, refused in words, nothing written.
TEST_F(TrocaFormasCaixa, ReceberECaixaMudamComOsPlanos)
{
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const int chave = vender();
    ASSERT_EQ(receber(chave), QStringLiteral("A 33.34, A 33.33, A 33.33"));
    ASSERT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    mensagens().limpar();

    ASSERT_TRUE(trocarPara(chave, kPlanoDinheiro)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(receber(chave), QString()) << "paid in cash, the client owes nothing";
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal(100));

    ASSERT_TRUE(trocarPara(chave, teste::kPlanoBoleto, hoje.addDays(30)))
        << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(receber(chave), QStringLiteral("A 100.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT DATA_VENCIMENTO FROM DUP_REC WHERE CHAVE_TABELA_VENDA = %1").arg(chave)),
        hoje.addDays(30).toString(Qt::ISODate));
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    EXPECT_EQ(mensagens().inesperadas(), QStringList());

    const int recebida = vender();
    ASSERT_TRUE(teste::receberPrimeiraParcelaEmDinheiro(mensagens(), recebida));
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(trocarPara(recebida, kPlanoDinheiro));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("a forma de pagamento não pode ser alterada")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(receber(recebida), QStringLiteral("Q 33.34, A 33.33, A 33.33"));
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT LIST(CODIGO_PLANO) FROM VEN_PLANO WHERE CHAVE_TABELA = %1").arg(recebida)),
        QStringLiteral("8,8,8"));
}

// A sale of 100,00 in cash in shift 01, which closed with it; shift 02 open. Changed to a slip due in 30 days: shift 01
// reads as it closed, the receivable is made, and the 100,00 leaves the drawer as a row of shift 02 naming the sale.
TEST_F(TrocaFormasCaixa, VendaDeTurnoFechadoMudaPeloTurnoAberto)
{
    const DiaDeCaixa turno01 = teste::turnoDeHoje("01");
    const DiaDeCaixa turno02 = teste::turnoDeHoje("02");
    const int chave = vender(LinhaPagamento { 1, kPlanoDinheiro, QStringLiteral("A VISTA"), hoje, Decimal(100), {} });
    Decimal fechamento01;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno01, &fechamento01), ResultadoFechamento::Fechado);
    ASSERT_EQ(fechamento01, Decimal(100));
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "02"));
    mensagens().limpar();

    ASSERT_TRUE(trocarPara(chave, teste::kPlanoBoleto, hoje.addDays(30)))
        << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal()) << "shift 01 as it closed";
    EXPECT_EQ(receber(chave), QStringLiteral("A 100.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT TURNO || ' ' || VALOR FROM CAIXA WHERE CHAVE_VENDA = %1").arg(chave)),
        QStringLiteral("02 100.00"));
    Decimal fechamento02;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno02, &fechamento02), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechamento02, Decimal()) << "100,00 carried, 100,00 gone with the alteration";
}

} // namespace
} // namespace pellurix
