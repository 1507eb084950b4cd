#include "sales/orders/VendedorPedido.h"

#include "shared/core/Sessao.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Employees: 7 a salesperson, 8 a principal user who is not user 1, 9 neither.
class VendedorPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (7, 'VERA', 1, 'N', 'S')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (8, 'GERENTE', 1, 'P', 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (9, 'CAIXA', 1, 'N', 'N')",
        });
        definirSenhas({ { 7, "VERA" }, { 8, "CHEFE" }, { 9, "CAIXA" } });
    }
};

TEST_F(VendedorPedido, CodigosNomesEVendedores)
{
    EXPECT_EQ(Normaliza_Codigo_Funcionario(QStringLiteral("7")), QStringLiteral("007"));
    EXPECT_EQ(Funcionario_Registrado(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(Nome_Do_Funcionario(QStringLiteral("007")), QStringLiteral("VERA"));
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
    EXPECT_EQ(Valor_Gorjeta(Decimal::fromUnidades(12345, 2)), Decimal::fromUnidades(1235, 2));
}

// The salesperson's password names him without logging him on: the session keeps its user and branch.
TEST_F(VendedorPedido, SenhaDoVendedorNaoTrocaOUsuarioLogado)
{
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

    // The document's salesperson or any principal user authorises; another user is told and refused.
    struct Caso {
        const char* senha;
        bool autoriza;
    };
    for (const Caso& c : { Caso { "VERA", true }, Caso { "CHEFE", true }, Caso { "CAIXA", false } }) {
        SCOPED_TRACE(c.senha);
        mensagens().limpar();
        if (!c.autoriza)
            mensagens().responder(RespOK);
        entradas().digitar(QString::fromUtf8(c.senha));
        EXPECT_EQ(Autoriza_Vendedor(QStringLiteral("RECUPERAR"), 7, QStringLiteral("7-VERA")), c.autoriza);
        EXPECT_EQ(sessao().iCodigoUsuario, 9);
        if (!c.autoriza) {
            EXPECT_EQ(mensagens().registros().last().texto,
                QStringLiteral("Usuário não autorizado a recuperar o documento de 7-VERA."));
        }
    }
    EXPECT_TRUE(Autoriza_Vendedor(QStringLiteral("EXCLUIR"), 0, QString())) << "no salesperson, nothing asked";
}

} // namespace
} // namespace pellurix
