/*
 * Checks how the reconnection code names the server, words its error messages, diagnoses a broken
 * connection and recovers from it. The message tests write a small ConfigIB.ini into the test
 * folder, pass hand-filled findings to MontaMensagem, and read the day's log back. The last tests
 * run against a private Firebird server holding a copy of the model database. There the connection
 * is opened first, the server is stopped, and the window has to bring the connection back while
 * verificaConexao is still running.
 */
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Cifra.h"
#include "shell/forms/TF_Recon.h"
#include "shell/recon/AchadosRecon.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace pellurix {
namespace {

// Separates a host from a drive letter, since both stand before a colon.
// "servidor/3050:C:\Dados\BASE.FDB" gives "servidor", with the port dropped, while
// "C:\Dados\BASE.FDB" gives an empty string, as do a local path, a bare file name and blanks.
TEST(Recon, ExtraiServidor)
{
    const struct {
        const char* caminho;
        const char* servidor;
    } casos[] = {
        { "servidor/3050:C:\\Dados\\BASE.FDB", "servidor" },
        { "servidor:C:\\Dados\\BASE.FDB", "servidor" },
        { "127.0.0.1:/srv/dados/base.fdb", "127.0.0.1" },
        { "C:\\Dados\\BASE.FDB", "" },
        { "/home/dados/base.fdb", "" },
        { "base.fdb", "" },
        { "  ", "" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtraiServidor(QString::fromLatin1(c.caminho)), QString::fromLatin1(c.servidor)) << c.caminho;
}

class MensagemRecon : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // The messages quote this Database line, so the tests below search for the same text. The
        // file is closed when ini goes out of scope, before a test body reads it.
        QFile ini(pasta(QStringLiteral("ConfigIB.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[ibConnection]\r\nDatabase=servidor:C:\\Dados\\BASE.FDB\r\n");
    }
    QString logDoDia() const
    {
        const QDir pastaLogs(plataforma::caminhoLocal(pastaLogsRede()));
        const QStringList arquivos = pastaLogs.entryList({ QStringLiteral("LogRede_A*.txt") });
        // No match, or more than one, gives an empty string, so a count made on the result fails
        // instead of reading an arbitrary log.
        if (arquivos.size() != 1)
            return {};
        QFile f(pastaLogs.filePath(arquivos.first()));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }
};

TEST_F(MensagemRecon, ConfiguracaoAusenteServidorLocal)
{
    AchadosRecon a;
    a.configuracaoAusente = true;
    const auto m = MontaMensagem(a, TestesRecon { false, false, false }, true, false);
    EXPECT_EQ(m.titulo, QStringLiteral("Sem Conexão com Banco de Dados (FireBird)"));
    EXPECT_TRUE(m.detalhes.startsWith(
        QStringLiteral("O sistema não conseguiu localizar o Arquivo de Configuração no caminho:\r\n")
        + sessao().sPastaSistema + QStringLiteral("ConfigIB.ini")));
    EXPECT_TRUE(m.mensagem.contains(QStringLiteral("NÃO CONSEGUIU localizar o arquivo ConfigIB.ini na pasta.")));
    EXPECT_TRUE(m.mensagem.endsWith(m.detalhes));
}

TEST_F(MensagemRecon, BancoRecusadoEmServidorRemotoEPingQueNaoFoiFeito)
{
    AchadosRecon a;
    a.consultaFalhou = true;
    // The read test is off, while the write and ping tests are on. The findings carry only
    // consultaFalhou, so writing and ping keep their unset values and the text must report both as
    // not achieved.
    const auto m = MontaMensagem(a, TestesRecon { false, true, true }, false, false);
    EXPECT_EQ(m.titulo, QStringLiteral("Problemas na sua Rede Local"));
    EXPECT_TRUE(m.detalhes.contains(QStringLiteral("Database=servidor:C:\\Dados\\BASE.FDB")));
    EXPECT_TRUE(m.detalhes.contains(QStringLiteral("Não damos garantia em uso do sistema por WiFi.")));
    EXPECT_TRUE(m.detalhes.contains(QStringLiteral("ConfigIB.ini")))
        << "the read test is off, the configuration part still ends with the path";
    EXPECT_TRUE(m.detalhes.contains(QStringLiteral("O sistema NAO CONSEGUIU gravar um arquivo")));
    EXPECT_TRUE(
        m.detalhes.endsWith(QStringLiteral("O sistema não conseguiu realizar uma tentativa de ping no servidor.")));

    // With the last argument true, the details are still returned but stay out of the main
    // message. An empty details string would also fail here, because contains() is true for an
    // empty string.
    const auto cancelada = MontaMensagem(a, TestesRecon { false, true, true }, false, true);
    EXPECT_FALSE(cancelada.mensagem.contains(cancelada.detalhes));
    const QString log = logDoDia();
    EXPECT_EQ(log.count(QStringLiteral("INICIO LOG")), 2) << "every message building adds an entry";
}

TEST_F(MensagemRecon, DiagnosticoComGravacaoEPing)
{
    // The database does not exist on this host, so the connection test fails whatever listens
    // there. The configuration and write findings must still come out true, which shows that one
    // failure does not stop the other checks.
    const AchadosRecon a = diagnosticarConexao(sessao().sPastaSistema + QStringLiteral("ConfigIB.ini"),
        sessao().sPastaSistema, TestesRecon { true, true, true }, QStringLiteral("127.0.0.1:/nao/existe.fdb"));
    EXPECT_FALSE(a.configuracaoAusente);
    EXPECT_FALSE(a.conexaoTesteOk);
    EXPECT_TRUE(a.configuracaoLegivel);
    EXPECT_TRUE(a.arquivoGravado);
    // The ping findings are checked only where a ping program is found in one of these two places;
    // the other expectations hold without it.
    if (QFile::exists(QStringLiteral("/usr/bin/ping")) || QFile::exists(QStringLiteral("/bin/ping"))) {
        EXPECT_TRUE(a.logPingExiste);
        EXPECT_TRUE(a.pingRespondeu);
    }
}

// Builds a live connection to a server that the test can stop and start, plus the reconnection
// window under test. The connection goes through the written ConfigIB.ini, so stopping the server
// cuts it.
class Reconexao : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the server is started.
        if (HasFatalFailure())
            return;
        PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
        servidor = std::make_unique<ServidorFirebirdTeste>();
        ASSERT_TRUE(servidor->iniciar()) << servidor->erro().toStdString();
        arquivo = pasta(QStringLiteral("RECON.FDB"));
        ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
        escreverConfigIB({ QStringLiteral("Database=") + servidor->endereco(arquivo),
            QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Password=") + Cifra_Segredo(servidor->senha()) });
        // An exception while opening becomes a test failure with its own text. FAIL returns at
        // once, leaving recon null, which TearDown accepts.
        try {
            F_DadosCad()->abrir(ConfigConexao::ler(arquivoConfigIB()), QStringLiteral("Database"));
        } catch (const std::exception& erro) {
            FAIL() << erro.what();
        }
        // The pauses are shared by the class, not held by one window, so they are set before the
        // window is created.
        TF_Recon::pausas() = TF_Recon::Pausas { 0, 0, 5000, 5000 };
        recon = std::make_unique<TF_Recon>(true);
        recon->testes = TestesRecon { true, true, false };
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the window goes while the server object still
        // exists, and the base environment goes last.
        recon.reset();
        servidor.reset();
        BancoTeste::TearDown();
    }

    std::unique_ptr<ServidorFirebirdTeste> servidor;
    QString arquivo;
    std::unique_ptr<TF_Recon> recon;
};

// One test drives the whole story, so only one private server runs at a time.
TEST_F(Reconexao, ServidorQueCaiEVolta)
{
    EXPECT_TRUE(recon->verificaConexao()) << "a working connection shows nothing";
    EXPECT_FALSE(recon->isVisible());
    EXPECT_TRUE(vigiaConexao().bConexaoRecemTestada);
    // The successful check above left this flag set. It is cleared by hand so that the next check
    // does not start with the earlier result.
    vigiaConexao().bConexaoRecemTestada = false;

    servidor->parar();
    bool viuMensagem = false;
    int tentativasNaPrimeiraSerie = 0;
    bool agiu = false;
    // Acts once the window shows its message (not while the first check is still running).
    QTimer vigia;
    // verificaConexao does not return while the window waits for the user, so the clicks have to
    // come from a timer that fires inside that call.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (agiu || !recon->isVisible() || recon->aguardeVisivel())
            return;
        // Set before the clicks, because a series of attempts may process events and let this
        // timer fire again in the middle of it.
        agiu = true;
        viuMensagem = recon->mensagemAtual().contains(QStringLiteral("DETALHES PARA EQUIPE TÉCNICA"));
        recon->btTentarReconClick(); // five attempts while the server is still down
        // The counter ends one past the last attempt, so five failed attempts leave it at 6.
        tentativasNaPrimeiraSerie = recon->tentativaAtual();
        if (servidor->iniciar())
            recon->btTentarReconClick(); // a new series: its first attempt finds the server
    });
    vigia.start(20);
    // The result is that of the first check, so it is false even though the connection is back by
    // the time the call returns. Testa_Conexao_Banco below confirms the recovery.
    EXPECT_FALSE(recon->verificaConexao()) << "the first check failed";
    vigia.stop();
    EXPECT_TRUE(viuMensagem);
    EXPECT_EQ(tentativasNaPrimeiraSerie, 6) << "the series ended after five attempts";
    EXPECT_FALSE(recon->isVisible());
    EXPECT_FALSE(vigiaConexao().bVerificandoConexao);
    EXPECT_TRUE(Testa_Conexao_Banco());
}

TEST_F(Reconexao, FecharSistemaEncerra)
{
    // Under test, closing the system arrives as an exception, so the test process survives and can
    // check it.
    EXPECT_THROW(recon->btFecharSistemaClick(), ProgramaEncerrado);
}

} // namespace
} // namespace pellurix
