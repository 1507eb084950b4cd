#include "shared/seguranca/Acesso.h"

#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/Autorizacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/seguranca/Senhas.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

// Users of the tests: 1 principal (demo password "1"), 2 ordinary with CLI_NOVO, 3 ordinary without
// rights, 4 disabled.
class Acessos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA MARIA SOUZA', 1, 'N')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (4, 'CARLA', 1, 'D')",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (1, 2, 'CLI_NOVO', 1)",
        });
        if (HasFatalFailure())
            return;
        definirSenhas({ { 1, "GERENTE" }, { 2, "ANA" }, { 3, "BRUNO" }, { 4, "CARLA" } });
    }
};

TEST_F(Acessos, DireitosDoUsuarioLogado)
{
    // The principal user may do anything, also actions nobody was ever granted.
    sessao().iCodigoUsuario = 1;
    EXPECT_TRUE(Verifica_Acesso(QStringLiteral("PRO_EXC"), false));
    EXPECT_EQ(Le_Acesso_Usuario(QStringLiteral("1"), QStringLiteral("QUALQUER")), QStringLiteral("1"));
    // An ordinary user: the ACESSOS row decides; the branch is not part of the test.
    sessao().iCodigoUsuario = 2;
    sessao().iCodigoFilial = 2;
    EXPECT_TRUE(Verifica_Acesso(QStringLiteral("CLI_NOVO"), false));
    EXPECT_FALSE(Verifica_Acesso(QStringLiteral("CLI_EDIT"), false));
    EXPECT_EQ(Le_Acesso_Usuario(QStringLiteral("2"), QStringLiteral("CLI_EDIT")), QString());
    EXPECT_TRUE(Verifica_Usuario_Principal(1));
    EXPECT_FALSE(Verifica_Usuario_Principal(2));
    EXPECT_TRUE(entradas().registros().isEmpty());
}

// The rules of the confirmation and the dialog opened by Verifica_Acesso are tested with the shell's
// users and catalogue (src/shell/tests/AutorizaTest.cpp); here the manager-only question with a message.
TEST_F(Acessos, AutorizacaoSoDoGerenteComMensagem)
{
    sessao().iCodigoUsuario = 2;
    const QString mensagem = QStringLiteral("O prazo médio do plano de pagamento foi excedido.||Chame alguém "
                                            "portador de senha de usuario PRINCIPAL para autorizar este prazo.");
    // An ordinary user is refused; the dialog stays open with the text typed, and
    // the principal user then authorises.
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("ANA"));
    entradas().digitar(QStringLiteral("\b\b\bGERENTE"));
    EXPECT_TRUE(Solicita_Autorizacao(QStringLiteral("Senha do usuário principal"), QString(), mensagem, true));
    EXPECT_EQ(sessao().iCodigoAutorizador, 1);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ACESSO NEGADO"));
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("Acesso negado.||Acesso restrito apenas ao gerente de sistema !"));
    ASSERT_EQ(entradas().registros().size(), 2);
    const PedidoEntrada& pedido = entradas().registros()[0].pedido;
    EXPECT_EQ(pedido.formulario, QStringLiteral("F_AutorizaAcesso"));
    EXPECT_EQ(pedido.rotulo, QStringLiteral("Senha do usuário principal"));
    EXPECT_EQ(pedido.opcoes, Linhas_Mensagem_Autorizacao(mensagem));

    // Cancelled: refused.
    entradas().cancelar();
    EXPECT_FALSE(Solicita_Autorizacao(QStringLiteral("Senha do usuário principal"), QString(), mensagem, true));
}

TEST(AcessoMensagemAutorizacao, LinhasDe55Caracteres)
{
    const QStringList linhas = Linhas_Mensagem_Autorizacao(
        QStringLiteral("  Prazo acima do permitido para o cliente escolhido neste pedido de venda.|Chame alguém "
                       "portador de senha de usuario PRINCIPAL para autorizar este prazo."));
    ASSERT_EQ(linhas.size(), 4);
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 55);
    EXPECT_EQ(linhas[0].trimmed(), QStringLiteral("Prazo acima do permitido para o cliente escolhido"));
    EXPECT_EQ(linhas[1].trimmed(), QStringLiteral("neste pedido de venda."));
    EXPECT_EQ(linhas[2].trimmed(), QStringLiteral("Chame alguém portador de senha de usuario PRINCIPAL"));
    EXPECT_EQ(linhas[3].trimmed(), QStringLiteral("para autorizar este prazo."));
    // A word longer than a line is cut at 55 characters.
    EXPECT_EQ(Linhas_Mensagem_Autorizacao(QString(60, QLatin1Char('X'))).value(1).trimmed(), QStringLiteral("XXXXX"));
}

TEST_F(Acessos, UsuarioDesativadoENomes)
{
    EXPECT_FALSE(Usuario_Desativado(2));
    mensagens().responder(RespOK);
    EXPECT_TRUE(Usuario_Desativado(4));
    EXPECT_EQ(mensagens().registros()[0].tipo, MsgErro);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ACESSO NEGADO"));
    EXPECT_EQ(Primeiro_Nome_Funcionario(2), QStringLiteral("ANA"));
    EXPECT_EQ(Primeiro_Nome_Funcionario(3), QStringLiteral("BRUNO"));
    EXPECT_EQ(Texto_Usuario_Logado(2), QStringLiteral(" Usuário : ANA MARIA SOUZA"));
    EXPECT_EQ(Nome_Funcionario(99), QString());
    EXPECT_EQ(Nome_Filial(1), QStringLiteral("PELLURIX DEMONSTRAÇÃO LTDA"));
}

} // namespace
} // namespace pellurix
