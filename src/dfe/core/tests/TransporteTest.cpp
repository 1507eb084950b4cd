/*
 * Runs the HTTPS transport of TDFeSSL against a local test server and checks both what reaches the
 * wire and what the caller is told on failure. A test queues answers with responder, sends through
 * TDFeSSL and then reads the requests the server recorded; when nothing is queued the server
 * answers 200 with "<ok/>". An answer is a status, a body, extra header lines and a delay in
 * milliseconds. The time limits and delays are chosen in pairs, so changing one without the other
 * can make a test pass or fail for the wrong reason.
 */
#include "CertificadosTeste.h"
#include "ServidorHttpsTeste.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/transporte/HttpCurl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace pellurix::dfe {
namespace {

using teste::CertificadosTeste;
using teste::RespostaTeste;
using teste::ServidorHttpsTeste;

// GoogleTest builds a new fixture for each test, so changes to ssl such as a short TimeOut don't
// leak into the next one. The certificates come by reference from a shared instance, so tests that
// rewrite files work in a temporary folder.
class TransporteTest : public ::testing::Test {
protected:
    TransporteTest()
        : c(CertificadosTeste::instancia())
    {
        ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.setSSLHttpLib(TSSLHttpLib::httpWinHttp);
        ssl.setArquivoPFX(c.arquivo(QStringLiteral("empresa.pfx")));
        ssl.setSenha(QLatin1String(CertificadosTeste::kSenha));
        ssl.ArquivoCAs = c.arquivo(QStringLiteral("ca.pem"));
    }

    // The name picks the certificate and key the server presents, while ca.pem is passed whichever
    // pair is chosen. The caller owns the server, so the end of its scope ends the server too.
    std::unique_ptr<ServidorHttpsTeste> servidor(
        const QString& nome = QStringLiteral("servidor"), bool exigirCliente = true)
    {
        return std::make_unique<ServidorHttpsTeste>(c.arquivo(nome + QStringLiteral(".pem")),
            c.arquivo(nome + QStringLiteral(".key")), c.arquivo(QStringLiteral("ca.pem")), exigirCliente);
    }

    // The message of the failure of a send.
    QString falha(const QString& url, bool validar = true)
    {
        // ADD_FAILURE is used because the fatal assertions of GoogleTest can't appear in a
        // function that returns a value. After a send that did not fail, the caller goes on with
        // an empty text and its own checks fail as well.
        try {
            ssl.Enviar("<a/>", url, QStringLiteral("acao"), {}, {}, validar);
        } catch (const EDfxDFeException& e) {
            return e.mensagem();
        }
        ADD_FAILURE() << "o envio não falhou";
        return {};
    }

    const CertificadosTeste& c;
    TDFeSSL ssl;
};

TEST_F(TransporteTest, EnvelopeECabecalhosExatosComCertificadoDoCliente)
{
    const auto peer = servidor();
    // The accented letters take two bytes each in UTF-8, so a Content-Length counted in characters
    // would come out too small.
    const QByteArray envelope = "<soap12:Envelope><soap12:Body>Ação</soap12:Body></soap12:Envelope>";
    EXPECT_EQ(ssl.Enviar(envelope, peer->url(), QStringLiteral("http://x/acao")), QByteArray("<ok/>"));
    EXPECT_EQ(ssl.HTTPResultCode(), 200);

    const auto pedidos = peer->pedidos();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].titular.contains(QStringLiteral("EMPRESA TESTE:11222333000181")));
    const QByteArray bruto = pedidos[0].bruto;
    const qsizetype fim = bruto.indexOf("\r\n\r\n");
    // Splitting at "\n" leaves a "\r" at the end of a line, which trimmed() removes.
    QList<QByteArray> linhas = bruto.left(fim).split('\n');
    for (QByteArray& l : linhas)
        l = l.trimmed();
    const QString porta = peer->url().section(QLatin1Char(':'), 2).section(QLatin1Char('/'), 0, 0);
    // Comparing the whole list fixes the order of the headers and also fails on an extra one, such
    // as the Accept that libcurl sends by default.
    EXPECT_EQ(linhas,
        (QList<QByteArray> { "POST /ws HTTP/1.1", "Host: 127.0.0.1:" + porta.toLatin1(), "User-Agent: WinHTTP Dfx/1.0",
            "Content-Type: application/soap+xml; charset=utf-8", "SOAPAction: \"http://x/acao\"",
            "Content-Length: " + QByteArray::number(envelope.size()) }));
    EXPECT_EQ(bruto.mid(fim + 4), envelope);
}

TEST_F(TransporteTest, Status500ComCorpo)
{
    const auto peer = servidor();
    peer->responder({ 500, "<soap:Fault>falhou</soap:Fault>", {}, 0 });
    // "Erro Interno: 0" beside "Erro HTTP: 500" tells that the exchange itself worked and the
    // server refused. The body is kept at the end of the message, since the reason of the fault is
    // in it.
    EXPECT_EQ(falha(peer->url()),
        QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + peer->url()
            + QStringLiteral("\r\n\r\n<soap:Fault>falhou</soap:Fault>"));
    // The first send used up the queued answer, so it is queued again. Without validation the same
    // 500 gives back its body and throws nothing.
    peer->responder({ 500, "<soap:Fault>falhou</soap:Fault>", {}, 0 });
    EXPECT_EQ(ssl.Enviar("<a/>", peer->url(), {}, {}, {}, false), QByteArray("<soap:Fault>falhou</soap:Fault>"));
}

TEST_F(TransporteTest, RedirecionamentoViraGetELacoTemLimite)
{
    const auto peer = servidor();
    peer->responder({ 302, {}, "Location: /outro\r\n", 0 });
    peer->responder({ 200, "<fim/>", {}, 0 });
    EXPECT_EQ(ssl.Enviar("<a/>", peer->url(), {}), QByteArray("<fim/>"));
    auto pedidos = peer->pedidos();
    ASSERT_EQ(pedidos.size(), 2);
    // After the 302 the POST becomes a GET, and nothing of the original body may follow: no
    // Content-Type, and the request ends at the blank line after the headers.
    EXPECT_TRUE(pedidos[1].bruto.startsWith("GET /outro HTTP/1.1\r\n"));
    EXPECT_FALSE(pedidos[1].bruto.contains("Content-Type"));
    EXPECT_TRUE(pedidos[1].bruto.endsWith("\r\n\r\n"));

    // One answer more than can be used. The POST and ten followed redirects make 11 requests; the
    // eleventh 302 is not followed and its body is returned. The two requests from above are still
    // in the server's list, hence 2 + 11.
    for (int i = 0; i < 12; ++i)
        peer->responder({ 302, "<de novo/>", "Location: /ws\r\n", 0 });
    EXPECT_EQ(ssl.Enviar("<a/>", peer->url(), {}, {}, {}, false), QByteArray("<de novo/>"));
    EXPECT_EQ(peer->pedidos().size(), 2 + 11);
}

TEST_F(TransporteTest, TempoEsgotadoInalcancavelEAutoridadeFalsa)
{
    {
        const auto peer = servidor();
        // The limit is in milliseconds and far below the 3000 of the answer, so a slow machine
        // still sees the timeout come first.
        ssl.TimeOut = 400;
        peer->responder({ 200, "<tarde/>", {}, 3000 });
        EXPECT_TRUE(falha(peer->url()).contains(QStringLiteral("TimeOut de Requisição")));
    }
    // Back to a long limit, so that the failures below come from the connection and the
    // certificate and not from the 400 milliseconds.
    ssl.TimeOut = 5000;
    const QString fechada = QStringLiteral("https://127.0.0.1:%1/ws").arg(teste::portaFechada());
    // 7 is libcurl's own code for a connection that could not be made.
    EXPECT_TRUE(falha(fechada).contains(QStringLiteral("Erro: 7 - Conexão com o Servidor falhou")));

    const auto falso = servidor(QStringLiteral("servidorfalso"));
    const QString mensagem = falha(falso->url());
    EXPECT_TRUE(mensagem.contains(QStringLiteral("Certificado raiz não é confiável"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("a cadeia de certificados do servidor 127.0.0.1 não leva a nenhuma "
                                                 "autoridade confiável")))
        << mensagem.toStdString();
    // The handshake fails before any HTTP is sent, so the server has no request to record.
    EXPECT_TRUE(falso->pedidos().isEmpty());
}

// The trusted authorities follow their file between connections: another CA written over it refuses the
// server, the server's CA written back trusts it again, a file gone is told.
TEST_F(TransporteTest, AutoridadesSeguemOArquivoEntreConexoes)
{
    const auto peer = servidor();
    QTemporaryDir pasta;
    ssl.ArquivoCAs = pasta.filePath(QStringLiteral("autoridades.pem"));
    const auto gravar = [&](const QString& nome) {
        // QFile::copy doesn't overwrite an existing file, so the old one goes first. On the first
        // call there is nothing to remove, and the result of remove is ignored.
        QFile::remove(ssl.ArquivoCAs);
        return QFile::copy(c.arquivo(nome), ssl.ArquivoCAs);
    };
    ASSERT_TRUE(gravar(QStringLiteral("ca.pem")));
    EXPECT_EQ(ssl.Enviar("<a/>", peer->url(), QStringLiteral("acao")), QByteArray("<ok/>"));
    ASSERT_TRUE(gravar(QStringLiteral("outraca.pem")));
    // The same ssl object has just reached this server, so a list of authorities or a connection
    // kept from that send would let this one through.
    const QString recusa = falha(peer->url());
    EXPECT_TRUE(recusa.contains(QStringLiteral("Certificado raiz não é confiável"))) << recusa.toStdString();
    ASSERT_TRUE(gravar(QStringLiteral("ca.pem")));
    EXPECT_EQ(ssl.Enviar("<a/>", peer->url(), QStringLiteral("acao")), QByteArray("<ok/>"));
    ASSERT_TRUE(QFile::remove(ssl.ArquivoCAs));
    const QString semArquivo = falha(peer->url());
    // 77 is libcurl's code for a CA file that can't be read. The missing file must not fall back
    // on the authorities loaded before.
    EXPECT_TRUE(semArquivo.contains(QStringLiteral("Erro: 77 - "))) << semArquivo.toStdString();
}

// A double run by hand and restarted: its certificates made once in the folder given and reused as they are (the
// CA the installation was told to trust, the company's certificate), and the port of its services table taken
// again; a client that trusts the first run's CA talks to the second.
TEST_F(TransporteTest, DubleReiniciadoNaMesmaPortaComOsMesmosCertificados)
{
    QTemporaryDir pasta;
    // A file that can't be opened reads as empty, which is why ca.pem is checked for content:
    // otherwise two missing files would compare as equal later on.
    const auto ler = [&](const char* nome) {
        QFile f(QDir(pasta.path()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray ca, empresa;
    int porta = 0;
    {
        const CertificadosTeste primeira(pasta.path());
        ca = ler("ca.pem");
        empresa = ler("empresa.pfx");
        ASSERT_FALSE(ca.isEmpty());
        ServidorHttpsTeste peer(primeira.arquivo(QStringLiteral("servidor.pem")),
            primeira.arquivo(QStringLiteral("servidor.key")), primeira.arquivo(QStringLiteral("ca.pem")));
        porta = peer.porta();
    }
    const CertificadosTeste segunda(pasta.path());
    // Keys generated anew would give other bytes, so equal files prove that they were reused.
    EXPECT_EQ(ler("ca.pem"), ca);
    EXPECT_EQ(ler("empresa.pfx"), empresa);
    ServidorHttpsTeste peer(segunda.arquivo(QStringLiteral("servidor.pem")), segunda.arquivo(QStringLiteral("servidor.key")),
        segunda.arquivo(QStringLiteral("ca.pem")), true, porta);
    ASSERT_TRUE(peer.escutando());
    EXPECT_EQ(peer.porta(), porta);
    // The fixture's client is set up for the shared certificates; this one takes its files from
    // the second run's folder.
    TDFeSSL cliente;
    cliente.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    cliente.setSSLHttpLib(TSSLHttpLib::httpWinHttp);
    cliente.setArquivoPFX(segunda.arquivo(QStringLiteral("empresa.pfx")));
    cliente.setSenha(QLatin1String(CertificadosTeste::kSenha));
    cliente.ArquivoCAs = segunda.arquivo(QStringLiteral("ca.pem"));
    EXPECT_EQ(cliente.Enviar("<a/>", peer.url(), QStringLiteral("acao")), QByteArray("<ok/>"));
    // A port another program holds is said, not silently replaced by another.
    ServidorHttpsTeste outro(segunda.arquivo(QStringLiteral("servidor.pem")), segunda.arquivo(QStringLiteral("servidor.key")),
        segunda.arquivo(QStringLiteral("ca.pem")), true, porta);
    EXPECT_FALSE(outro.escutando());
}

// A trusted certificate issued to another name is told as a name that does not match, not as an untrusted
// authority.
TEST_F(TransporteTest, NomeDoServidorDiferenteDoCertificado)
{
    const auto peer = servidor();
    // localhost leads to the same server and the same trusted certificate, so the name is the one
    // thing that differs.
    const QString outroNome = peer->url().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    const QString mensagem = falha(outroNome);
    EXPECT_TRUE(mensagem.contains(QStringLiteral("O nome do servidor no endereço não confere com o nome do seu "
                                                 "certificado")))
        << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains(QStringLiteral("confiável"))) << mensagem.toStdString();
    for (const auto& pedido : peer->pedidos())
        EXPECT_FALSE(pedido.bruto.contains("POST")) << "nothing is sent to a server that is not the one named";
}

TEST_F(TransporteTest, EnvioPorThreadDesisteNoPrazo)
{
    const auto peer = servidor();
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 1500; // whole seconds: the wait is one second
    peer->responder({ 200, "<tarde/>", {}, 2500 });
    QElapsedTimer relogio;
    relogio.start();
    // This text comes from the wait on the sending thread and differs from the "TimeOut de
    // Requisição" of the limit tested above.
    EXPECT_EQ(falha(peer->url()), QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    EXPECT_LT(relogio.elapsed(), 2400); // well before the answer
    // The next send waits for the abandoned one and then goes through.
    ssl.TimeOutPorThread = false;
    ssl.TimeOut = 5000; // the peer answers one connection at a time: the late answer goes first
    EXPECT_EQ(ssl.Enviar("<a/>", peer->url(), {}), QByteArray("<ok/>"));
}

TEST_F(TransporteTest, AbortoDeOutraThread)
{
    const auto peer = servidor();
    peer->responder({ 200, "<tarde/>", {}, 3000 });
    // Loaded here beforehand, so that the load isn't left to the sending thread.
    ssl.CarregarCertificadoSeNecessario();
    QString mensagem;
    QElapsedTimer relogio;
    relogio.start();
    // The new thread is the sole writer of mensagem, and this one reads it after join(), so no
    // lock is needed.
    std::thread envio([&] { mensagem = falha(peer->url()); });
    // Waits until the server has the request, so that the abort falls in the three seconds before
    // the answer. The five-second cap keeps a send that never arrives from hanging the test.
    while (peer->pedidos().isEmpty() && relogio.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ssl.SSLHttpClass().Abortar();
    envio.join();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("Conexão foi abortada"))) << mensagem.toStdString();
    // Below the 3000 milliseconds of the answer, so the send ended by the abort and not by the
    // reply.
    EXPECT_LT(relogio.elapsed(), 2900);
}

TEST_F(TransporteTest, LogMascaraCredenciais)
{
    const auto peer = servidor();
    QTemporaryDir pasta;
    // Casting to a reference throws std::bad_cast if the library chosen in the fixture gives
    // another transport class, where a pointer would be null.
    auto& transporte = dynamic_cast<TDFeHttpCurl&>(ssl.SSLHttpClass());
    transporte.ArquivoLog = pasta.filePath(QStringLiteral("http.log"));
    ssl.Enviar("<a/>", peer->url(), {}, {}, QStringLiteral("Basic c2VncmVkbw=="));
    EXPECT_TRUE(peer->pedidos().at(0).bruto.contains("Authorization: Basic c2VncmVkbw==\r\n"));
    QFile log(transporte.ArquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    // The header goes out in full and is masked in the log alone. The body is logged as it is,
    // with its size in bytes: "<a/>" has 4.
    EXPECT_TRUE(texto.contains("Authorization: ***"));
    EXPECT_FALSE(texto.contains("c2VncmVkbw=="));
    EXPECT_TRUE(texto.contains("  SendData: 4 bytes\r\n<a/>"));
}

TEST_F(TransporteTest, CertificadoBaixadoPorHttpsGuardadoEmCache)
{
    // The server must not demand a client certificate, since the certificate is the very thing
    // being downloaded.
    const auto peer = servidor(QStringLiteral("servidor"), false);
    QFile pfx(c.arquivo(QStringLiteral("empresa.pfx")));
    ASSERT_TRUE(pfx.open(QIODevice::ReadOnly));
    const QByteArray bytes = pfx.readAll();
    QTemporaryDir pasta;
    const QString cache = pasta.filePath(QStringLiteral("cache.pfx"));
    // With a URL set, the PFX path is where the download is stored, not a file that must already
    // exist.
    const auto configurar = [&](TDFeSSL& f, const QString& url) {
        f.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        f.setSSLHttpLib(TSSLHttpLib::httpOpenSSL);
        f.setSenha(QLatin1String(CertificadosTeste::kSenha));
        f.ArquivoCAs = c.arquivo(QStringLiteral("ca.pem"));
        f.setURLPFX(url);
        f.setArquivoPFX(cache);
    };

    TDFeSSL emClaro;
    configurar(emClaro, QStringLiteral("http://127.0.0.1/empresa.pfx"));
    // Plain http is not accepted as a source for the certificate.
    EXPECT_THROW(emClaro.CarregarCertificado(), EDfxDFeException);

    peer->responder({ 200, bytes, {}, 0 });
    TDFeSSL baixa;
    configurar(baixa, peer->url(QStringLiteral("/empresa.pfx")));
    // Asking for the CNPJ is enough to start the load: nothing here calls CarregarCertificado
    // first.
    EXPECT_EQ(baixa.CertCNPJ(), QLatin1String(CertificadosTeste::kCnpj));
    ASSERT_EQ(peer->pedidos().size(), 1);
    EXPECT_TRUE(peer->pedidos()[0].bruto.startsWith("GET /empresa.pfx HTTP/1.1\r\n"));
    EXPECT_TRUE(peer->pedidos()[0].titular.isEmpty()); // the download goes without a client certificate
    QFile guardado(cache);
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardado.readAll(), bytes);

    // Far from its expiry, the cached file serves without a download.
    TDFeSSL doCache;
    configurar(doCache, peer->url(QStringLiteral("/empresa.pfx")));
    EXPECT_EQ(doCache.CertCNPJ(), QLatin1String(CertificadosTeste::kCnpj));
    // The count stays at 1, the request of the first client.
    EXPECT_EQ(peer->pedidos().size(), 1);

    // With the cached file still there, the client could load it and never see the 404.
    QFile::remove(cache);
    peer->responder({ 404, "nada", {}, 0 });
    TDFeSSL falta;
    configurar(falta, peer->url(QStringLiteral("/falta.pfx")));
    try {
        falta.CarregarCertificado();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(),
            QStringLiteral("Http erro 404, baixando Certificado de ") + peer->url(QStringLiteral("/falta.pfx")));
    }
}

} // namespace
} // namespace pellurix::dfe
