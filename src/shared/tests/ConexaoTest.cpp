/*
 * Covers opening the Firebird database named in the settings file, the offer of an alternative
 * one, the description of its path, the guard around reconnection checks, and the MySQL settings
 * and connection. Most tests write a settings file into the test folder, call the connection code,
 * then look at its result and at the messages recorded. Replies to messages are queued before the
 * call that shows them, in the order they will be used. The main connection and the reconnection
 * flags are shared state, so tests that replace them put them back or close them.
 */
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mysql/DriverMySQL.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QFile>
#include <QSqlError>
#include <gtest/gtest-spi.h>

namespace pellurix {
namespace {

class Conexao : public BancoTeste { };

TEST_F(Conexao, AbreOBancoEmbutidoEOServidorInformaAVersao)
{
    EXPECT_TRUE(Testa_Conexao_Banco());
    // The engine reports its own version through the SYSTEM context; rdb$database has a single
    // row, so the query gives one value.
    const QVariant versao
        = Consulta_Valor_SQL(QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') from rdb$database"));
    // Only the major digit is fixed, so a newer 3.x engine still passes.
    EXPECT_TRUE(versao.toString().startsWith(QLatin1Char('3'))) << versao.toString().toStdString();
    EXPECT_TRUE(DataHora_Servidor().isValid());
}

TEST_F(Conexao, SemDatabaseUsaDatabase1ECaminhoRuimFalha)
{
    // The first argument of Conecta_Banco_Dados picks the key to read: with Database empty that
    // attempt fails, and Database1 has to be asked for by name.
    escreverConfigIB({ QStringLiteral("Database="), QStringLiteral("Database1=") + caminhoBanco() });
    EXPECT_FALSE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    EXPECT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database1"), false));
    EXPECT_TRUE(Testa_Conexao_Banco());

    escreverConfigIB({ QStringLiteral("Database=") + pasta(QStringLiteral("NAO_EXISTE.FDB")) });
    EXPECT_FALSE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    // Covers all three attempts above, since each passed false as the second argument and the
    // records accumulate.
    EXPECT_TRUE(mensagens().registros().isEmpty()) << "a falha silenciosa não mostra nada";
}

TEST_F(Conexao, FalhaComMensagensOfereceOAlternativoERecusarEncerra)
{
    escreverConfigIB({ QStringLiteral("Database=") + pasta(QStringLiteral("NAO_EXISTE.FDB")) });
    // RespOK answers the error notice and RespNao the offer of the alternative. Refusing leaves by
    // the ProgramaEncerrado exception, not by a false return.
    mensagens().responder({ RespOK, RespNao });
    EXPECT_THROW(Conecta_Banco_Dados(QStringLiteral("Database"), true), ProgramaEncerrado);
    // Has to be an ASSERT, because the next lines index both records.
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ERRO DE CONEXAO COM BANCO DE DADOS"));
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("ABRIR BANCO DE DADOS ALTERNATIVO (LOCAL)"));
}

TEST_F(Conexao, AceitarOAlternativoAbreOBancoDeConfigIBa)
{
    escreverConfigIB({ QStringLiteral("Database=") + pasta(QStringLiteral("NAO_EXISTE.FDB")) });
    QFile alternativo(pasta(QStringLiteral("ConfigIBa.Ini")));
    ASSERT_TRUE(alternativo.open(QIODevice::WriteOnly));
    alternativo.write(("[ibConnection]\r\nDatabase=" + caminhoBanco() + "\r\n").toUtf8());
    // Closing flushes the text to disk, so the connection code finds a complete file when it reads
    // it.
    alternativo.close();
    mensagens().responder({ RespOK, RespSim });
    // The result speaks of the database asked for, so it is false even though the alternative was
    // opened; conectado() tells whether there is a usable connection.
    EXPECT_FALSE(Conecta_Banco_Dados(QStringLiteral("Database"), true));
    EXPECT_TRUE(F_DadosCad()->conectado());
    EXPECT_TRUE(Testa_Conexao_Banco());
}

TEST_F(Conexao, BancoArquivoMortoAvisa)
{
    // The copy has the same contents as the normal test database, so the notice can only come from
    // its name. It appears even with messages turned off, and the connection still succeeds.
    QFile::copy(caminhoBanco(), pasta(QStringLiteral("Base_Morto.fdb")));
    escreverConfigIB({ QStringLiteral("Database=") + pasta(QStringLiteral("Base_Morto.fdb")) });
    mensagens().responder(RespOK);
    EXPECT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ARQUIVO MORTO")));
}

TEST_F(Conexao, DescricaoDoCaminhoDoBanco)
{
    const struct {
        const char* database;
        bool local;
        // Null means the folder is not checked for that row. For servidor:C:\Dados\BASE.FDB the
        // drive gives way to the server name, the file name is dropped and the rest is
        // upper-cased, giving \\SERVIDOR\DADOS\.
        const char* pasta;
    } casos[] = {
        { "C:\\Dados\\BASE.FDB", true, "\\\\C:\\DADOS\\" },
        { "localhost:C:\\Dados\\BASE.FDB", true, "C:\\DADOS\\" },
        { "127.0.0.1:C:\\Dados\\BASE.FDB", true, nullptr },
        { "servidor:C:\\Dados\\BASE.FDB", false, "\\\\SERVIDOR\\DADOS\\" },
    };
    for (const auto& c : casos) {
        escreverConfigIB({ QStringLiteral("Database=") + QString::fromLatin1(c.database) });
        EXPECT_EQ(Servidor_Banco_Local(), c.local) << c.database;
        if (c.pasta) {
            EXPECT_EQ(getCaminhoBancoBancoDadosUsadoPellurix(), QString::fromLatin1(c.pasta)) << c.database;
        }
    }
    // Reads the settings left by the last row of the loop.
    EXPECT_EQ(Nome_Arquivo_Banco_Dados(), QStringLiteral("BASE.FDB"));
}

TEST_F(Conexao, VerificaReconexaoNaoReentraNemRepeteLogoAposUmTeste)
{
    int chamadas = 0;
    definirVerificadorConexao([&] {
        ++chamadas;
        // The flag is up while the check runs. Without it the nested call below would enter this
        // function again without end, and chamadas would pass 1.
        EXPECT_TRUE(vigiaConexao().bVerificandoConexao);
        Verifica_Reconexao(); // a timer firing during the check returns at once
        return true;
    });
    Verifica_Reconexao();
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(vigiaConexao().bVerificandoConexao);
    // With this flag set the next call skips the check, so chamadas stays at 1.
    vigiaConexao().bConexaoRecemTestada = true;
    Verifica_Reconexao();
    EXPECT_EQ(chamadas, 1);
    // The function captures the local chamadas by reference, so it must not stay installed after
    // the test returns.
    definirVerificadorConexao(nullptr);
}

// Against a Firebird server on 127.0.0.1 ("host/port:path"), with the password stored encrypted.
TEST_F(Conexao, ServidorFirebirdPorHostEPorta)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ServidorFirebirdTeste servidor;
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
    const QString arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
    ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
    // QFile::copy carries over the permissions of the source; setting them here keeps the copy
    // writable even if the model is read-only.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString senha = Cifra_Segredo(servidor.senha());
    const QString comPorta = servidor.endereco(arquivo);
    escreverConfigIB({ QStringLiteral("Database=") + comPorta, QStringLiteral("User_Name=SYSDBA"),
        QStringLiteral("Password=") + senha });
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false)) << comPorta.toStdString();
    EXPECT_TRUE(Servidor_Banco_Local());
    // The accented letter shows that text survives the trip to the server and back.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TESTE-SERVIDOR"), QStringLiteral("Olá, servidor"), QStringLiteral("N")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("TESTE-SERVIDOR")), QStringLiteral("Olá, servidor"));
    // Address and user stay the same, so the failure comes from the password alone.
    escreverConfigIB({ QStringLiteral("Database=") + comPorta, QStringLiteral("User_Name=SYSDBA"),
        QStringLiteral("Password=senha-errada") });
    EXPECT_FALSE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    // The server is a local object destroyed on return, so the main connection is closed before it
    // goes.
    F_DadosCad()->fechar();
}

// A function of its own because EXPECT_FATAL_FAILURE takes a statement that cannot use the test's
// local variables, and a fatal failure returns from the function it happens in.
void exigeServidor()
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
}

// A machine where no server can start never passes the server-mode tests silently under CI.
TEST(ServidorFirebirdTeste, SemServidorSobCIFalha)
{
    // Both values are saved before being overwritten and restored below, or later tests in this
    // process would look for a server at the false path.
    const QByteArray ci = qgetenv("CI");
    const QByteArray servidor = qgetenv("PELLURIX_FB_SERVIDOR");
    qputenv("CI", "true");
    qputenv("PELLURIX_FB_SERVIDOR", "/nao/existe/firebird");
    EXPECT_FATAL_FAILURE(exigeServidor(), "servidor Firebird indisponível sob CI");
    for (const auto& [nome, valor] : { std::pair { "CI", ci }, std::pair { "PELLURIX_FB_SERVIDOR", servidor } }) {
        // qgetenv gives a null array for a variable that was not set, as opposed to an empty one,
        // so it is removed again instead of being left defined but empty.
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
}

TEST(VersaoArquivo, BibliotecaClienteDoFirebirdTemVersao3)
{
    EXPECT_TRUE(plataforma::versaoClienteFirebird().startsWith(QStringLiteral("3.")));
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

class ConfiguracaoMySQL : public AmbienteTeste { };

TEST_F(ConfiguracaoMySQL, PadroesSemArquivoESenhaCifrada)
{
    // Must be read before the file below is written, since these are the values used when there is
    // none.
    ConfigMySQL semArquivo = Le_ConfigMySQL();
    EXPECT_EQ(semArquivo.hostName, QStringLiteral("localhost"));
    EXPECT_EQ(semArquivo.database, QStringLiteral("pellurix"));
    EXPECT_TRUE(semArquivo.userName.isEmpty()) << "no account lives in the code";
    EXPECT_TRUE(semArquivo.password.isEmpty());
    EXPECT_TRUE(semArquivo.autoCommit);

    QFile ini(pasta(QStringLiteral("ConfigMySQL.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[OpenMySQL50]\r\nHostName=base.remota\r\nUser_Name=loja\r\nPassword="
        + Cifra_Segredo(QStringLiteral("s3gr3d0")) + "\r\nAutoCommit=False\r\n")
                  .toUtf8());
    ini.close();
    const ConfigMySQL lida = Le_ConfigMySQL();
    EXPECT_EQ(lida.hostName, QStringLiteral("base.remota"));
    EXPECT_EQ(lida.userName, QStringLiteral("loja"));
    EXPECT_EQ(lida.password, QStringLiteral("s3gr3d0"));
    EXPECT_FALSE(lida.autoCommit);
}

TEST_F(ConfiguracaoMySQL, ConexaoAbertaDeNovoComOsAjustesDados)
{
    // Nothing answers MySQL here: the connection comes back closed with the reason, under its name, with
    // the settings of the last call (a second call reuses the connection, it does not add one).
    const QString nome = QStringLiteral("TesteMySQL");
    {
        ConfigMySQL c;
        c.hostName = QStringLiteral("127.0.0.1");
        c.database = QStringLiteral("loja");
        c.userName = QStringLiteral("caixa");
        c.password = QStringLiteral("s3gr3d0");
        // Copies of a QSqlDatabase refer to the same connection, which is why primeira shows
        // matriz after the second call.
        const QSqlDatabase primeira = Abre_Conexao_MySQL(nome, c);
        c.database = QStringLiteral("matriz");
        c.userName = QStringLiteral("gerente");
        QString erro;
        const QSqlDatabase db = Abre_Conexao_MySQL(nome, c, erro);
        EXPECT_EQ(QSqlDatabase::connectionNames().count(nome), 1);
        EXPECT_EQ(primeira.databaseName(), QStringLiteral("matriz"));
        EXPECT_EQ(db.driverName(), mysql::nomeDriverMySQL());
        EXPECT_EQ(db.hostName(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(db.userName(), QStringLiteral("gerente"));
        EXPECT_EQ(db.password(), QStringLiteral("s3gr3d0"));
        // The whole string is compared, so adding, dropping or reordering an option fails here.
        EXPECT_EQ(
            db.connectOptions(), QStringLiteral("CONNECT_TIMEOUT=5;READ_TIMEOUT=30;WRITE_TIMEOUT=30;TLS=EXIGIDO"));
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(erro.isEmpty());
    }
    // Both handles ended with the block above; Qt warns when a connection is removed while a
    // handle to it is still alive.
    QSqlDatabase::removeDatabase(nome);
}

// A password this installation cannot decrypt stops before any login, naming the file, instead of being
// sent empty and refused by the server.
TEST_F(ConfiguracaoMySQL, SenhaQueNaoSeDecifraParaNomeandoOArquivo)
{
    QFile ini(pasta(QStringLiteral("ConfigMySQL.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[OpenMySQL50]\r\nHostName=127.0.0.1\r\nUser_Name=loja\r\nPassword=ENC1:nao-e-desta-chave\r\n");
    ini.close();
    // Reading does not fail on the bad password; the reason is kept in problema for the caller to
    // act on.
    const ConfigMySQL c = Le_ConfigMySQL();
    EXPECT_TRUE(c.problema.contains(QStringLiteral("ConfigMySQL.Ini"))) << c.problema.toStdString();
    QString erro;
    EXPECT_FALSE(Abre_Conexao_MySQL(QStringLiteral("TesteSenha"), c, erro).isOpen());
    // The text equals problema exactly, so the reason comes from reading the settings and not from
    // a login attempt.
    EXPECT_EQ(erro, c.problema);
    QSqlDatabase::removeDatabase(QStringLiteral("TesteSenha"));
}

} // namespace
} // namespace pellurix
