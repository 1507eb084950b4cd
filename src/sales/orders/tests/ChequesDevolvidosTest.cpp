/*
 * Runs Verifica_Cheques_Devolvidos against a few seeded CHEQ_DEV rows and checks both its answer
 * and the exact question it shows. The user's part is scripted: replies to questions are queued in
 * mensagens() and replies to the permission prompt in entradas(), before the call that will
 * consume them. Both logs are then read to see what was displayed. The first test covers which
 * cheques are counted, the second what a "Sim" is worth to a user without the right.
 */
#include "shared/caixa/ChequesDevolvidos.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Client 20 (CPF 529.982.247-25) has one open returned cheque under his CPF and one under another
// issuer's CPF, plus a settled one; client 21 has none.
class ChequesDevolvidos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it is tested here
        // before any SQL runs.
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME, CGC_CPF) values (20, 1, 1, "
            "'F', 'JOAQUIM DA SILVA XAVIER DE ALMEIDA PRADO', '529.982.247-25')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, PESSOA, NOME) values (21, 1, 1, 'F', 'BIA')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, CPF_CGC, VALOR, SITUACAO) values (1, 20, 1, "
            "'529.982.247-25', 100.5, 'A')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, CPF_CGC, VALOR, SITUACAO) values (2, 20, 1, "
            "'111.444.777-35', 50, 'A')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, CPF_CGC, VALOR, SITUACAO) values (3, 20, 1, "
            "'529.982.247-25', 999, 'Q')",
            // An issuer without a document must not match a buyer who gives none.
            "insert into CHEQ_DEV (ORDEM, FILIAL, CPF_CGC, VALOR, SITUACAO) values (4, 1, '', 70, 'A')",
        });
    }
};

TEST_F(ChequesDevolvidos, ContaPorDocumentoOuPorClienteEPergunta)
{
    struct Caso {
        const char* descricao;
        const char* cpf;
        const char* cliente;
        int resposta; // -1: no question expected
        bool resultado;
        const char* segundaLinha;
    };
    // With the CPF, only order 1 counts: one cheque of 100,50. Without it the client's open
    // cheques count whoever issued them: 100.5 + 50 = 150,50 in two cheques. The settled 999
    // enters neither sum. The client's name is expected cut to its first 30 characters.
    const Caso casos[] = {
        { "nothing open", "", "21", -1, true, nullptr },
        { "by the CPF first", "529.982.247-25", "20", RespNao, false,
            "para o emitente de CPF/CNPJ: 529.982.247-25 no total de 100,50 . " },
        { "by the client when the CPF has none", "", "20", RespSim, true,
            "para o cliente: JOAQUIM DA SILVA XAVIER DE ALM no total de 150,50 . " },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // The log grows from case to case, so each case is measured against its size beforehand.
        const qsizetype antes = mensagens().registros().size();
        if (c.resposta >= 0)
            mensagens().responder(c.resposta);
        EXPECT_EQ(Verifica_Cheques_Devolvidos(QString::fromUtf8(c.cpf), QString::fromUtf8(c.cliente)), c.resultado);
        if (!c.segundaLinha) {
            EXPECT_EQ(mensagens().registros().size(), antes);
            continue;
        }
        ASSERT_EQ(mensagens().registros().size(), antes + 1);
        const auto& m = mensagens().registros().last();
        EXPECT_EQ(m.titulo, QStringLiteral("CHEQUES DEVOLVIDOS"));
        const QString quantidade = QString::fromUtf8(c.cpf).isEmpty() ? QStringLiteral("2") : QStringLiteral("1");
        EXPECT_EQ(m.texto,
            QStringLiteral("Foi(am) encontrado(s) ") + quantidade + QStringLiteral(" cheque(s) devolvido(s),|")
                + QString::fromUtf8(c.segundaLinha) + QStringLiteral("|Deseja continuar assim mesmo ?"));
    }
}

// "Sim" still needs the right: a user without it whose authoriser gives up cannot sell.
TEST_F(ChequesDevolvidos, SimExigeODireito)
{
    executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'BETO', 1, 'N')" });
    sessao().iCodigoUsuario = 2;
    mensagens().responder(RespSim);
    // Cancels the prompt that follows the "Sim", so the sale is refused although the question was
    // accepted.
    entradas().cancelar();
    EXPECT_FALSE(Verifica_Cheques_Devolvidos(QStringLiteral("529.982.247-25"), QStringLiteral("20")));
    EXPECT_EQ(entradas().registros().last().pedido.inicial, QStringLiteral("PED_CHQ_DEV_A"));
}

} // namespace
} // namespace pellurix
