#include "shared/web/RequisicaoHttp.h"

#include "dfe/core/tests/ServidorHttpsTeste.h"
#include "testsupport/CertificadosLoopback.h"
#include "testsupport/PortasTeste.h"

#include <QElapsedTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

using dfe::teste::RespostaTeste;
using dfe::teste::ServidorHttpsTeste;

// A loopback HTTPS peer whose certificate a test CA signed; the program's GET trusts that CA only for
// the test (added to the default TLS configuration), never skips the check.
class RequisicaoHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString erro;
        ASSERT_TRUE(Gera_Certificados_Loopback(pasta.path(), erro)) << erro.toStdString();
        original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration c = original;
        c.addCaCertificates(pasta.filePath(QStringLiteral("ca.pem")));
        QSslConfiguration::setDefaultConfiguration(c);
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(original); }
    static RespostaTeste resposta(int status, const QByteArray& corpo)
    {
        RespostaTeste r;
        r.status = status;
        r.corpo = corpo;
        return r;
    }
    std::unique_ptr<ServidorHttpsTeste> peer(const QString& ca)
    {
        return std::make_unique<ServidorHttpsTeste>(pasta.filePath(QStringLiteral("servidor.pem")),
            pasta.filePath(QStringLiteral("servidor-chave.pem")), pasta.filePath(ca), false);
    }
    QTemporaryDir pasta;
    QSslConfiguration original;
};

TEST_F(RequisicaoHttp, CorpoVazioStatusInacessivelECertificado)
{
    auto p = peer(QStringLiteral("ca.pem"));
    p->responder(resposta(200, R"({"uf":"SP"})"));
    RespostaHttp r = Requisicao_HTTP_GET(p->url(QStringLiteral("/cnpj/1")), 5000);
    EXPECT_TRUE(r.ok) << r.corpo.toStdString();
    EXPECT_EQ(r.corpo, QStringLiteral(R"({"uf":"SP"})"));
    ASSERT_FALSE(p->pedidos().isEmpty());
    EXPECT_TRUE(p->pedidos().front().bruto.contains("User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64)\r\n"));

    // An empty body is no answer.
    p->responder(resposta(200, ""));
    EXPECT_FALSE(Requisicao_HTTP_GET(p->url(QStringLiteral("/cnpj/2")), 5000).ok);

    // Another status is an error naming it, in the three lines the screens show.
    p->responder(resposta(404, R"({"message":"CNPJ não encontrado"})"));
    const QString url404 = p->url(QStringLiteral("/cnpj/3"));
    r = Requisicao_HTTP_GET(url404, 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.corpo.startsWith(
        QStringLiteral("Erro ao fazer requisição GET.\r\nURL: ") + url404 + QStringLiteral("\r\nErro: HTTP 404")))
        << r.corpo.toStdString();

    // Nothing listening.
    const QString fechada = QStringLiteral("https://127.0.0.1:%1/x").arg(portaLivre());
    r = Requisicao_HTTP_GET(fechada, 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.corpo.startsWith(
        QStringLiteral("Erro ao fazer requisição GET.\r\nURL: ") + fechada + QStringLiteral("\r\nErro: ")));

    // A server whose certificate no trusted CA signed is refused.
    QSslConfiguration::setDefaultConfiguration(original);
    r = Requisicao_HTTP_GET(p->url(QStringLiteral("/cnpj/4")), 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.corpo.contains(QStringLiteral("Erro: "))) << r.corpo.toStdString();
}

// A peer that trickles one byte a second, or sends far more than any service answers (saying so or not),
// is cut at the whole request's limit or at the size limit, without waiting or holding it all.
TEST_F(RequisicaoHttp, PeerLentoOuExcessivoCortadoNosLimites)
{
    auto p = peer(QStringLiteral("ca.pem"));
    RespostaTeste lenta = resposta(200, "x");
    lenta.repeticoes = 30;
    lenta.intervaloMs = 1000;
    p->responder(lenta);
    QElapsedTimer relogio;
    relogio.start();
    RespostaHttp r = Requisicao_HTTP_GET(p->url(QStringLiteral("/lenta")), 3000);
    EXPECT_FALSE(r.ok);
    EXPECT_LT(relogio.elapsed(), 6000);
    EXPECT_TRUE(r.corpo.endsWith(QStringLiteral("Erro: Connection timed out"))) << r.corpo.toStdString();
    p->interromperAtrasos();

    const QByteArray pedaco(64 * 1024, 'a');
    for (const bool semTamanho : { false, true }) {
        RespostaTeste grande = resposta(200, pedaco);
        grande.repeticoes = 1024; // 64 MiB
        grande.semTamanho = semTamanho;
        p->responder(grande);
        relogio.restart();
        r = Requisicao_HTTP_GET(p->url(QStringLiteral("/grande")), 20000);
        EXPECT_FALSE(r.ok) << semTamanho;
        EXPECT_TRUE(r.corpo.endsWith(QStringLiteral("Erro: a resposta passou do limite de %1 bytes").arg(kLimiteCorpoHttp)))
            << semTamanho << ' ' << r.corpo.left(200).toStdString();
        EXPECT_LT(relogio.elapsed(), 10000) << semTamanho;
    }
}

} // namespace
} // namespace pellurix
