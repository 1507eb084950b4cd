#include "shared/forms/Acesso.h"

#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/Autorizacao.h"
#include "shared/dialogos/Logon.h"
#include "shared/seguranca/Senhas.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

// Users of the tests: 1 principal (demo password "1"), 2 ordinary with CLI_NOVO and FUN_LOGF1,
// 3 ordinary without rights, 4 disabled.
class Acessos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        QSqlQuery q(banco());
        for (const char* sql : {
                 "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA MARIA SOUZA', 1, 'N')",
                 "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)",
                 "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (4, 'CARLA', 1, 'D')",
                 "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (1, 2, 'CLI_NOVO', 1)",
                 "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (2, 2, 'FUN_LOGF1', 1)",
                 "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (3, 4, 'FUN_LOGF1', 1)",
                 "insert into FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, DESCONTO_MAXIMO_DE, "
                 "DESCONTO_MAXIMO_ATE) values (3, 1, 1, 0, 10)",
             })
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        UnidadeDeTrabalho unidade;
        Grava_Senha_Usuario(2, QStringLiteral("ANA"), unidade);
        Grava_Senha_Usuario(3, QStringLiteral("BRUNO"), unidade);
        Grava_Senha_Usuario(4, QStringLiteral("CARLA"), unidade);
        unidade.commit();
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

TEST_F(Acessos, AutorizacaoPorOutroUsuario)
{
    sessao().iCodigoUsuario = 3;
    // Cancelled: no right, no authoriser.
    entradas().cancelar();
    EXPECT_FALSE(Verifica_Acesso(QStringLiteral("CLI_NOVO"), true));
    ASSERT_EQ(entradas().registros().size(), 1);
    EXPECT_EQ(entradas().registros()[0].pedido.formulario, QStringLiteral("F_AutorizaAcesso"));
    EXPECT_EQ(entradas().registros()[0].pedido.rotulo, QStringLiteral("Senha para autorizaçao"));
    EXPECT_EQ(sessao().iCodigoAutorizador, 0);

    // A wrong password, then a user without the right, then one who has it: the dialog stays open
    // through the refusals and the last one becomes the authoriser.
    entradas().limpar();
    mensagens().responder({ RespOK, RespOK });
    entradas().digitar(QStringLiteral("NINGUEM"));
    entradas().digitar(QStringLiteral("bruno"));
    entradas().digitar(QStringLiteral("ana"));
    EXPECT_TRUE(Verifica_Acesso(QStringLiteral("CLI_NOVO"), true));
    EXPECT_EQ(sessao().iCodigoAutorizador, 2);
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("Senha inexistente"));
    EXPECT_TRUE(mensagens().registros()[1].texto.startsWith(QStringLiteral("AUTORIZAÇÃO NEGADA")));
    EXPECT_TRUE(mensagens().registros()[1].texto.contains(QStringLiteral("CLI_NOVO")));
    EXPECT_EQ(entradas().registros().size(), 3);

    // A disabled user cannot authorise, even holding the right; the principal user can authorise anything.
    sessao().iCodigoAutorizador = 0;
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("CARLA"));
    entradas().digitar(QStringLiteral("1"));
    EXPECT_TRUE(Verifica_Acesso(QStringLiteral("FUN_LOGF1"), true));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ACESSO NEGADO"));
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral("Usuário desativado.")));
    EXPECT_EQ(sessao().iCodigoAutorizador, 1);
}

TEST_F(Acessos, AutorizacaoDeDescontoESoGerente)
{
    sessao().iCodigoUsuario = 2;
    // Bruno lacks DESC_MAIOR but may give up to 10% on plan 1.
    entradas().digitar(QStringLiteral("BRUNO"));
    EXPECT_TRUE(Verifica_Acesso_Desconto(QStringLiteral("DESC_MAIOR"), true, 1, Decimal::fromString(u"10.00")));
    EXPECT_EQ(sessao().iCodigoAutorizador, 3);
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("BRUNO"));
    entradas().cancelar();
    EXPECT_FALSE(Verifica_Acesso_Desconto(QStringLiteral("DESC_MAIOR"), true, 1, Decimal::fromString(u"10.01")));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("10,01%")));

    // Manager only: an ordinary user is refused even with the right.
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("ANA"));
    entradas().cancelar();
    EXPECT_FALSE(Solicita_Autorizacao(QStringLiteral("Senha do usuário principal"), QStringLiteral("CLI_NOVO"),
        QStringLiteral("Chame alguém portador de senha de usuario PRINCIPAL."), true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Acesso restrito apenas ao gerente de sistema !")));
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

TEST_F(Acessos, LogonPelaSenha)
{
    sessao().iCodigoUsuario = 0;
    sessao().iCodigoFilial = 0;
    // Empty, unknown, disabled, then the demo principal user: the form stays open through the refusals.
    mensagens().responder({ RespOK, RespOK, RespOK });
    entradas().digitar(QString());
    entradas().digitar(QStringLiteral("XYZ"));
    entradas().digitar(QStringLiteral("carla"));
    entradas().escolher(0, QStringLiteral("1"));
    EXPECT_TRUE(Efetuar_Logon(QStringLiteral("Digite a senha : "), false, true));
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("A senha do operador deve ser informada."));
    EXPECT_EQ(mensagens().registros()[1].texto, QStringLiteral("Senha inválida."));
    EXPECT_EQ(mensagens().registros()[2].titulo, QStringLiteral("ACESSO NEGADO"));
    EXPECT_EQ(sessao().iCodigoUsuario, 1);
    EXPECT_EQ(sessao().iCodigoFilial, 1);
    EXPECT_EQ(entradas().registros().last().pedido.opcoes,
        QStringList { QStringLiteral("001 - PELLURIX DEMONSTRAÇÃO LTDA") });

    // A user without the branch's logon right; then the principal-only prompt refuses Ana and makes the
    // principal user the authoriser.
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("BRUNO"));
    entradas().cancelar();
    EXPECT_FALSE(Efetuar_Logon(QStringLiteral("Digite a senha : "), false, true));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("FUN_LOGF1")));
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("ANA"));
    entradas().digitar(QStringLiteral("1"));
    EXPECT_TRUE(Efetuar_Logon(QStringLiteral("Senha do usuário principal do sistema : "), true, false));
    EXPECT_EQ(sessao().iCodigoAutorizador, 1);

    // What the shell does after the logon may keep the form open (the password stays typed).
    int chamadas = 0;
    definirConclusaoLogon([&](int usuario, int filial) { return ++chamadas > 1 && usuario == 2 && filial == 1; });
    entradas().digitar(QStringLiteral("ANA"));
    entradas().digitar(QString());
    EXPECT_TRUE(Efetuar_Logon(QStringLiteral("Digite a senha : "), false, true));
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(sessao().iCodigoUsuario, 2);
    definirConclusaoLogon(nullptr);
}

} // namespace
} // namespace pellurix
