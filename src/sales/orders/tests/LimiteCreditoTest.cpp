/*
 * Checks how much credit a client has left and when a sale on credit needs somebody's
 * authorisation. The fixture seeds one client whose open debts leave 200,00 free for boletos and
 * 50,00 for cheques. The tests read those balances, have the panel's values built from them, and
 * pass the values on to the decision whether a release is needed. The release itself runs against
 * scripted message boxes and a scripted password, so the answers have to be queued before the call
 * that uses them.
 */
#include "sales/orders/LimiteCredito.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Client 10: boleto limit 1.000,00 with 800,00 open; cheque limit 500,00 with one cheque of 450,00 still
// to be deposited and one deposited today. User 2 sells without the credit rights; user 3 holds the boleto
// right only.
class LimiteCredito : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before anything is inserted.
        if (HasFatalFailure())
            return;
        // D1 and D2 make the open 500 + 300 = 800. D3 is settled ('Q') and cheque 2 is dated
        // today: counting them by mistake would give 1799 and 1150 instead of 800 and 450.
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, LIMITE_CREDITO, "
            "LIMITE_CHEQ_PRE, DESATIVADO) values (10, 1, 1, 'F', 'ANA SOUZA', 1000, 500, 'N')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('D1', 1, 10, 1, current_date + 10, 500, 'A')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('D2', 2, 10, 1, current_date + 40, 300, 'A')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('D3', 3, 10, 1, current_date - 40, 999, 'Q')",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, VALOR_CHEQ, DATA_DEPOSITO) values (1, 10, 450, "
            "current_date + 5)",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, VALOR_CHEQ, DATA_DEPOSITO) values (2, 10, 700, "
            "current_date)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'BETO', 1, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (3, 'CARLA', 1, 'N')",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (1, 3, 'PED_LIM_CRED_BO', 1)",
        });
        definirSenhas({ { 3, "CARLA" } });
        // User 2 has no row in ACESSOS, so a sale beyond the limit passes only with another user's
        // password.
        sessao().iCodigoUsuario = 2;
    }
};

TEST_F(LimiteCredito, PainelMostraOQueEstaLivreDosDoisLimites)
{
    CreditoDisponivel valores;
    QString texto;
    EXPECT_EQ(FxSaldoBolAcu(QStringLiteral("10")), Decimal(800)) << "open receivables only";
    EXPECT_EQ(FxSaldoChePre(QStringLiteral("10")), Decimal(450)) << "a cheque deposited today no longer counts";
    EXPECT_EQ(FxSaldoBolAcu(QStringLiteral("10 or 1=1")), Decimal()) << "a code that is no number owes nothing";

    EXPECT_EQ(AtualizaPainelLimiteCredito(QStringLiteral("10"), Decimal(300), valores, texto), 1);
    // What is free comes first: 1000 - 800 = 200 for boletos and 500 - 450 = 50 for cheques.
    EXPECT_EQ(valores.boleto, Decimal(200));
    EXPECT_EQ(valores.cheque, Decimal(50));
    // The total also takes off the sale: 200 + 50 - 300 = -50. The caption below shows 250,00, the
    // sum before this sale.
    EXPECT_EQ(valores.total, Decimal(-50));
    EXPECT_EQ(texto,
        QStringLiteral("Limite Boleto/Acumulat/Promissória: 200,00 - Limite Cheq Pré-Datado: 50,00 >>> Limite Total "
                       "Disponível: 250,00"));

    // The consumer has no panel; with the control off nothing changes.
    EXPECT_EQ(AtualizaPainelLimiteCredito(QStringLiteral(" 1"), Decimal(300), valores, texto), 0);
    // The consumer's call clears the boleto value and the caption that client 10 left behind; the
    // switched-off control below also answers 0 but leaves the values alone.
    EXPECT_EQ(valores.boleto, Decimal());
    EXPECT_TRUE(texto.isEmpty());
    executarSql({ "update CONFIG set CONTEUDO = 'N' where SECAO_CAMPO = 'GERAL-CONTROLAR_LIM_CRED'" });
    // A marker: it would not survive the call if the values were reset.
    valores.boleto = Decimal(7);
    EXPECT_EQ(AtualizaPainelLimiteCredito(QStringLiteral("10"), Decimal(300), valores, texto), 0);
    EXPECT_EQ(valores.boleto, Decimal(7));
}

TEST_F(LimiteCredito, VendaAlemDoLimiteDeBoletoPrecisaDoDireito)
{
    CreditoDisponivel valores;
    QString texto;
    AtualizaPainelLimiteCredito(QStringLiteral("10"), Decimal(300), valores, texto);
    ASSERT_TRUE(Precisa_Liberacao_Credito(valores, Decimal(300), Decimal()));
    // 200 is within the 200 free for boletos; it is the negative total of -50 that asks for the
    // release.
    EXPECT_TRUE(Precisa_Liberacao_Credito(valores, Decimal(200), Decimal())) << "the whole beyond the total";
    // The same limits with a total of 50: an amount equal to what is free needs no release.
    const CreditoDisponivel folga { Decimal(200), Decimal(50), Decimal(50) };
    EXPECT_FALSE(Precisa_Liberacao_Credito(folga, Decimal(200), Decimal()));
    // With nothing sold on credit, a negative total alone asks for no release.
    EXPECT_FALSE(Precisa_Liberacao_Credito({ Decimal(), Decimal(), Decimal(-1) }, Decimal(), Decimal()));

    // Without the right and nobody authorising: refused, after both boxes.
    mensagens().responder({ RespOK, RespOK });
    entradas().cancelar();
    EXPECT_FALSE(LiberacaoVendaLimiteCredNegativo(QStringLiteral("10"), false, Decimal(300), Decimal()));
    ASSERT_EQ(mensagens().registros().size(), 2);
    // The first box explains the figures for 300 against 200 free: 300 - 200 = 100 beyond, and a
    // debt of 800 that leaves this sale out.
    const QString caixa = mensagens().registros()[0].texto;
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("CRÉDITO VENDA A PRAZO"));
    EXPECT_TRUE(caixa.contains(QStringLiteral("O crédito disponível para este plano é de apenas:     200,00 . ")))
        << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QStringLiteral("Ultrapassa o disponível em .....................:     100,00 . ")));
    EXPECT_TRUE(caixa.contains(QStringLiteral("A dívida deste cliente nesse(s) plano(s) é de ..:     800,00 . ")));
    EXPECT_FALSE(caixa.contains(QStringLiteral("Cheque Pré"))) << "the cheque block only when cheques exceed";
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("LIMITE CRÉDITO"));

    // The authoriser holding PED_LIM_CRED_BO lets the sale through, and the user is told the sale goes on.
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    // The password SetUp gave to user 3, whose code the session then holds as the authoriser.
    entradas().digitar(QStringLiteral("CARLA"));
    EXPECT_TRUE(LiberacaoVendaLimiteCredNegativo(QStringLiteral("10"), false, Decimal(300), Decimal()));
    EXPECT_EQ(sessao().iCodigoAutorizador, 3);
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_TRUE(mensagens().registros()[1].texto.contains(QStringLiteral("A venda prossegue.")));

    // Both kinds beyond, the boleto right given and the cheque one refused: refused.
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    entradas().cancelar();
    entradas().digitar(QStringLiteral("CARLA"));
    // 300 passes the 200 free for boletos and 60 passes the 50 free for cheques, so the boleto
    // right, the only one user 3 holds, is not enough.
    EXPECT_FALSE(LiberacaoVendaLimiteCredNegativo(QStringLiteral("10"), false, Decimal(300), Decimal(60)));
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("Cheque Pré")));
}

TEST_F(LimiteCredito, AVistaEConsumidorNuncaSaoExaminados)
{
    // The flag set to true marks a cash sale, so amounts far beyond both limits are not looked at.
    EXPECT_TRUE(LiberacaoVendaLimiteCredNegativo(QStringLiteral("10"), true, Decimal(5000), Decimal(5000)));
    EXPECT_TRUE(LiberacaoVendaLimiteCredNegativo(QStringLiteral("1"), false, Decimal(5000), Decimal()));
    // Exactly what is free of each kind, 200 and 50, leaves a total of 0, which is not negative.
    EXPECT_TRUE(LiberacaoVendaLimiteCredNegativo(QStringLiteral("10"), false, Decimal(200), Decimal(50)));
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

} // namespace
} // namespace pellurix
