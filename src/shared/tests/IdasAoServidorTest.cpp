#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/ProxyDeIdas.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <functional>

namespace pellurix {
namespace {

// The program's connection to a server of its own, through a relay that counts the round trips: on a network
// (and on this machine's loopback) each one is a wait, whatever the statement costs the server.
class IdasAoServidor : public EstacoesServidor<BancoTeste> {
protected:
    void SetUp() override
    {
        EstacoesServidor<BancoTeste>::SetUp();
        if (HasFatalFailure())
            return;
        PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
        ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        proxy = std::make_unique<teste::ProxyDeIdas>(servidor.porta());
        ASSERT_NE(proxy->porta(), 0);
        conectarPeloProxy();
        if (HasFatalFailure())
            return;
        Executa_Unidade_De_Trabalho(QStringLiteral("Tabela"), [](TDescTransacao& t) {
            Executa_SQL_Comando(
                QStringLiteral("CREATE TABLE IDAS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))"), t);
        });
        Executa_Unidade_De_Trabalho(QStringLiteral("Linhas"), [](TDescTransacao& t) {
            for (int i = 1; i <= 300; ++i)
                Executa_SQL_Comando(QStringLiteral("INSERT INTO IDAS (ID, NOME) VALUES (?, ?)"), t,
                    { i, QStringLiteral("LINHA %1").arg(i) });
        });
    }

    void conectarPeloProxy()
    {
        conectar(QStringLiteral("127.0.0.1/%1:%2").arg(proxy->porta()).arg(arquivo), servidor.senha());
    }

    // What the clients sent, once the relay has had nothing more to pass on for a while: a client may still be
    // speaking after its call returned (the end of a connection).
    unsigned long long bytesAssentados() const
    {
        unsigned long long bytes = proxy->bytesDosClientes();
        QElapsedTimer espera;
        espera.start();
        for (;;) {
            QThread::msleep(200);
            const unsigned long long agora = proxy->bytesDosClientes();
            if (agora == bytes || espera.elapsed() > 5000)
                return agora;
            bytes = agora;
        }
    }

    // Trips of the action, run once before so that its statements are prepared.
    unsigned long long idasDe(const std::function<void()>& acao)
    {
        acao();
        const unsigned long long antes = proxy->idas();
        acao();
        return proxy->idas() - antes;
    }

    std::unique_ptr<teste::ProxyDeIdas> proxy;
};

// A select whose rows fit the client's first batch is one trip (the client sends the execute with the first fetch
// and closes the cursor with the next packet); a write in a unit is one trip, its count of rows being asked only by
// a caller that wants it.
TEST_F(IdasAoServidor, CadaComandoCustaUmaIda)
{
    const QString umaLinha = QStringLiteral("SELECT NOME FROM IDAS WHERE ID = ?");
    const QString altera = QStringLiteral("UPDATE IDAS SET NOME = ? WHERE ID = ?");
    int novo = 1000;
    struct Caso {
        const char* nome;
        std::function<void()> acao;
        unsigned long long idas;
    };
    const std::vector<Caso> casos {
        { "select de uma linha", [&] { Consulta_Valor_SQL(umaLinha, { 7 }); }, 1 },
        { "select sem linha", [&] { Consulta_Valor_SQL(umaLinha, { -7 }); }, 1 },
        { "select de 300 linhas",
            [] {
                QSqlQuery q = Executa_Select(QStringLiteral("SELECT ID, NOME FROM IDAS"));
                while (q.next()) { }
            },
            1 },
        { "unidade vazia: início e commit",
            [] {
                UnidadeDeTrabalho u;
                u.commit();
            },
            2 },
        { "unidade com 10 updates",
            [&] {
                UnidadeDeTrabalho u;
                for (int i = 0; i < 10; ++i)
                    Executa_SQL_Comando(altera, u, { QStringLiteral("X"), 5 + i });
                u.commit();
            },
            12 },
        { "unidade com 10 inserts",
            [&] {
                UnidadeDeTrabalho u;
                for (int i = 0; i < 10; ++i)
                    Executa_SQL_Comando(QStringLiteral("INSERT INTO IDAS (ID, NOME) VALUES (?, ?)"), u,
                        { ++novo, QStringLiteral("N") });
                u.commit();
            },
            12 },
        { "unidade com 10 selects",
            [&] {
                UnidadeDeTrabalho u;
                const TransacaoEmUso emUso(u);
                for (int i = 0; i < 10; ++i)
                    Consulta_Valor_SQL(umaLinha, { 7 + i });
                u.commit();
            },
            12 },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(idasDe(c.acao), c.idas) << c.nome;
}

// The rows a write changed are still told to the caller that asks, in its unit or after the commit, and a write
// that failed tells none.
TEST_F(IdasAoServidor, LinhasAlteradasContinuamContadas)
{
    UnidadeDeTrabalho u;
    const TransacaoEmUso emUso(u);
    struct Caso {
        const char* sql;
        QVariantList valores;
        int linhas;
    };
    const std::vector<Caso> casos {
        { "UPDATE IDAS SET NOME = ? WHERE ID BETWEEN ? AND ?", { QStringLiteral("T"), 10, 12 }, 3 },
        { "UPDATE IDAS SET NOME = ? WHERE ID < ?", { QStringLiteral("T"), 0 }, 0 },
        { "INSERT INTO IDAS (ID, NOME) VALUES (?, ?)", { 5000, QStringLiteral("N") }, 1 },
        { "INSERT INTO IDAS (ID, NOME) VALUES (?, ?)", { 5000, QStringLiteral("N") }, -1 }, // the key is taken
        { "DELETE FROM IDAS WHERE ID BETWEEN ? AND ?", { 20, 21 }, 2 },
        { "UPDATE IDAS SET NOME = ? WHERE ID = ? RETURNING ID", { QStringLiteral("R"), 30 }, 1 },
    };
    for (const Caso& c : casos) {
        QSqlQuery q = Cria_Query(QString::fromLatin1(c.sql));
        for (const QVariant& v : c.valores)
            q.addBindValue(v);
        EXPECT_EQ(q.exec(), c.linhas >= 0) << c.sql;
        EXPECT_EQ(q.numRowsAffected(), c.linhas) << c.sql;
        EXPECT_EQ(q.numRowsAffected(), c.linhas) << c.sql << " (asked again)";
    }
    QSqlQuery depois = Cria_Query(QStringLiteral("UPDATE IDAS SET NOME = ? WHERE ID BETWEEN ? AND ?"));
    depois.addBindValue(QStringLiteral("D"));
    depois.addBindValue(40);
    depois.addBindValue(43);
    ASSERT_TRUE(depois.exec());
    u.commit();
    EXPECT_EQ(depois.numRowsAffected(), 4);
}

// A BLOB value short enough goes inside the statement's message and comes back byte for byte, as one written by
// parts does: texts in the column's character set, binary data raw, an empty value empty (not NULL).
TEST_F(IdasAoServidor, BlobCurtoVaiNaMensagemEVoltaIgual)
{
    Executa_Unidade_De_Trabalho(QStringLiteral("Tabela"), [](TDescTransacao& t) {
        Executa_SQL_Comando(QStringLiteral("CREATE TABLE BLOBS (ID INTEGER NOT NULL PRIMARY KEY, "
                                           "TEXTO BLOB SUB_TYPE TEXT, DADOS BLOB SUB_TYPE BINARY)"),
            t);
    });
    QByteArray todosOsBytes(256 * 40, '\0');
    for (int i = 0; i < todosOsBytes.size(); ++i)
        todosOsBytes[i] = char(i);
    const QString acentos = QStringLiteral("AÇÚCAR ÇÃÉ ñ € \r\n");
    struct Caso {
        QVariant texto;
        QVariant dados;
        qint64 bytesDoTexto;
    };
    const std::vector<Caso> casos {
        { acentos, QByteArray("\0\x81\x8d\xff", 4), 17 },
        { QString(), QByteArray(), 0 },
        { QString(32000, QChar(u'É')), todosOsBytes.left(32000), 32000 }, // the longest in the message
        { QString(32001, QChar(u'€')), todosOsBytes.left(32001), 32001 }, // the shortest written by parts
        { QString(100, QLatin1Char('x')), todosOsBytes, 100 },
    };
    int id = 0;
    for (const Caso& c : casos) {
        ++id;
        Executa_Unidade_De_Trabalho(QStringLiteral("Blob"), [&](TDescTransacao& t) {
            Executa_SQL_Comando(QStringLiteral("INSERT INTO BLOBS (ID, TEXTO, DADOS) VALUES (?, ?, ?)"), t,
                { id, c.texto.toString(), c.dados.toByteArray() });
        });
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT TEXTO, DADOS, OCTET_LENGTH(TEXTO), TEXTO IS NULL, "
                                                    "DADOS IS NULL FROM BLOBS WHERE ID = ?"),
            { id });
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), c.texto.toString()) << id;
        EXPECT_EQ(q.value(1).toByteArray(), c.dados.toByteArray()) << id;
        EXPECT_EQ(q.value(2).toLongLong(), c.bytesDoTexto) << id;
        EXPECT_FALSE(q.value(3).toBool()) << id;
        EXPECT_FALSE(q.value(4).toBool()) << id;
    }
    const unsigned long long antes = proxy->idas();
    UnidadeDeTrabalho u;
    Executa_SQL_Comando(
        QStringLiteral("INSERT INTO BLOBS (ID, TEXTO, DADOS) VALUES (?, ?, ?)"), u, { 99, acentos, QByteArray("abc") });
    u.commit();
    EXPECT_EQ(proxy->idas() - antes, 3u) << "start, insert, commit";
}

// Closing costs the server the same however many statements the connection prepared: the detach frees them there
// at once (released one by one before it, each was a request of its own). The close stays clean: what was
// committed is there, and the server holds nothing of the connection.
TEST_F(IdasAoServidor, FecharNaoDevolveComandoPorComando)
{
    const auto bytesDoFecho = [&](int comandos) {
        for (int i = 0; i < comandos; ++i)
            Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM IDAS WHERE ID = ? + %1").arg(i), { 7 });
        Executa_Unidade_De_Trabalho(QStringLiteral("Antes de fechar"), [&](TDescTransacao& t) {
            Executa_SQL_Comando(QStringLiteral("INSERT INTO IDAS (ID, NOME) VALUES (?, ?)"), t,
                { 2000 + comandos, QStringLiteral("F") });
        });
        const unsigned long long antes = bytesAssentados();
        F_DadosCad()->fechar();
        return bytesAssentados() - antes;
    };
    const unsigned long long comUm = bytesDoFecho(1);
    conectarPeloProxy();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long long comSetenta = bytesDoFecho(71);
    EXPECT_LT(comSetenta, comUm + 70) << "bytes sent at the close: " << comUm << " with 1 statement, " << comSetenta
                                      << " with 71";

    conectarPeloProxy();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM IDAS WHERE ID IN (2001, 2071)")).toInt(), 2);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                                "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
                  .toInt(),
        0);
}

} // namespace
} // namespace pellurix
