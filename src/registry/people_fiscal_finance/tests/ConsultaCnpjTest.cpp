/*
 * Exercises the CNPJ query over real HTTP against a small server inside the test process. The
 * fixture starts the server, stores its address in CONFIG and shortens the time limit; each test
 * then registers answers by CNPJ and runs the query, which reads its address from CONFIG. The
 * tests cover how fields are cleaned, how each failure becomes an exception text, and which
 * service addresses are accepted. Later tests redirect the query by updating the same CONFIG row.
 */
#include "registry/people_fiscal_finance/ConsultaCnpj.h"

#include "shared/core/Erros.h"
#include "testsupport/AmbienteTeste.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace pellurix {
namespace {

// A loopback HTTP peer: each path answers its status and body; the path "/lento/" never answers.
class PeerCnpj : public QObject {
public:
    // Listening without a port number lets the system pick a free one, which base() reads
    // afterwards. The handlers run in the thread that created the peer, when its event loop turns.
    PeerCnpj()
    {
        m_servidor.listen(QHostAddress::LocalHost);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_servidor.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray pedido = s->readAll();
                // The path is the second word of the request line, as in "GET
                // /api/cnpj/v1/11222333000181 HTTP/1.1".
                const QByteArray caminho = pedido.split(' ').value(1);
                // Counted before the slow path is tested, so requests left unanswered count too.
                ++pedidos;
                if (caminho.startsWith("/lento/"))
                    return;
                // The key is what follows the last slash, here the CNPJ digits, so the same
                // answers serve whatever base path is configured.
                const auto [status, corpo] = respostas.value(caminho.mid(caminho.lastIndexOf('/') + 1));
                // Content-Length counts the bytes of the UTF-8 body, not its characters; accented
                // messages would be cut short otherwise.
                s->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                    + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
                // Qt sends what is still waiting to be written before it closes the connection.
                s->disconnectFromHost();
            });
        });
    }
    QString base(const char* caminho = "/api/cnpj/v1/") const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()) + QLatin1String(caminho);
    }
    // Status line text and body by CNPJ digits, filled by each test before its query.
    QHash<QByteArray, std::pair<QByteArray, QByteArray>> respostas;
    int pedidos = 0;

private:
    QTcpServer m_servidor;
};

class ConsultaCnpj : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // A short limit lets the case of the silent service end quickly.
        definirTempoLimiteConsultaCNPJ(1500);
        // The port changes from run to run, so the address can only be stored now. The peer is a
        // member and is already listening when SetUp starts.
        const QString sql = QStringLiteral("insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values "
                                           "(9000, 'GERAL-URL_CONSULTA_CNPJ', '%1', 1)")
                                .arg(peer.base());
        executarSql({ sql.toUtf8().constData() });
    }
    void TearDown() override
    {
        // The limit is not part of the fixture, so it would stay short for the tests that follow
        // if it were not set again.
        definirTempoLimiteConsultaCNPJ(30000);
        BancoTeste::TearDown();
    }
    PeerCnpj peer;
};

TEST_F(ConsultaCnpj, RespostasDoServico)
{
    // The answer mixes normal values with fillers: null, a phone of zeros and "*" stand for no
    // data. The last field has the name of another key inside its value, which must not be taken
    // for the company name.
    peer.respostas.insert("11222333000181",
        { "200 OK",
            R"({"razao_social":"ACME, COMERCIO E SERVICOS LTDA","nome_fantasia":"ACME","logradouro":"PAULISTA",)"
            R"("descricao_tipo_de_logradouro":"AVENIDA","numero":"S/N","bairro":"BELA VISTA","complemento":null,)"
            R"("municipio":"SAO PAULO","uf":"SP","cep":"01310100","codigo_municipio_ibge":3550308,)"
            R"("ddd_telefone_1":"1133334444","ddd_telefone_2":"00000000","email":"*","descricao_situacao_cadastral":"ATIVA",)"
            R"("cnae_fiscal_descricao":"razao_social falsa"})" });
    TConsultaCNPJ c;
    ASSERT_TRUE(c.ConsultaCNPJ(QStringLiteral("11.222.333/0001-81"), QStringLiteral("BRASILAPI")));
    EXPECT_EQ(c.razaoSocial, QStringLiteral("ACME, COMERCIO E SERVICOS LTDA")); // a comma inside the value stays
    EXPECT_EQ(c.logradouro, QStringLiteral("AVENIDA PAULISTA"));
    // "S/N", a street number that does not exist, is turned into "0".
    EXPECT_EQ(c.numero, QStringLiteral("0"));
    EXPECT_EQ(c.codigoMunicipio, QStringLiteral("3550308"));
    EXPECT_EQ(c.complemento + c.fone2 + c.email, QString()); // null, zeros, "*"
    EXPECT_EQ(c.situacao, QStringLiteral("ATIVA"));

    peer.respostas.insert("11444777000161", { "200 OK", "<html>pagina</html>" });
    // A page instead of JSON under status 200 gives false, not an exception. The lower-case
    // provider name is accepted as well.
    EXPECT_FALSE(TConsultaCNPJ().ConsultaCNPJ(QStringLiteral("11444777000161"), QStringLiteral("brasilapi")));
}

// Every failure raises with a text the register shows.
TEST_F(ConsultaCnpj, Falhas)
{
    // Three ways of reporting an error: status 400 whose message is shown, status 404 where the
    // status itself is shown, and status 200 whose body describes an error and must not pass for a
    // company.
    peer.respostas.insert(
        "11444777000161", { "400 Bad Request", R"({"message":"CNPJ 11444777000161 inválido.","type":"bad_request"})" });
    peer.respostas.insert("00000000000191", { "404 Not Found", R"({"message":"CNPJ não encontrado"})" });
    peer.respostas.insert("19131243000197", { "200 OK", R"({"name":"NotFoundError","message":"Not Found"})" });
    struct Caso {
        const char* cnpj;
        const char* api;
        const char* contem;
    };
    const Caso casos[] = {
        { "11222333000181", "RECEITAWS", "API de consulta \"RECEITAWS\" não implementada." },
        { "529.982.247-25", "BRASILAPI", "não possui 14 dígitos" },
        { "11444777000161", "BRASILAPI", "inválido" },
        { "00000000000191", "BRASILAPI", "HTTP 404" }, // the status, which tells a service that is down
        { "19131243000197", "BRASILAPI", "Not Found" },
    };
    for (const Caso& c : casos) {
        try {
            TConsultaCNPJ().ConsultaCNPJ(QString::fromUtf8(c.cnpj), QString::fromUtf8(c.api));
            // Reached only if the call returns; without it a query that stopped raising would pass
            // unnoticed.
            ADD_FAILURE() << c.cnpj << " did not raise";
        } catch (const Erro& erro) {
            EXPECT_TRUE(erro.mensagem().contains(QString::fromUtf8(c.contem))) << erro.mensagem().toStdString();
        }
    }
    // From here the configured path is the one that the peer leaves unanswered, so only the time
    // limit can end the query.
    const QString sql
        = QStringLiteral("update CONFIG set CONTEUDO = '%1' where CHAVE_CONFIG = 9000").arg(peer.base("/lento/"));
    executarSql({ sql.toUtf8().constData() });
    try {
        TConsultaCNPJ().ConsultaCNPJ(QStringLiteral("11222333000181"), QStringLiteral("BRASILAPI"));
        ADD_FAILURE() << "a service that does not answer did not raise";
    } catch (const Erro& erro) {
        EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("Connection timed out"))) << erro.mensagem().toStdString();
    }
}

// The answer fills a company's registration: plain HTTP only from this machine.
TEST_F(ConsultaCnpj, EnderecoSoHttpsOuLocal)
{
    const struct {
        QString url;
        bool aceito;
    } casos[] = {
        { QStringLiteral("https://cnpj.exemplo.com.br/v1/"), true },
        { QStringLiteral("http://localhost:8080/v1/"), true },
        { QStringLiteral("http://[::1]:8080/v1/"), true },
        { peer.base(), true },
        { QStringLiteral("http://cnpj.exemplo.com.br/v1/"), false },
        { QStringLiteral("http://10.0.0.5/v1/"), false },
        { QStringLiteral("ftp://127.0.0.1/v1/"), false },
        { QStringLiteral("cnpj.exemplo.com.br/v1/"), false },
    };
    for (const auto& c : casos) {
        const QString sql = QStringLiteral("update CONFIG set CONTEUDO = '%1' where CHAVE_CONFIG = 9000").arg(c.url);
        executarSql({ sql.toUtf8().constData() });
        try {
            EXPECT_EQ(Url_Consulta_CNPJ(), c.url);
            EXPECT_TRUE(c.aceito) << c.url.toStdString();
        } catch (const Erro& erro) {
            EXPECT_FALSE(c.aceito) << erro.mensagem().toStdString();
            EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("https://"))) << erro.mensagem().toStdString();
        }
    }
    // CONFIG still holds the last address of the table, the one without a scheme, so the query
    // itself must raise and the peer's count must not move.
    const int antes = peer.pedidos;
    EXPECT_THROW(TConsultaCNPJ().ConsultaCNPJ(QStringLiteral("11222333000181"), QStringLiteral("BRASILAPI")), Erro);
    EXPECT_EQ(peer.pedidos, antes);
}

} // namespace
} // namespace pellurix
