#include "shell/logon/Logon.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/JanelasAcesso.h"
#include "shared/seguranca/Senhas.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/logon/forms/TF_Senha.h"
#include "shell/tests/UsuariosTeste.h"

#include <QFileInfo>

namespace pellurix {
namespace {

class Logon : public UsuariosTeste {
protected:
    void TearDown() override
    {
        definirJanelaConfiguracao(nullptr);
        definirJanelaLogon(nullptr);
        definirDescricaoAcesso(nullptr);
        UsuariosTeste::TearDown();
    }
    std::optional<int> logon(const QString& senha, int filial, bool somentePrincipal = false, bool morto = false)
    {
        return Confirma_Logon(PedidoLogon { senha, filial, somentePrincipal, morto });
    }
};

TEST_F(Logon, RecusasNaoMudamASessao)
{
    const struct {
        const char* senha;
        int filial;
        const char* titulo;
        const char* texto;
    } casos[] = {
        { "", 1, "EFETUAR LOGON", "A senha do operador deve ser informada." },
        { "   ", 1, "EFETUAR LOGON", "A senha do operador deve ser informada." },
        { "NINGUEM", 1, "EFETUAR LOGON", "Senha inválida." },
        { "CARLA", 1, "ACESSO NEGADO",
            "Usuário desativado.|Impossível efetuar logon ou|fazer alguma operaçao no sistema." },
        { "BRUNO", 1, "EFETUAR LOGON", "Acesso negado.|Esta senha não tem acesso para :|Efetuar logon na filial 1" },
        { "ANA", 2, "EFETUAR LOGON", "Acesso negado.|Esta senha não tem acesso para :|Efetuar logon na filial 2" },
        { "ANA", 0, "EFETUAR LOGON", "Escolha a filial (Unidade de Estoque) do logon." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.senha);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(logon(QString::fromUtf8(c.senha), c.filial));
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens().registros()[0].texto, QString::fromUtf8(c.texto));
        // Nobody is logged on by a refused logon, not even for a moment.
        EXPECT_EQ(sessao().iCodigoUsuario, 0);
        EXPECT_EQ(sessao().iCodigoFilial, 0);
    }
}

TEST_F(Logon, UsuarioComDireitoEntraNaFilial)
{
    sessao().iCodigoAutorizador = 5;
    EXPECT_EQ(logon(QStringLiteral("ana"), 1), 2);
    const Sessao& s = sessao();
    EXPECT_EQ(s.iCodigoUsuario, 2);
    EXPECT_EQ(s.iCodigoFilial, 1);
    EXPECT_EQ(s.iCodigoAutorizador, 0);
    EXPECT_TRUE(s.sCaminhoIniLocal.endsWith(QStringLiteral("Local_User_0002.ini"))) << s.sCaminhoIniLocal.toStdString();
    // The user's local settings exist now and remember the branch for the next logon.
    EXPECT_EQ(
        Le_Valor_Ini(s.sCaminhoIniLocal, QStringLiteral("Interface"), QStringLiteral("Interface-UltimaFilialLogada")),
        QStringLiteral("1"));
    EXPECT_EQ(s.ConfigLocalMaq.iUltimaFilialLogada, 1);
}

TEST_F(Logon, PrincipalEntraEmQualquerFilialSemLinhasDeAcesso)
{
    EXPECT_EQ(logon(QStringLiteral("GERENTE"), 2), 5);
    EXPECT_EQ(sessao().iCodigoFilial, 2);
    EXPECT_EQ(sessao().iCodigoUsuario, 5);
}

TEST_F(Logon, FilialSemConfiguracao)
{
    // The principal user holds CFG_GERAL; without the configuration window the logon stays refused and the
    // session is as before.
    sessao().iCodigoUsuario = 2;
    sessao().iCodigoFilial = 1;
    mensagens().responder(RespOK);
    EXPECT_FALSE(logon(QStringLiteral("GERENTE"), 5));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Não existe configuração do sistema definida para filial escolhida.")));
    EXPECT_EQ(sessao().iCodigoUsuario, 2);
    EXPECT_EQ(sessao().iCodigoFilial, 1);

    int aberturas = 0;
    definirJanelaConfiguracao([&] {
        ++aberturas;
        return true;
    });
    mensagens().responder(RespOK);
    EXPECT_EQ(logon(QStringLiteral("GERENTE"), 5), 5);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(sessao().iCodigoFilial, 5);
}

TEST_F(Logon, ModoSomentePrincipalAutorizaSemTrocarOUsuario)
{
    sessao().iCodigoUsuario = 2;
    sessao().iCodigoFilial = 1;
    EXPECT_EQ(logon(QStringLiteral("GERENTE"), 1, true), 5);
    EXPECT_EQ(sessao().iCodigoUsuario, 2);
    EXPECT_EQ(sessao().iCodigoAutorizador, 5);
    EXPECT_EQ(sessao().iCodigoFilial, 1);

    sessao().iCodigoAutorizador = 0;
    mensagens().responder(RespOK);
    EXPECT_FALSE(logon(QStringLiteral("ANA"), 1, true));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Acesso negado.||Acesso restrito apenas ao gerente de sistema !"));
    EXPECT_EQ(sessao().iCodigoAutorizador, 0);
    EXPECT_EQ(sessao().iCodigoUsuario, 2);
}

TEST_F(Logon, ArquivoMortoPedeSenhaDeUsuarioPrincipal)
{
    mensagens().responder(RespOK);
    EXPECT_FALSE(logon(QStringLiteral("ANA"), 1, false, true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Acesso restrito apenas ao gerente de sistema !")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(logon(QString(), 1, false, true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A senha de um usuário principal deve ser informada.")));
    EXPECT_EQ(logon(QStringLiteral("GERENTE"), 1, false, true), 5);
    EXPECT_EQ(sessao().iCodigoUsuario, 5);
}

TEST_F(Logon, ListaDeFiliaisFiltraPorCodigoENome)
{
    const auto textos = [](const QList<FilialLogon>& filiais) {
        QStringList t;
        for (const FilialLogon& f : filiais)
            t << f.texto;
        return t;
    };
    EXPECT_EQ(textos(Filiais_Logon(QString())),
        QStringList({ QStringLiteral("001 - PELLURIX DEMONSTRAÇÃO LTDA"), QStringLiteral("002 - LOJA CENTRO"),
            QStringLiteral("005 - DEPOSITO") }));
    EXPECT_EQ(textos(Filiais_Logon(QStringLiteral("2loj"))), QStringList({ QStringLiteral("002 - LOJA CENTRO") }));
    EXPECT_EQ(textos(Filiais_Logon(QStringLiteral("CENTRO"))), QStringList({ QStringLiteral("002 - LOJA CENTRO") }));
    EXPECT_TRUE(Filiais_Logon(QStringLiteral("FECHADA")).isEmpty());
    EXPECT_TRUE(Filiais_Logon(QStringLiteral("'; delete from FILIAIS --")).isEmpty());
    EXPECT_EQ(Indice_Filial_Logon(Filiais_Logon(QString()), 5), 2);
    EXPECT_EQ(Indice_Filial_Logon(Filiais_Logon(QString()), 9), 0);
    EXPECT_EQ(Indice_Filial_Logon({}, 1), -1);
}

TEST_F(Logon, BancosDoConfigIB)
{
    int selecionado = -1;
    const QString emUso = caminhoBanco();
    EXPECT_EQ(Itens_Bancos_Dados(emUso, selecionado), QStringList({ QStringLiteral("Database=") + emUso }));
    EXPECT_EQ(selecionado, 0);

    QStringList linhas { QStringLiteral("Database=") + emUso };
    for (int n = 1; n <= 12; ++n)
        linhas << QStringLiteral("Database%1=/dados/base%1.fdb").arg(n);
    linhas << QStringLiteral("Database4=") + emUso;
    linhas.removeAt(4);
    escreverConfigIB(linhas);
    const QStringList nove = Itens_Bancos_Dados(emUso, selecionado);
    ASSERT_EQ(nove.size(), 9);
    EXPECT_EQ(nove.last(), QStringLiteral("Database9=/dados/base9.fdb"));
    EXPECT_EQ(selecionado, 3);
    EXPECT_EQ(Chave_Item_Banco(nove[3]), QStringLiteral("Database4"));

    escreverConfigIB({ QStringLiteral("Database=") + emUso, QStringLiteral("Database1=/a.fdb"),
        QStringLiteral("Database2=/b.fdb"), QStringLiteral("Database4=/d.fdb") });
    EXPECT_EQ(Itens_Bancos_Dados(emUso, selecionado).size(), 2);
}

TEST_F(Logon, JanelaDeLogonPeloRoteiro)
{
    // Without the shell's window nobody logs on; the shared routine then reaches it.
    EXPECT_FALSE(Efetuar_Logon(QStringLiteral("Digite a senha : "), false, true));
    EXPECT_TRUE(entradas().registros().isEmpty());
    Instala_Janelas_Acesso();
    // Branch 2 is the second row; ANA may not enter it. The refusal keeps what she typed: she only
    // picks branch 1 and confirms again.
    mensagens().responder(RespOK);
    entradas().escolher(1, QStringLiteral("ana"));
    entradas().escolher(0, QString());
    EXPECT_TRUE(Efetuar_Logon(QStringLiteral("Digite a senha : "), false, true));
    EXPECT_EQ(sessao().iCodigoUsuario, 2);
    EXPECT_EQ(sessao().iCodigoFilial, 1);
    ASSERT_EQ(entradas().registros().size(), 2);
    EXPECT_EQ(entradas().registros()[0].pedido.rotulo, QStringLiteral("Digite a senha : "));
    EXPECT_EQ(entradas().registros()[0].pedido.opcoes.size(), 3);
    EXPECT_FALSE(entradas().registros()[0].confirmado);
    EXPECT_TRUE(entradas().registros()[1].confirmado);

    entradas().cancelar(QStringLiteral("1"));
    EXPECT_FALSE(Mostra_Logon(QStringLiteral("Digite a senha : "), false, true));
    EXPECT_EQ(sessao().iCodigoUsuario, 2);
}

TEST_F(Logon, MudancaDeSenha)
{
    const struct {
        const char *atual, *nova, *confirmar;
        ResultadoMudancaSenha esperado;
        const char* titulo;
    } casos[] = {
        { "ANA", "", "", ResultadoMudancaSenha::FocoNova, "ERRO NA SENHA" },
        { "ANA", "NOVA", "", ResultadoMudancaSenha::FocoNova, "ERRO NA SENHA" },
        { "XXX", "NOVA", "NOVA", ResultadoMudancaSenha::FocoAtual, "ERRO SENHA ATUAL" },
        { "ANA", "NOVA", "NOVO", ResultadoMudancaSenha::FocoConfirmar, "ERRO NOVA SENHA" },
        // Another user's password, typed in lower case: still his.
        { "ANA", "bruno", "BRUNO", ResultadoMudancaSenha::Recusada, "SENHA" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_EQ(Confirma_Mudanca_Senha(
                      QString::fromLatin1(c.atual), QString::fromLatin1(c.nova), QString::fromLatin1(c.confirmar)),
            c.esperado);
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, QString::fromLatin1(c.titulo));
    }
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("Senha inválida. Entre com outra senha."));

    mensagens().responder(RespNao);
    EXPECT_EQ(Confirma_Mudanca_Senha(QStringLiteral("ANA"), QStringLiteral("ANA2"), QStringLiteral("ANA2")),
        ResultadoMudancaSenha::Mantida);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("ANA")), 2);

    mensagens().responder(RespSim);
    EXPECT_EQ(Confirma_Mudanca_Senha(QStringLiteral("ana"), QStringLiteral("ana2"), QStringLiteral("ANA2")),
        ResultadoMudancaSenha::Gravada);
    EXPECT_EQ(Localiza_Usuario_Por_Senha(QStringLiteral("ANA2")), 2);
    EXPECT_FALSE(Localiza_Usuario_Por_Senha(QStringLiteral("ANA")));
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

// A password the system gave (a new employee's first) opens nothing until the user changes it.
TEST_F(Logon, SenhaProvisoriaTrocadaAntesDoPrimeiroAcesso)
{
    {
        UnidadeDeTrabalho unidade;
        Grava_Senha_Provisoria(2, QStringLiteral("2"), unidade);
        unidade.commit();
    }
    mensagens().responder(RespOK);
    EXPECT_FALSE(logon(QStringLiteral("2"), 1));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("deve ser trocada antes do primeiro acesso")));
    EXPECT_EQ(sessao().iCodigoUsuario, 0);
    mensagens().responder(RespSim);
    EXPECT_EQ(Confirma_Mudanca_Senha(QStringLiteral("2"), QStringLiteral("ANA2026"), QStringLiteral("ANA2026")),
        ResultadoMudancaSenha::Gravada);
    EXPECT_EQ(logon(QStringLiteral("ANA2026"), 1), 2);
}

// The principal user's first password, which every installation knows ("1"), opens nothing, the principal's
// authorisation included, until he changed it for one of his own (neither "1" again nor his code). A password that
// is its user's code (the first password earlier versions gave a new employee) is asked to change the same way.
TEST_F(Logon, SenhaDaInstalacaoTrocadaNoPrimeiroLogon)
{
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select SENHA_TROCAR from FUNCIONA where CODIGO = 1")).toString(),
        QStringLiteral("S"));
    for (const bool somentePrincipal : { false, true }) {
        SCOPED_TRACE(somentePrincipal);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(logon(QStringLiteral("1"), 1, somentePrincipal)) << "logged on with the installation's password";
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("deve ser trocada antes do primeiro acesso")));
        EXPECT_EQ(sessao().iCodigoUsuario, 0);
        EXPECT_EQ(sessao().iCodigoAutorizador, 0);
    }
    for (const char* nova : { "1", " 1" }) {
        SCOPED_TRACE(nova);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_EQ(Confirma_Mudanca_Senha(QStringLiteral("1"), QLatin1String(nova), QLatin1String(nova)),
            ResultadoMudancaSenha::FocoNova);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A nova senha deve ser diferente da senha atual")));
    }
    mensagens().responder(RespSim);
    EXPECT_EQ(Confirma_Mudanca_Senha(QStringLiteral("1"), QStringLiteral("TEC2026"), QStringLiteral("TEC2026")),
        ResultadoMudancaSenha::Gravada);
    EXPECT_EQ(logon(QStringLiteral("TEC2026"), 1), 1);

    // An employee whose password is still his code, stored as a hash and not marked (as old installations have it).
    definirSenhas({ { 2, "2" } });
    mensagens().responder(RespOK);
    EXPECT_FALSE(logon(QStringLiteral("2"), 1));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("deve ser trocada antes do primeiro acesso")));
}

} // namespace
} // namespace pellurix
