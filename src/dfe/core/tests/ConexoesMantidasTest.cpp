#include "CertificadosTeste.h"
#include "ServidorHttpsTeste.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/transporte/ConexoesMantidas.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace pellurix::dfe {
namespace {

using teste::CertificadosTeste;
using teste::RespostaTeste;
using teste::ServidorHttpsTeste;

// Exchanges against a double that keeps its connections as a real server does.
class ConexoesMantidasTest : public ::testing::Test {
protected:
    ConexoesMantidasTest()
        : c(CertificadosTeste::instancia())
        , peer(c.arquivo(QStringLiteral("servidor.pem")), c.arquivo(QStringLiteral("servidor.key")),
              c.arquivo(QStringLiteral("ca.pem")))
    {
        ConexoesMantidas::doProcesso().esvaziar();
        peer.manterConexoes(true);
        usar(c.arquivo(QStringLiteral("empresa.pfx")));
        ssl.ArquivoCAs = c.arquivo(QStringLiteral("ca.pem"));
    }
    ~ConexoesMantidasTest() override
    {
        ConexoesMantidas::doProcesso().definirIdadeOciosa(ConexoesMantidas::kIdadeOciosaPadrao);
        ConexoesMantidas::doProcesso().esvaziar();
    }

    void usar(const QString& pfx)
    {
        ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.setSSLHttpLib(TSSLHttpLib::httpWinHttp);
        ssl.setArquivoPFX(pfx);
        ssl.setSenha(QLatin1String(CertificadosTeste::kSenha));
    }

    // The message of the failure, empty when the send went through.
    QString enviar()
    {
        try {
            ssl.Enviar("<a/>", peer.url(), QStringLiteral("acao"));
        } catch (const EDfxDFeException& e) {
            return e.mensagem();
        }
        return {};
    }

    // The connection that carried each request the double received.
    QList<int> conexoesDosPedidos() const
    {
        QList<int> conexoes;
        for (const auto& pedido : peer.pedidos())
            conexoes << pedido.conexao;
        return conexoes;
    }

    const CertificadosTeste& c;
    ServidorHttpsTeste peer;
    TDFeSSL ssl;
};

// Consecutive sends with one certificate share a connection; another certificate never rides on it (the double
// sees each request under its own client certificate) and has its own.
TEST_F(ConexoesMantidasTest, UmaConexaoPorCertificado)
{
    const QString a = c.arquivo(QStringLiteral("empresa.pfx"));
    const QString b = c.certificadoDeEmpresa(QStringLiteral("99888777000166"));
    for (const QString& pfx : { a, a, b, b, a }) {
        usar(pfx);
        ASSERT_EQ(enviar(), QString());
    }
    EXPECT_EQ(conexoesDosPedidos(), (QList<int> { 1, 1, 2, 2, 1 }));
    QStringList titulares;
    for (const auto& pedido : peer.pedidos())
        titulares << pedido.titular.section(QLatin1Char(':'), -1);
    EXPECT_EQ(titulares,
        (QStringList { QStringLiteral("11222333000181"), QStringLiteral("11222333000181"),
            QStringLiteral("99888777000166"), QStringLiteral("99888777000166"), QStringLiteral("11222333000181") }));
}

// A connection idle longer than the idle age is never used again; the authorities' file rewritten (another store)
// and a connection the server closed while idle each lead to a new connection, and the send goes through.
TEST_F(ConexoesMantidasTest, NovaConexaoDepoisDaIdadeOciosaDeOutrasAutoridadesOuDoFechamento)
{
    struct Caso {
        const char* nome;
        std::function<void()> entreEnvios;
    };
    const Caso casos[] = {
        { "idade ociosa",
            [] {
                ConexoesMantidas::doProcesso().definirIdadeOciosa(std::chrono::milliseconds(150));
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            } },
        { "fechada pelo servidor", [this] { peer.fecharConexoesOciosas(); } },
        { "autoridades regravadas",
            [this] {
                QFile bundle(ssl.ArquivoCAs);
                ASSERT_TRUE(bundle.open(QIODevice::Append));
                bundle.write("\n"); // the same authority, other bytes: read again, a new store
            } },
    };
    QTemporaryDir pasta;
    int pedidos = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ssl.ArquivoCAs = pasta.filePath(QStringLiteral("ca_%1.pem").arg(pedidos));
        ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("ca.pem")), ssl.ArquivoCAs));
        ASSERT_EQ(enviar(), QString());
        caso.entreEnvios();
        ASSERT_EQ(enviar(), QString());
        ConexoesMantidas::doProcesso().definirIdadeOciosa(ConexoesMantidas::kIdadeOciosaPadrao);
        const QList<int> conexoes = conexoesDosPedidos().mid(pedidos);
        ASSERT_EQ(conexoes.size(), 2) << "each request sent once";
        EXPECT_NE(conexoes[0], conexoes[1]);
        pedidos += 2;
    }
}

// The server reads a request on a kept connection and drops it without answering: it may have acted on the
// request, so nothing is sent again; the failure is the one a new connection gives in that case.
TEST_F(ConexoesMantidasTest, ConexaoMantidaCaidaDepoisDoPedidoFalhaComoUmaNovaSemReenviar)
{
    RespostaTeste semResposta;
    semResposta.semResposta = true;
    peer.responder(semResposta);
    const QString naNova = enviar();
    ASSERT_FALSE(naNova.isEmpty());
    EXPECT_TRUE(naNova.contains(QStringLiteral("A conexão com o servidor foi redefinida"))) << naNova.toStdString();

    ASSERT_EQ(enviar(), QString());
    peer.responder(semResposta);
    EXPECT_EQ(enviar(), naNova);
    EXPECT_EQ(conexoesDosPedidos(), (QList<int> { 1, 2, 2 })) << "the last request went on the kept connection, once";
    // The next send goes on a new connection.
    ASSERT_EQ(enviar(), QString());
    EXPECT_GT(conexoesDosPedidos().last(), 2);
}

} // namespace
} // namespace pellurix::dfe
