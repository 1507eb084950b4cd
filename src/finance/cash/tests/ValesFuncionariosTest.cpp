/*
 * Checks the issue, change, settlement and cancelled settlement of employee vouchers against a
 * test database. The fixture puts in the employees, a second branch and one open register day. The
 * tests then add open vouchers by SQL or through Grava_Vale, queue the answers to the boxes they
 * expect, and read VALES_FUN back. A voucher can be refused for a field, for the register day or
 * for the limit, and a refusal must leave the table as it was.
 */
#include "finance/cash/ValesFuncionarios.h"

#include "finance/cash/tests/CaixaTeste.h"
#include "shared/core/Sessao.h"

namespace pellurix {
namespace {

// Employees 20 (limit 100,00), 21 (no limit) and the cashier 5 (not a principal user); the register day of
// 07/03/2024 open.
class ValesTest : public teste::CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL 2', 'F2', 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, LIMITE_VALE) VALUES (20, 'ANA', 1, 'N', 100)",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (21, 'RUI', 1, 'N')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 1, 'N')",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', 'LOJA', "
            "'A')" });
    }
    // No number is set, which makes it a new voucher; a test that changes one fills in numero
    // itself. The date is the open register day.
    static ValeFuncionario vale(const char* funcionario, const char* valor)
    {
        ValeFuncionario v;
        v.funcionario = QString::fromLatin1(funcionario);
        v.valor = QString::fromLatin1(valor);
        v.emissao = dia(7);
        v.historico = QStringLiteral("adiantamento");
        return v;
    }
    // Writes the voucher straight into the table, past the checks of Grava_Vale, so a test can
    // start from any sum. The temporaries behind constData live until executarSql returns, which
    // keeps the pointer valid.
    void valeAberto(int numero, int funcionario, const char* valor, int filial = 1)
    {
        executarSql(
            { QStringLiteral("INSERT INTO VALES_FUN (NUMERO_VALE, CODIGO_FUNCIONARIO, FILIAL, DATA_EMISSAO, VALOR, "
                             "SITUACAO) VALUES (%1, %2, %3, '2024-03-01', %4, 'A')")
                    .arg(numero)
                    .arg(funcionario)
                    .arg(filial)
                    .arg(QString::fromLatin1(valor))
                    .toUtf8()
                    .constData() });
    }
};

// The limit over the employee's open vouchers of every branch, as a table: who issues, what is open, what is
// asked for, and whether it is written.
TEST_F(ValesTest, LimiteDeVales)
{
    struct Caso {
        const char* nome;
        int usuario;
        const char* funcionario;
        const char* aberto; // open voucher of branch 2 ("" none)
        const char* valor;
        QList<int> respostas;
        bool grava;
    };
    // Employee 20 has a limit of 100,00 and 60,00 open: 40,00 makes 100,00 and passes, 40,01 makes
    // 100,01 and is refused to the cashier. Employee 21 has no limit stored, which counts as 0:
    // 0,01 is already over, 0,00 is not. The principal user is asked, and the answer decides.
    const QList<Caso> casos {
        { "exactly at the limit", 5, "20", "60", "40,00", {}, true },
        { "one cent over, cashier", 5, "20", "60", "40,01", { RespOK, RespOK }, false },
        { "no limit, any amount", 5, "21", "", "0,01", { RespOK, RespOK }, false },
        { "no limit, 0,00", 5, "21", "", "0,00", {}, true },
        { "principal user, Sim", 1, "20", "60", "50,00", { RespOK, RespSim }, true },
        { "principal user, Não", 1, "20", "60", "50,00", { RespOK, RespNao }, false },
    };
    int numero = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no vouchers, and the open one goes into branch 2, so that the
        // count over branch 1 below sees just what Grava_Vale wrote.
        executarSql({ "DELETE FROM VALES_FUN" });
        if (*c.aberto)
            valeAberto(++numero, 20, c.aberto, 2);
        sessao().iCodigoUsuario = c.usuario;
        mensagens().limpar();
        for (const int r : c.respostas)
            mensagens().responder(r);
        const ResultadoVale r = Grava_Vale(vale(c.funcionario, c.valor));
        EXPECT_EQ(r.numero > 0, c.grava);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VALES_FUN WHERE FILIAL = 1")), c.grava ? "1" : "0");
        // An answer left over would mean that fewer boxes were shown than the case lists.
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
    }
    // The boxes were cleared at the start of each case, so this one comes from the last: 60,00 +
    // 50,00 - 100,00.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O limite de vales foi excedido em R$ 10,00")));
}

// A change counts the open sum without the voucher's stored value, plus the new one.
TEST_F(ValesTest, AlteracaoContaOValorNovo)
{
    sessao().iCodigoUsuario = 5;
    const ResultadoVale primeiro = Grava_Vale(vale("20", "70,00"));
    ASSERT_GT(primeiro.numero, 0);
    // With its own 70,00 taken out the sum is 0 + 100,00, right at the limit; counted twice it
    // would be 170,00.
    ValeFuncionario v = vale("20", "100,00");
    v.numero = primeiro.numero;
    EXPECT_EQ(Grava_Vale(v).numero, primeiro.numero);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM VALES_FUN")), QStringLiteral("100"));
    v.valor = QStringLiteral("100,01");
    mensagens().responder({ RespOK, RespOK });
    EXPECT_EQ(Grava_Vale(v).numero, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM VALES_FUN")), QStringLiteral("100"));
}

// A change waiting on the limit question while another workstation settles the voucher: nothing is written,
// and the user is told so.
TEST_F(ValesTest, AlteracaoDeValeBaixadoNoMeioNaoGravaNada)
{
    valeAberto(7, 20, "30");
    ValeFuncionario v = vale("20", "150,00");
    v.numero = 7;
    // The replacement comes before the answers are queued, as they go to the object mensagens()
    // gives at that moment. Its callback settles voucher 7 when the limit question appears, and
    // 150,00 against 100,00 makes sure that it does.
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Deseja fazer o vale assim mesmo?"), [] { ASSERT_TRUE(Baixa_Vale(7, dia(7), 1)); }));
    mensagens().responder({ RespOK, RespSim, RespOK });
    EXPECT_EQ(Grava_Vale(v).numero, 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O vale Nr. 7 foi baixado ou excluído em outra estação.")));
    // The settlement made meanwhile stands, with the old 30,00.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || VALOR FROM VALES_FUN WHERE NUMERO_VALE = 7")),
        QStringLiteral("Q30.00"));
}

// "Total Débito" settles every open voucher of the employee, or none; a settlement is cancelled keeping the
// account it named.
TEST_F(ValesTest, BaixasDeVales)
{
    valeAberto(1, 20, "10");
    valeAberto(2, 20, "20", 2);
    valeAberto(3, 21, "30");
    // 10,00 + 20,00 over two branches; voucher 3 belongs to the other employee.
    EXPECT_EQ(Soma_Vales_Abertos(20).toString(2), QStringLiteral("30.00"));
    ASSERT_TRUE(Baixa_Vales_Total_Debito(QStringLiteral("20"), dia(7), 1));
    // Number, situation and account of each voucher in one string. COALESCE is needed because a
    // null account would make the whole concatenation null and drop the voucher from the list.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(NUMERO_VALE || SITUACAO || COALESCE(CONTA_PLANO, '-')) FROM (SELECT * FROM "
                             "VALES_FUN ORDER BY 1)")),
        QStringLiteral("1Q1,2Q1,3A-"));
    // A failure on one voucher leaves every other open.
    executarSql({ "UPDATE VALES_FUN SET SITUACAO = 'A', DATA_BAIXA = NULL" });
    // Account 999 makes the settlement fail, and neither voucher 1 nor voucher 2 may stay settled.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Vales_Total_Debito(QStringLiteral("20"), dia(7), 999));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Transação será cancelada")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VALES_FUN WHERE SITUACAO = 'Q'")), QStringLiteral("0"));
    // One voucher: settled once; a second settlement refused.
    ASSERT_TRUE(Baixa_Vale(3, dia(7), 1));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Vale(3, dia(7), 1));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O vale já foi baixado. Impossível baixar novamente.")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Vale(77, dia(7), 1));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Vale inexistente.")));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Cancela_Baixa_Vale(3));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || COALESCE(DATA_BAIXA, '-') || CONTA_PLANO FROM VALES_FUN WHERE "
                                   "NUMERO_VALE = 3")),
        QStringLiteral("A-1"));
    // The register of the date must be open.
    mensagens().responder(RespOK);
    // Voucher 3 is open again by now, so the refusal comes from the date: the fixture opens day 7,
    // not day 8.
    EXPECT_FALSE(Baixa_Vale(3, dia(8), 1));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM VALES_FUN WHERE NUMERO_VALE = 3")), QStringLiteral("A"));
}

TEST_F(ValesTest, ChecagensDaGravacao)
{
    struct Caso {
        const char* funcionario;
        const char* valor;
        const char* campo;
        const char* mensagem;
    };
    const QList<Caso> casos {
        { "", "1,00", "FUNCIONARIO", "O código do funcionário deve ser preenchido." },
        { "99", "1,00", "FUNCIONARIO", "O código do funcionário foi digitado incorretamente. Tente novamente." },
        { "20", "", "VALOR", "O valor do vale deve ser preenchido." },
    };
    for (const Caso& c : casos) {
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_EQ(Grava_Vale(vale(c.funcionario, c.valor)).campo, QString::fromLatin1(c.campo));
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem)));
    }
    // Filled in correctly but for the date, whose register day is not open. The closing count
    // covers the table cases too: none of them wrote a voucher.
    ValeFuncionario v = vale("20", "5,00");
    v.emissao = dia(8);
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Vale(v).campo, QStringLiteral("EMISSAO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VALES_FUN")), QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
