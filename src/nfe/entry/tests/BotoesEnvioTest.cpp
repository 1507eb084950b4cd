/*
 * Drives the repeat, resend, reprint and cancel actions of the invoice send page, with a recorder
 * in place of the real emission steps and scripted answers in place of the user. Each test fills
 * an EnvioNF in memory, calls an action, then reads back the statuses and memos, the steps run and
 * the messages shown. An answer has to be queued before any call that will show a message.
 */
#include "nfe/entry/BotoesEnvioNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

class BotoesEnvio : public BaseEntradaNF {
protected:
    PassosGravados passos;
};

TEST_F(BotoesEnvio, PassosDaPaginaDeEnvio)
{
    // A repeat depends on what earlier steps left behind. Step 3 is refused with all other memos
    // empty and accepted once memo 2 holds text, while for step 4 memo 2 is not enough. An empty
    // titulo means that no message may appear.
    const struct {
        int passo;
        bool cancelado;
        int memoPreenchido; // 1-based step whose memo holds text; 0 none
        bool repete;
        const char* titulo;
        QList<PassoEmissao> chamados;
    } casos[] = {
        { 1, false, 0, true, "", {} },
        { 2, true, 0, false, "ERRO", {} },
        { 3, false, 0, false, "ERRO PASSO-3 - ASSINA NF", {} },
        { 3, false, 2, true, "", {} },
        { 4, false, 2, false, "ERRO PASSO-4 - ENVIA NF", {} },
        { 5, false, 4, true, "", { PassoEmissao::ConsultaRecibo } },
        { 6, false, 0, true, "", { PassoEmissao::ConsultaChave } },
    };
    for (const auto& c : casos) {
        EnvioNF envio;
        envio.chaveTabela = QStringLiteral("500");
        envio.cancelarTentativas = c.cancelado;
        envio.statusPassos[c.passo - 1] = QStringLiteral("CONCLUIDO");
        // The step's own memo starts filled, so an accepted repeat, which empties it, can be told
        // from a refusal, which keeps it.
        envio.memosPassos[c.passo - 1] = QStringLiteral("<xml/>");
        if (c.memoPreenchido > 0)
            envio.memosPassos[c.memoPreenchido - 1] = QStringLiteral("<anterior/>");
        passos.chamados.clear();
        if (!c.repete)
            mensagens().responder(RespOK);
        // The message record grows over the whole loop, so only a larger count proves that this
        // case showed something.
        const qsizetype antes = mensagens().registros().size();
        EXPECT_EQ(Repete_Passo_EnvioNF(envio, c.passo, passos), c.repete) << c.passo;
        EXPECT_EQ(passos.chamados, c.chamados) << c.passo;
        EXPECT_EQ(envio.statusPassos[c.passo - 1], c.repete ? QStringLiteral("_") : QStringLiteral("CONCLUIDO"));
        EXPECT_EQ(envio.memosPassos[c.passo - 1].isEmpty(), c.repete);
        EXPECT_EQ(
            mensagens().registros().size() > antes ? mensagens().registros().last().titulo : QString(), t(c.titulo))
            << c.passo;
    }
}

TEST_F(BotoesEnvio, NFAutorizadaNaoRepeteNemReenvia)
{
    // Status 100 together with a key is what makes note 500 count as authorised; the loop test
    // above uses the same key without these rows, and there step 6 does repeat.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL) VALUES (500, 'NF', 1)",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, CHAVE_NFE) VALUES (500, '100', "
        "'53250100000000000191550010000000771000000770')" });
    EnvioNF envio;
    envio.chaveTabela = QStringLiteral("500");
    LogGravacaoNFe log(QString(), QStringLiteral("500"), false);
    // One answer for each of the two refusals that follow.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Repete_Passo_EnvioNF(envio, 6, passos));
    EXPECT_FALSE(Reenvia_NFe(envio, passos, log));
    EXPECT_TRUE(passos.chamados.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(t("NF JÁ FOI ENVIADA ANTERIORMENTE PARA A SEFAZ")));
    // Printing it again is the print step's own business.
    EXPECT_TRUE(Reimprime_NFe(envio, passos));
    EXPECT_EQ(passos.chamados, QList<PassoEmissao> { PassoEmissao::Imprime });
}

TEST_F(BotoesEnvio, CancelarTentativas)
{
    EnvioNF envio;
    envio.aguardando = true;
    mensagens().responder(RespOK);
    // The clock is passed in to make the line predictable: 10:05:07 is logged as 05:07, minutes
    // and seconds without the hour.
    Cancelar_Tentativas_Click(envio, QDateTime(QDate(2025, 2, 10), QTime(10, 5, 7)));
    EXPECT_FALSE(envio.aguardando);
    ASSERT_EQ(envio.andamento.size(), 1);
    EXPECT_EQ(envio.andamento[0], t("05:07 MSG-17102015145849 - Operação cancelada pelo usuário"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ENVIO DA NF PARA SEFAZ")));
}

} // namespace
} // namespace pellurix::nfe
