#include "platform/Relogio.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/logon/Logon.h"
#include "shell/menu/ProgramasExternos.h"
#include "shell/menu/RotinasMenu.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "shell/tests/TelaTesteMenu.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/ReplicaLinhas.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace pellurix {
namespace {

TEST(Menu, VersoesComparadasPelosSeteDigitos)
{
    const struct {
        const char* instalador;
        const char* banco;
        const char* programa;
        SituacaoVersoes situacao;
    } casos[] = {
        { "2024.001.001", "2024.001.003", "2024.001.009", SituacaoVersoes::Iguais },
        { "2024.001.001", "", "2024.001.001",
            SituacaoVersoes::SistemaDesatualizado }, // empty database version counts 0
        { "2024.002.001", "2024.001.001", "2024.001.001", SituacaoVersoes::ExecutavelDesatualizado },
        { "2024.001.001", "2024.002.000", "2024.001.005", SituacaoVersoes::ExecutavelDesatualizado },
        { "abc", "2024.001.001", "2024.001.001", SituacaoVersoes::SistemaDesatualizado },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Compara_Versoes(
                      QString::fromLatin1(c.instalador), QString::fromLatin1(c.banco), QString::fromLatin1(c.programa)),
            c.situacao)
            << c.instalador << " " << c.banco << " " << c.programa;
}

TEST(Menu, NomeRecomendadoDoBanco)
{
    EXPECT_TRUE(Nome_Banco_Recomendado(QStringLiteral("c:\\dados\\ZozeLoja.dll")));
    EXPECT_TRUE(Nome_Banco_Recomendado(QStringLiteral("srv:C:\\ZOZE\\LOJA.DLL"))) << "the whole path counts";
    EXPECT_FALSE(Nome_Banco_Recomendado(QStringLiteral("C:\\DADOS\\LOJA.DLL")));
    EXPECT_FALSE(Nome_Banco_Recomendado(QStringLiteral("C:\\DADOS\\ZOZELOJA.FDB")));
}

class MenuJanela : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        versaoPrograma().sVersaoSistema = QStringLiteral("10.000.001");
        ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-VERSAO_BANCO"), QStringLiteral("10.000.001"), QString()));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("GO"), QString()));
        ArquivoIni contato(sessao().sPastaSistema + QStringLiteral("ConfigEnderecoQuo.ini"));
        contato.gravar(
            QStringLiteral("GERAL"), QStringLiteral("ENDERECO_GYN"), QStringLiteral("Suporte: (62) 3333-0000"));
        ASSERT_TRUE(contato.salvar());
        definirExecutorProgramas([this](const QString& programa, const QStringList&) {
            iniciados << QString(programa).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
            return true;
        });
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    }
    void TearDown() override
    {
        janela.reset();
        definirExecutorProgramas({});
        BancoTeste::TearDown();
    }
    TF_Menu_Pellurix& criar()
    {
        janela = std::make_unique<TF_Menu_Pellurix>();
        return *janela;
    }
    // The database-name advice arrives once the show has finished.
    void concluirExibicao()
    {
        mensagens().responder(RespOK);
        QCoreApplication::processEvents();
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nome do Banco de Dados")));
    }

    std::unique_ptr<TF_Menu_Pellurix> janela;
    QStringList iniciados;
};

TEST_F(MenuJanela, CriacaoEExibicao)
{
    QSqlQuery(banco()).exec(QStringLiteral("delete from NCM where COD_NCM = '00000000'"));
    TF_Menu_Pellurix& m = criar();
    EXPECT_EQ(F_Menu_Pellurix(), &m);
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("VERSAO_PELLURIX")), m.windowTitle());
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-MOSTRAR_ESTADO_TELA_AO_GRAVAR_PED_ORC")),
        QStringLiteral("N"));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR-PERGUNTAR_SEMPRE_CPF_NA_NOTA")),
        QStringLiteral("N"));

    m.Rotinas_Exibicao();
    concluirExibicao();
    EXPECT_FALSE(m.terminoPedido());
    EXPECT_TRUE(iniciados.contains(QStringLiteral("AreaTransf.exe")));
    EXPECT_EQ(m.textoPainel(1), QStringLiteral(" Usuário : TÉCNICO"));
    EXPECT_EQ(m.textoPainel(2), QStringLiteral(" 05 de março de 2024"));
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("NCM"), QStringLiteral("COD_NCM"), QStringLiteral("00000000"),
                  QStringLiteral("DESCRICAO")),
        QStringLiteral("NCM GENERICO PARA DIVERSOS - NÃO RECOMENDÁVEL PELA RECEITA (SEFAZ)"));
    EXPECT_EQ(Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), QStringLiteral("VERSAO_SISTEMA")),
        QStringLiteral("10.000.0.001"));
    EXPECT_EQ(m.temposTef().value(QStringLiteral("TEF_TEMPO_TEF_MS_ESPERA_RESPOSTA_TEF")), 1500);

    // Commands whose screens are not built yet stay visible and disabled; built ones are enabled.
    ASSERT_NE(m.acao(QStringLiteral("MI_Produtos")), nullptr);
    EXPECT_EQ(m.acao(QStringLiteral("MI_Produtos"))->isEnabled(), Alvo_Registrado(QStringLiteral("TF_Produtos")));
    EXPECT_TRUE(m.acao(QStringLiteral("MI_Sobre"))->isEnabled());
    EXPECT_TRUE(m.acao(QStringLiteral("MI_ReducaoZ"))->isEnabled());
    EXPECT_EQ(m.acao(QStringLiteral("MI_Inv_Venda"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F5")));
}

// The indexes' statistics taken on the shop's first day and never again, then two years of days like it (a sale with
// its NFC-e, a receivable, the register's day and movement, the audit's lines): the logon and the main window's start
// read none of them.
TEST_F(MenuJanela, LogonEExibicaoNaoLeemOHistoricoComAsEstatisticasDoPrimeiroDia)
{
    definirSenhas({ { 1, "HISTORICO1" } });
    executarSql(
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_PED_ORC_OS, NR_NF, SERIE_NF, DATA_EMISSAO, "
          "STATUS, VR_TOTAL_LIQUIDO, CODIGO_CLIENTE) VALUES (100, 'NFC', 1, 'NFC01-1', 1, 1, '2024-03-04', 'Q', "
          "10, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA, TP_EMISS) VALUES (100, '100', 'S', 1)",
            "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, FILIAL, FORMA_PG, "
            "DATA_EMISSAO, DATA_VENCIMENTO, DATA_PAGAMENTO) VALUES (100, 'D1', 1, 10, 10, 'Q', 1, 1, '2024-03-04', "
            "'2024-03-04', '2024-03-04')",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-04', '01', 'LOJA', "
            "'F')",
            "INSERT INTO CAIXA (CHAVE_CAIXA, FILIAL, DATA, TURNO, DEPARTAMENTO, NUMERO_CONTA, VALOR, HISTORICO) VALUES "
            "(100, 1, '2024-03-04', '01', 'LOJA', -10, 10, 'SUPRIMENTO')",
            "INSERT INTO AUDITOR (CODIGO, DATA, HISTORICO) VALUES (100, '2024-03-04', 'LOGON')" });
    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_NF"), QStringLiteral("DUP_REC"),
        QStringLiteral("AB_CAIX"), QStringLiteral("CAIXA"), QStringLiteral("AUDITOR") };
    recalcularEstatisticas(tabelas);
    {
        // Day I before, each key above the ones the generators draw.
        UnidadeDeTrabalho u;
        const QString modelo = QStringLiteral("M.%1 = 100");
        for (const auto& [tabela, coluna] : { std::pair { "VEN_BASIC", "CHAVE_TABELA" },
                 std::pair { "VEN_NF", "CHAVE_TABELA" }, std::pair { "DUP_REC", "ORDEM" },
                 std::pair { "CAIXA", "CHAVE_CAIXA" }, std::pair { "AUDITOR", "CODIGO" } }) {
            const QString chave = QString::fromLatin1(coluna);
            QHash<QString, QString> trocas { { chave, QStringLiteral("M.%1 + I * 1000").arg(chave) } };
            if (chave == QLatin1String("ORDEM"))
                trocas.insert(QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("'D' || (1 + I)"));
            teste::Replica_Linhas(
                { QString::fromLatin1(tabela), modelo.arg(chave), trocas }, 730, u, QStringLiteral("-I"));
        }
        teste::Replica_Linhas(
            { QStringLiteral("AB_CAIX"), QStringLiteral("M.DATA = '2024-03-04'"), {} }, 730, u, QStringLiteral("-I"));
        u.commit();
    }
    const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
    ASSERT_TRUE(Confirma_Logon(PedidoLogon { QStringLiteral("HISTORICO1"), 1 }).has_value());
    criar().Rotinas_Exibicao();
    concluirExibicao();
    // None today: what they clean or check is found by key or by its own index.
    EXPECT_LT(teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes, 50);
}

TEST_F(MenuJanela, VersaoDiferentePedeASenhaDoSuporte)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-VERSAO_BANCO"), QString(), QString()));
    TF_Menu_Pellurix& m = criar();
    mensagens().responder({ RespOK, RespNao }); // "Sistema Desatualizado", then "not a technician"
    EXPECT_THROW(m.Rotinas_Exibicao(), ProgramaEncerrado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("o sistema está desatualizado")));
}

// A newer program (one more structure step) starts where the older one ran: it records its release in the
// installation, the upgrade recorded it in the database, and nothing is asked. The older program started there
// again is told it is older and needs the technician.
TEST_F(MenuJanela, ProgramaNovoGravaSuaVersaoEOAntigoEAvisado)
{
    const QString ini = arquivoConfigIB();
    Grava_Valor_Ini(ini, QStringLiteral("DIVERSOS"), QStringLiteral("VERSAO_SISTEMA"), QStringLiteral("10.000.0.001"));
    versaoPrograma().sVersaoSistema = QStringLiteral("10.017.001");
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-VERSAO_BANCO"), QStringLiteral("10.017.001"), QString()));
    EXPECT_TRUE(Verifica_Versoes());
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_EQ(Le_Valor_Ini(ini, QStringLiteral("DIVERSOS"), QStringLiteral("VERSAO_SISTEMA")),
        QStringLiteral("10.017.0.001"));

    versaoPrograma().sVersaoSistema = QStringLiteral("10.016.001");
    mensagens().responder({ RespOK, RespNao }); // "este executável está desatualizado", then "not a technician"
    EXPECT_FALSE(Verifica_Versoes());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("este executável está desatualizado")));
    EXPECT_EQ(
        Le_Valor_Ini(ini, QStringLiteral("DIVERSOS"), QStringLiteral("VERSAO_SISTEMA")), QStringLiteral("10.017.0.001"))
        << "an older program leaves the installation's release";
}

TEST_F(MenuJanela, CaminhosDaSaida)
{
    TF_Menu_Pellurix& m = criar();
    // Cancelled: the window stays and the connection is closed (it opens again on use).
    entradas().cancelar();
    EXPECT_EQ(m.Fechar_Sistema(), TF_Menu_Pellurix::Saida::Recusada);
    EXPECT_FALSE(F_DadosCad()->conectado());

    // Leaving with the backup not due and no backup tool installed (a new installation): offered, and "Sim" makes
    // the engine's backup into the program's folder, proven, telling where.
    entradas().escolher(0);
    mensagens().responder({ RespSim, RespOK });
    EXPECT_EQ(m.Fechar_Sistema(), TF_Menu_Pellurix::Saida::Sair);
    EXPECT_TRUE(iniciados.isEmpty());
    ASSERT_TRUE(mensagens().exibiu(QStringLiteral("Backup do banco de dados feito e conferido em:")))
        << mensagens().inesperadas().join(u'|').toStdString();
    const QString onde = mensagens().registros().last().texto.section(QLatin1Char('|'), 1).trimmed();
    EXPECT_TRUE(onde.contains(QStringLiteral("silent_bkp"))) << onde.toStdString();
    EXPECT_GT(QFileInfo(onde).size(), 0) << onde.toStdString();

    // With the installation's tool there, "Sim" starts it.
    QFile ferramenta(sessao().sPastaSistema + QStringLiteral("Backup.exe"));
    ASSERT_TRUE(ferramenta.open(QIODevice::WriteOnly));
    ferramenta.close();
    entradas().escolher(0);
    mensagens().responder(RespSim);
    EXPECT_EQ(m.Fechar_Sistema(), TF_Menu_Pellurix::Saida::Sair);
    EXPECT_EQ(iniciados, QStringList { QStringLiteral("Backup.exe") });

    // Leaving with the compulsory backup overdue: told, and the tool starts.
    iniciados.clear();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-BLOQUEIA_SISTEMA_BACKUP"), QStringLiteral("S"), QString()));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("DATA_ULTIMO_BACKUP"), QStringLiteral("02/03/2024"), QString()));
    entradas().escolher(0);
    mensagens().responder(RespOK);
    EXPECT_EQ(m.Fechar_Sistema(), TF_Menu_Pellurix::Saida::Sair);
    EXPECT_EQ(iniciados, QStringList { QStringLiteral("Backup.exe") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("É necessário realizar o Backup do seu Banco de Dados.")));

    // A new logon cancelled keeps the user.
    entradas().escolher(1);
    entradas().cancelar();
    mensagens().responder(RespOK);
    EXPECT_EQ(m.Fechar_Sistema(), TF_Menu_Pellurix::Saida::Recusada);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O logon foi cancelado.")));
    EXPECT_EQ(sessao().iCodigoUsuario, 1);
}

TEST_F(MenuJanela, JanelaAbertaPerguntaAntesDeSair)
{
    TF_Menu_Pellurix& m = criar();
    TF_TesteCadastro tela;
    tela.show();
    mensagens().responder(RespNao);
    EXPECT_EQ(m.Fechar_Sistema(), TF_Menu_Pellurix::Saida::Recusada);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Existem janelas do sistema que não foram Fechadas/Salvas.")));
    EXPECT_TRUE(entradas().registros().isEmpty()) << "the exit choice is not asked";
    EXPECT_TRUE(F_DadosCad()->conectado()) << "nothing changed";
}

// Leaving with another window still open, answering "Sim" to leave it: the program ends (its event loop with it),
// the open screen included, instead of running on, logged on, behind a closed main window.
TEST_F(MenuJanela, SairComJanelaAbertaEncerraOPrograma)
{
    TF_Menu_Pellurix& m = criar();
    m.show();
    concluirExibicao();
    TF_TesteCadastro tela;
    tela.show();
    mensagens().responder(RespSim); // "Existem janelas ... deseja ainda assim sair?"
    entradas().escolher(0); // "Sair do sistema"
    mensagens().responder(RespNao); // "FAZER BACKUP"
    constexpr int kAindaRodando = 99;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(kAindaRodando); });
    limite.start(10000);
    QTimer::singleShot(0, &m, [&m] { m.close(); });
    EXPECT_EQ(QApplication::exec(), 0) << "the program ran on after leaving";
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Existem janelas do sistema que não foram Fechadas/Salvas.")));
}

// "Sair", "Próxima" and "Anterior" act on the main window: once it is gone they are off, and running them reaches
// nothing (they closed a window already freed).
TEST_F(MenuJanela, ComandosDaJanelaSaemComEla)
{
    const char* comandos[] = { "MI_Sair", "Btn_Proxima", "Btn_Anterior" };
    criar();
    for (const char* nome : comandos)
        EXPECT_TRUE(Comando_Habilitado(*Comando_Menu(QLatin1String(nome)))) << nome;
    janela.reset();
    for (const char* nome : comandos) {
        EXPECT_FALSE(Comando_Habilitado(*Comando_Menu(QLatin1String(nome)))) << nome;
        EXPECT_FALSE(Executa_Comando_Menu(QLatin1String(nome))) << nome;
    }
}

TEST_F(MenuJanela, AtalhosEFiltroDeTeclas)
{
    TF_Menu_Pellurix& m = criar();
    m.AtivarTeclasAtalhoMenu(false);
    EXPECT_TRUE(m.acao(QStringLiteral("MI_Inv_Venda"))->shortcut().isEmpty());
    EXPECT_TRUE(m.acao(QStringLiteral("MI_Inv_Gaveta"))->shortcut().isEmpty());
    EXPECT_EQ(m.acao(QStringLiteral("MI_Inv_Filiais"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+F")))
        << "not one of the daily keys";
    m.AtivarTeclasAtalhoMenu(true);
    EXPECT_EQ(m.acao(QStringLiteral("MI_Inv_GerCaixa"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F3")));

    // Ctrl+Alt+Enter with no MySQL to reach: the one message, nothing else.
    mensagens().responder(RespOK);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(&m, &tecla);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().texto, QStringLiteral("Não foi possível conectar ao Mysql!"));
}

// Ctrl+Alt+F opens the branch register and the caption then names the company; the last six listings
// stand in "Outras listagens".
TEST_F(MenuJanela, FiliaisRenomeiaAJanelaEOutrasListagens)
{
    int abertas = 0;
    Registra_Alvo_Menu(QStringLiteral("TF_Filiais"), [&](const ComandoMenu&) { ++abertas; });
    TF_Menu_Pellurix& m = criar();
    m.acao(QStringLiteral("MI_Inv_Filiais"))->trigger();
    Remove_Alvo_Menu(QStringLiteral("TF_Filiais"));
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Pellurix - [PELLURIX DEMONSTRAÇÃO LTDA]"));

    QStringList outras;
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        if (c.grupo == QLatin1String("&6-Listagens") && c.submenu == QLatin1String("Outras listagens"))
            outras << c.nome;
    }
    EXPECT_EQ(outras,
        (QStringList { QStringLiteral("MI_LstBancos"), QStringLiteral("MI_LstTransportadoras"),
            QStringLiteral("MI_LstSubGrupos"), QStringLiteral("MI_LstAndamentos"),
            QStringLiteral("MI_LstGrupoServicos"), QStringLiteral("MI_LstCheques") }));
}

// Every caption of the toolbar fits its button in the font in use; with PELLURIX_CAPTURA naming a file,
// a picture of the window is also written there for a person to look at.
TEST_F(MenuJanela, LegendasDaBarraCabem)
{
    TF_Menu_Pellurix& m = criar();
    m.show();
    concluirExibicao();
    QCoreApplication::processEvents();
    int vistos = 0;
    for (QToolButton* b : m.findChildren<QToolButton*>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        ++vistos;
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
    }
    EXPECT_GT(vistos, 5);
    if (const QString arquivo = qEnvironmentVariable("PELLURIX_CAPTURA"); !arquivo.isEmpty()) {
        EXPECT_TRUE(m.grab().save(arquivo));
    }
    m.hide();
}

} // namespace
} // namespace pellurix
