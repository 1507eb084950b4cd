/*
 * Checks how an employee is found by code, by the salesperson flag and by password, against two
 * employees inserted afresh for each test. Answers to message boxes and password prompts are
 * scripted, so they are queued before the call that asks for them.
 */
#include "sales/orders/VendedorPedido.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Employees: 7 a salesperson, 9 not.
class VendedorPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the inserts would run on a database that is not ready.
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (7, 'VERA', 1, 'N', 'S')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (9, 'CAIXA', 1, 'N', 'N')",
        });
        definirSenhas({ { 7, "VERA" }, { 9, "CAIXA" } });
    }
};

TEST_F(VendedorPedido, CodigosNomesEVendedores)
{
    EXPECT_EQ(Normaliza_Codigo_Funcionario(QStringLiteral("7")), QStringLiteral("007"));
    EXPECT_EQ(Funcionario_Registrado(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(Nome_Do_Funcionario(QStringLiteral("007")), QStringLiteral("VERA"));
    // An unknown code and an empty one both give a result that tests as false, while a known code
    // comes back without its leading zeros.
    EXPECT_FALSE(Funcionario_Registrado(QStringLiteral("55")));
    EXPECT_FALSE(Funcionario_Registrado(QString()));
    EXPECT_TRUE(Nome_Do_Funcionario(QStringLiteral("55")).isEmpty());
    EXPECT_TRUE(Funcionario_E_Vendedor(QStringLiteral("7")));
    EXPECT_FALSE(Funcionario_E_Vendedor(QStringLiteral("9")));

    EXPECT_EQ(TrataVendEntreg(QStringLiteral("7")), QStringLiteral("7"));
    mensagens().responder(RespOK);
    EXPECT_EQ(TrataVendEntreg(QStringLiteral("55")), QStringLiteral("1")) << "the logged user is assumed";
    EXPECT_EQ(
        mensagens().registros().last().titulo, QStringLiteral("MSG-18052017115942 - VENDEDOR / Entregador inválido"));

    EXPECT_EQ(Valor_Gorjeta(Decimal(100)), Decimal(10)) << "45,00 + 55,00 bearing the fee";
    // Ten per cent of 123,45 is 12,345, and the half cent goes up to 12,35.
    EXPECT_EQ(Valor_Gorjeta(Decimal::fromUnidades(12345, 2)), Decimal::fromUnidades(1235, 2));
}

// The salesperson's password names him without logging him on: the session keeps its user and branch.
TEST_F(VendedorPedido, SenhaDoVendedorNaoTrocaOUsuarioLogado)
{
    // The session starts with user 9 and no authorizer, so a password check that logged employee 7
    // on, or recorded him as authorizer, would show in the checks below.
    sessao().iCodigoUsuario = 9;
    sessao().iCodigoAutorizador = 0;
    entradas().digitar(QStringLiteral("VERA"));
    EXPECT_EQ(Identifica_Vendedor_Por_Senha(), 7);
    EXPECT_EQ(entradas().registros().last().pedido.rotulo, QStringLiteral("Senha do vendedor :"));
    EXPECT_EQ(sessao().iCodigoUsuario, 9);
    EXPECT_EQ(sessao().iCodigoFilial, 1);
    EXPECT_EQ(sessao().iCodigoAutorizador, 0);
    entradas().cancelar();
    EXPECT_FALSE(Identifica_Vendedor_Por_Senha());
}

} // namespace
} // namespace pellurix
