/*
 * Runs the operations chosen in the NF manager against one stored sale and checks what each
 * changes. The manager's answer is a text with a key and an operation name, which
 * Le_Resposta_Gerenciador parses and Executa_Operacao_Gerenciador carries out on the NF, the
 * sending state and the services. The services record their calls and steps, so a test can also
 * prove that a refused operation did nothing.
 */
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {
namespace {

class GerenciadorNFe : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        // The recorder has to be attached before an operation runs, since the tests count the
        // sending steps through passos. Sale 800, inserted next, has an empty status, a customer
        // in DF and a 5,933 item, which together bring up the service question on sending.
        servicos.passos = &passos;
        executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL, NR_NF, CODIGO_CLIENTE) VALUES (800, 1, 56, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, ESTADO_CLI, STATUS_NF) VALUES (800, 'DF', '')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, CFOP_ITENS) VALUES (800, 1, 'P1', 1, "
            "'5,933')" });
    }
    bool operar(NotaEntrada& nota, const char* resposta)
    {
        return Executa_Operacao_Gerenciador(
            nota, envio, servicos, Le_Resposta_Gerenciador(QString::fromLatin1(resposta)));
    }
    PassosGravados passos;
    EnvioNF envio;
};

TEST_F(GerenciadorNFe, RespostaSemEscolhaNaoMudaNada)
{
    // Nothing was chosen: the empty key reads as 0, and the operation still holds its placeholder
    // C_Operacao. The call below shows that this placeholder does nothing even beside a valid key.
    const RespostaGerenciador r = Le_Resposta_Gerenciador(QStringLiteral("|CHAVE_TAB==CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|"));
    EXPECT_EQ(r.chave, 0);
    EXPECT_EQ(r.operacao, QStringLiteral("C_Operacao"));
    NotaEntrada nota;
    nota.pagina = PaginaPasso1;
    EXPECT_FALSE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|"));
    EXPECT_EQ(nota.pagina, PaginaPasso1);
    EXPECT_TRUE(servicos.chamadas.isEmpty());
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(GerenciadorNFe, EnviarServicoNoDFPerguntaAntes)
{
    NotaEntrada nota;
    // The question comes before the first step, so answering "Não" leaves passos empty and nothing
    // has to be undone.
    mensagens().responder(RespNao);
    EXPECT_FALSE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=ENVIAR_NF=OPERACAO|"));
    EXPECT_TRUE(mensagens().exibiu(t("PRESTAÇÃO DE SERVIÇOS")));
    EXPECT_TRUE(passos.chamados.isEmpty());

    mensagens().responder(RespSim);
    EXPECT_TRUE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=ENVIAR_NF=OPERACAO|"));
    EXPECT_EQ(passos.chamados.size(), 7);
    EXPECT_EQ(nota.pagina, PaginaEnvio);
    EXPECT_EQ(envio.numeroNF, QStringLiteral("56"));

    // Authorised already: refused before any step.
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 800" });
    // The seven steps of the successful sending are cleared, or they would hide whether this
    // attempt ran any. Two replies are queued because the service question is still asked before
    // the refusal for status 100.
    passos.chamados.clear();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=ENVIAR_NF=OPERACAO|"));
    EXPECT_TRUE(passos.chamados.isEmpty());
}

TEST_F(GerenciadorNFe, AlterarComParcelaQuitadaTravaOsPlanosClonarNunca)
{
    executarSql({ "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO) VALUES ('56-1', 1, 800, 'Q')" });
    NotaEntrada nota;
    // Set beforehand to show that loading an NF for editing resets the flag; a leftover true would
    // pass for a change made by the user.
    nota.bPlanoAlterado = true;
    EXPECT_TRUE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=ALTERAR_NF=OPERACAO|"));
    EXPECT_TRUE(nota.bPlanoBloqueado);
    EXPECT_FALSE(nota.bPlanoAlterado);
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("ALTERANDO"));

    EXPECT_TRUE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=CLONAR_NF=OPERACAO|"));
    // The same NotaEntrada was locked by the edit just before, so cloning has to lift the lock
    // itself. The settled instalment belongs to sale 800 and must not freeze the plans of the
    // copy.
    EXPECT_FALSE(nota.bPlanoBloqueado);
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("CLONANDO"));
    EXPECT_EQ(servicos.chamadas, (QStringList { QStringLiteral("EDITAR 800"), QStringLiteral("CLONAR 800") }));

    envio.andamento << QStringLiteral("linha");
    EXPECT_TRUE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=ESPELHO_NF=OPERACAO|"));
    EXPECT_TRUE(envio.andamento.isEmpty());

    // With unsaved items the loss is asked first; "Não" keeps the NF.
    nota.itens << item("P1", "5,102", "1", "5");
    mensagens().responder(RespNao);
    EXPECT_FALSE(operar(nota, "|CHAVE_TAB=800=CHAVE_TAB| |OPERACAO=CANCELAR_NF=OPERACAO|"));
    // Still the two calls from editing and cloning: the cancellation stopped at the question and
    // never reached the services.
    EXPECT_EQ(servicos.chamadas.size(), 2);
}

} // namespace
} // namespace pellurix::nfe
