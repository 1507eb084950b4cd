/*
 * Exercises the NFS-e web service clients end to end: a test starts a local HTTPS server, hands it
 * prepared replies, runs a real client against its address and compares what comes back. The
 * fixture owns the component and general configuration that the clients receive, so a test changes
 * those before building a client. Small subclasses open up the generic clients by making one fixed
 * call, while the ISSNet client is called directly. Checks look at three places: the returned text
 * or raised message, the raw request the server recorded, and the log files left in the
 * component's folder. Replies must be handed to the server before the call that consumes them.
 */
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/ServidorHttpsTeste.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfse/tests/ComponenteHttpsTeste.h"
#include "dfe/nfse/transporte/TransporteISSNet204.h"
#include "platform/Relogio.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

using dfe::teste::RespostaTeste;
using dfe::teste::ServidorHttpsTeste;

const QString kTranspNsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// A SOAP 1.1 client whose one call carries the body and the answer tags given.
class TranspCliente : public TDfxNFSeXWebserviceSoap11 {
public:
    TranspCliente(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& url)
        : TDfxNFSeXWebserviceSoap11(
            componente, geral, QStringLiteral("text/xml"), QStringLiteral("POST"), url, tmConsultarNFSePorRps)
    {
    }
    QString Chamar(const QStringList& tags)
    {
        // The password element is there for the log test, which searches the saved files for
        // "segredo".
        DadosMensagem = QStringLiteral("<m><Senha>segredo</Senha></m>");
        return Executar(QStringLiteral("urn:acao"), DadosMensagem, tags, {});
    }
};

// Turns on both saving switches for every test, so any call may leave files in componente.Pasta();
// the log checks depend on that.
class TransporteNFSeTest : public ::testing::Test {
protected:
    TransporteNFSeTest()
        : c(dfe::teste::CertificadosTeste::instancia())
    {
        teste::ConfigurarHttpsTeste(*componente.Ssl);
        componente.Conf.Arquivos.Salvar = true;
        componente.Conf.WebServices.Salvar = true;
    }

    // The name picks the certificate and key pair the server presents, while ca.pem is passed in
    // every case. That lets "servidorfalso" differ from the normal server only in its own
    // identity. The caller holds the pointer and so decides how long the server lives.
    std::unique_ptr<ServidorHttpsTeste> servidor(const QString& nome = QStringLiteral("servidor"))
    {
        return std::make_unique<ServidorHttpsTeste>(c.arquivo(nome + QStringLiteral(".pem")),
            c.arquivo(nome + QStringLiteral(".key")), c.arquivo(QStringLiteral("ca.pem")));
    }

    // The result of one call, or the text it raised.
    QString chamar(const QString& url, const QStringList& tags = { QStringLiteral("R") })
    {
        // A new client for each call takes up whatever componente and geral hold at that moment,
        // including an Ssl object the test has just replaced.
        TranspCliente cliente(componente, geral, url);
        try {
            return cliente.Chamar(tags);
        } catch (const EDfxDFeException& e) {
            // The prefix lets a table hold results and errors in one string column. Only
            // EDfxDFeException is turned into text; any other exception escapes and fails the
            // test.
            return QStringLiteral("ERRO: ") + e.mensagem();
        }
    }

    const dfe::teste::CertificadosTeste& c;
    teste::ComponenteTeste componente;
    TConfigGeral geral;
};

// Wraps the bytes without converting them, so the caller must keep the encoding of corpo in step
// with the declaration it passes. The ISO-8859-1 case relies on this to send Latin-1 bytes under a
// Latin-1 declaration.
QByteArray transpEnvelope(
    const QByteArray& corpo, const QByteArray& declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
{
    return declaracao + "<s:Envelope xmlns:s=\"" + kTranspNsSoap.toUtf8() + "\"><s:Body>" + corpo
        + "</s:Body></s:Envelope>";
}

// Covers how a reply becomes a result: character set, HTTP 500 with and without a fault, and the
// walk through the answer tags.
TEST_F(TransporteNFSeTest, RespostasDoServicoTabela)
{
    const auto peer = servidor();
    struct Caso {
        const char* nome;
        RespostaTeste resposta;
        QStringList tags;
        QString esperado;
    };
    const QByteArray acentoUtf8 = QStringLiteral("ação").toUtf8();
    // A tag that is not found leaves the result at the last element reached. For
    // <R><A><C>2</C></A></R> with tags A and Z, A is found and Z is not, so <A><C>2</C></A> comes
    // back; with Z alone the whole body content does. A 500 without a Fault is read like a normal
    // reply, and an empty Body gives an empty result instead of an error.
    const QList<Caso> casos {
        { "UTF-8 mantido", { 200, transpEnvelope("<R><A>" + acentoUtf8 + "</A></R>") }, { QStringLiteral("A") },
            QStringLiteral("<A>ação</A>") },
        { "ISO-8859-1 convertido",
            { 200,
                transpEnvelope("<R><A>" + QStringLiteral("ação").toLatin1() + "</A></R>",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") },
            { QStringLiteral("A") }, QStringLiteral("<A>ação</A>") },
        { "500 sem falha segue", { 500, transpEnvelope("<R><A>1</A></R>") }, { QStringLiteral("A") },
            QStringLiteral("<A>1</A>") },
        { "falha com textos",
            { 500,
                transpEnvelope("<s:Fault><faultcode>s:Server</faultcode><faultstring>Fora</faultstring></s:Fault>") },
            {}, QStringLiteral("ERRO: s:Server - Fora") },
        { "falha vazia", { 500, transpEnvelope("<s:Fault><faultcode/><faultstring/></s:Fault>") }, {},
            QStringLiteral("ERRO:  -  - ") },
        { "raiz a", { 200, transpEnvelope("<a><B>1</B></a>") }, { QStringLiteral("Z") },
            QStringLiteral("<a><B>1</B></a>") },
        { "etiquetas sem par", { 200, transpEnvelope("<R><B>1</B></R>") }, { QStringLiteral("Z") },
            QStringLiteral("<R><B>1</B></R>") },
        { "primeira etiqueta na raiz", { 200, transpEnvelope("<R><A><C>2</C></A></R>") },
            { QStringLiteral("A"), QStringLiteral("Z") }, QStringLiteral("<A><C>2</C></A>") },
        { "corpo vazio", { 200, transpEnvelope({}) }, { QStringLiteral("R") }, QString() },
    };
    for (const Caso& caso : casos) {
        peer->responder(caso.resposta);
        // Rows with no tags are the fault ones; they fall back to "R", which their replies do not
        // contain.
        const QString resultado
            = chamar(peer->url(), caso.tags.isEmpty() ? QStringList { QStringLiteral("R") } : caso.tags);
        // Fault messages carry more text between the prefix and the fault itself, so only the two
        // ends are compared. mid(6) drops "ERRO: ", leaving "s:Server - Fora" as the required
        // ending. The 500 row without a fault expects plain XML and takes the exact comparison
        // below.
        if (caso.esperado.startsWith(QLatin1String("ERRO:")) && caso.resposta.status == 500)
            EXPECT_TRUE(resultado.endsWith(caso.esperado.mid(6)) && resultado.startsWith(QLatin1String("ERRO: ")))
                << caso.nome << ": " << resultado.toStdString();
        else
            EXPECT_EQ(resultado, caso.esperado) << caso.nome;
    }
    // No bytes at all is different from an envelope with an empty Body: this one raises an error,
    // even though the status is 200.
    peer->responder({ 200, QByteArray() });
    const QString vazia = chamar(peer->url());
    // The start is checked up to "URL: " because the address that follows depends on the server
    // started for this run.
    EXPECT_TRUE(vazia.startsWith(QStringLiteral("ERRO: Erro Interno: 0\r\nErro HTTP: 200\r\nURL: ")));
    EXPECT_TRUE(vazia.endsWith(QStringLiteral("WebService retornou um XML vazio."))) << vazia.toStdString();
}

// Each row must fail before any answer is read, and must fail for its own reason, which is why the
// message fragment is checked and not just the error prefix.
TEST_F(TransporteNFSeTest, ConexoesRecusadasTabela)
{
    const auto peer = servidor();
    const auto falso = servidor(QStringLiteral("servidorfalso"));
    struct Caso {
        const char* nome;
        QString url;
        QString certificado;
        QString trecho;
    };
    const QList<Caso> casos {
        { "porta fechada", QStringLiteral("https://127.0.0.1:%1/ws").arg(dfe::teste::portaFechada()),
            QStringLiteral("empresa"), QStringLiteral("Conexão com o Servidor falhou") },
        { "sem certificado do cliente", peer->url(), QString(), QStringLiteral("Erro Interno: ") },
        { "servidor de outra AC", falso->url(), QStringLiteral("empresa"),
            QStringLiteral("Certificado raiz não é confiável") },
        { "nome do servidor", QString(peer->url()).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")),
            QStringLiteral("empresa"), QStringLiteral("O nome do servidor no endereço não confere") },
        { "certificado vencido", peer->url(), QStringLiteral("vencido"),
            QStringLiteral("Data de Validade do Certificado já expirou: ") },
    };
    for (const Caso& caso : casos) {
        // A fresh object for each row keeps the certificate and connection state of one case out
        // of the next. It starts without the fixture's settings, so the test configuration has to
        // be applied again.
        componente.Ssl = std::make_unique<TDFeSSL>();
        teste::ConfigurarHttpsTeste(*componente.Ssl, caso.certificado);
        // Without a certificate the client goes without one and the server refuses the handshake.
        geral.UsarCertificadoHTTP = !caso.certificado.isEmpty();
        const QString resultado = chamar(caso.url);
        EXPECT_TRUE(resultado.startsWith(QLatin1String("ERRO: ")) && resultado.contains(caso.trecho))
            << caso.nome << ": " << resultado.toStdString();
    }
    // Goes back to the default client certificate after the expired one. UsarCertificadoHTTP is
    // still true from the last row, so the handshake can succeed and the time limit is what ends
    // the call.
    componente.Ssl = std::make_unique<TDFeSSL>();
    teste::ConfigurarHttpsTeste(*componente.Ssl);
    componente.Ssl->TimeOut = 400;
    // The reply is held back for 3000 against a client limit of 400, a gap wide enough that a slow
    // machine does not change the outcome.
    peer->responder({ 200, transpEnvelope("<R/>"), {}, 3000 });
    EXPECT_TRUE(chamar(peer->url()).contains(QStringLiteral("TimeOut de Requisição")));
    // The delayed reply is still pending when the client gives up, so the delay is cut short
    // instead of being waited out.
    peer->interromperAtrasos();
}

TEST_F(TransporteNFSeTest, ArquivosDeLogDeUmaChamadaSemSenhaENemSobrescritos)
{
    const auto peer = servidor();
    // With the clock held still, both calls get the same time prefix, 20261215102030. That forces
    // a name clash, and the second call must add _1 instead of overwriting the first call's files.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30)));
    // Puts a password in the reply as well, different from the one in the request, so a leak in
    // either direction shows up in the search below.
    peer->responder({ 200, transpEnvelope("<R><Senha>outra</Senha></R>") });
    peer->responder({ 200, transpEnvelope("<R/>") });
    chamar(peer->url());
    chamar(peer->url());
    // The fixed time is set through a free function and not through the fixture, so it has to be
    // undone here or it would carry over into later tests.
    plataforma::fixarRelogio({});
    QStringList arquivos = QDir(componente.Pasta()).entryList(QDir::Files);
    arquivos.sort();
    // Each call leaves four files: request (con-nfse-rps) and reply (comp-nfse), both with and
    // without the SOAP envelope. In sorted order "-" comes before "." and "_", so the -soap file
    // precedes its plain partner and the first call's files precede those with _1.
    EXPECT_EQ(arquivos,
        (QStringList { QStringLiteral("20261215102030-comp-nfse-soap.xml"),
            QStringLiteral("20261215102030-comp-nfse.xml"), QStringLiteral("20261215102030-con-nfse-rps-soap.xml"),
            QStringLiteral("20261215102030-con-nfse-rps.xml"), QStringLiteral("20261215102030_1-comp-nfse-soap.xml"),
            QStringLiteral("20261215102030_1-comp-nfse.xml"), QStringLiteral("20261215102030_1-con-nfse-rps-soap.xml"),
            QStringLiteral("20261215102030_1-con-nfse-rps.xml") }));
    for (const QString& nome : arquivos) {
        QFile arquivo(QDir(componente.Pasta()).filePath(nome));
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray conteudo = arquivo.readAll();
        EXPECT_FALSE(conteudo.contains("segredo") || conteudo.contains("outra")) << nome.toStdString();
    }
}

// Checks the ISSNet client in three parts: the operations it offers, the methods it must refuse,
// and a reply whose content arrives as escaped text.
TEST_F(TransporteNFSeTest, OperacoesDoISSNetEAsNaoOferecidas)
{
    const auto peer = servidor();
    // The operation and answer names need separate columns because one cannot be derived from the
    // other: ConsultarNfsePorRps answers with ConsultarNfseRpsResposta, and SubstituirNfse with
    // SubstituirNfseResult.
    struct Caso {
        TMetodo metodo;
        const char* operacao;
        const char* resposta;
    };
    const Caso casos[] = { { tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta" },
        { tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta" },
        { tmGerar, "GerarNfse", "GerarNfseResposta" },
        { tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta" },
        { tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta" },
        { tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta" },
        { tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta" },
        { tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta" },
        { tmConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta" },
        { tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta" },
        { tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult" } };
    for (const Caso& caso : casos) {
        const QByteArray op = caso.operacao;
        const QByteArray resposta = caso.resposta;
        // The answer element sits inside an operation wrapper with a different namespace. The
        // client must drop the wrapper and return the inner element with its own xmlns intact.
        peer->responder({ 200,
            transpEnvelope("<" + op + "Response xmlns=\"http://nfse.abrasf.org.br\"><" + resposta
                + " xmlns=\"http://www.abrasf.org.br/nfse.xsd\">ok</" + resposta + "></" + op + "Response>") });
        TDfxNFSeXWebserviceISSNet204 cliente(
            componente, geral, QStringLiteral("text/xml"), QStringLiteral("POST"), peer->url(), caso.metodo);
        EXPECT_EQ(cliente.Executar(caso.metodo, QStringLiteral("<cabecalho/>"), QStringLiteral("<m/>")),
            QStringLiteral("<%1 xmlns=\"http://www.abrasf.org.br/nfse.xsd\">ok</%1>")
                .arg(QLatin1String(caso.resposta)));
        // The line breaks on both sides make this match the whole header value. Without the
        // closing one, a request for RecepcionarLoteRpsSincrono would also satisfy the check for
        // RecepcionarLoteRps.
        EXPECT_TRUE(peer->pedidos().last().bruto.contains("\r\nSOAPAction: http://nfse.abrasf.org.br/" + op + "\r\n"))
            << caso.operacao;
    }
    // These methods must raise the "not implemented" message. A method newly supported by the
    // client has to move from this list to the table above.
    for (const TMetodo metodo :
        { tmConsultarSituacao, tmConsultarNFSe, tmConsultarNFSePorChave, tmGerarToken, tmAbrirSessao, tmFecharSessao,
            tmTeste, tmEnviarEvento, tmConsultarEvento, tmConsultarDFe, tmConsultarParam, tmConsultarSeqRps }) {
        TDfxNFSeXWebserviceISSNet204 cliente(
            componente, geral, QStringLiteral("text/xml"), QStringLiteral("POST"), peer->url(), metodo);
        try {
            cliente.Executar(metodo, {}, QStringLiteral("<m/>"));
            // Reached only if the call returned normally. It records the failure with the method's
            // number and lets the loop go on to the remaining methods.
            ADD_FAILURE() << int(metodo);
        } catch (const EDfxDFeException& e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Serviço não implementado para este provedor."));
        }
    }
    // The answer that came escaped as text is decoded before the extraction.
    peer->responder({ 200,
        transpEnvelope("<CancelarNfseResponse>&lt;CancelarNfseResposta&gt;&lt;A&gt;S&amp;atilde;o&lt;/A&gt;"
                       "&lt;/CancelarNfseResposta&gt;</CancelarNfseResponse>") });
    TDfxNFSeXWebserviceISSNet204 cliente(
        componente, geral, QStringLiteral("text/xml"), QStringLiteral("POST"), peer->url(), tmCancelarNFSe);
    EXPECT_EQ(cliente.Executar(tmCancelarNFSe, {}, QStringLiteral("<m/>")),
        QStringLiteral("<CancelarNfseResposta><A>São</A></CancelarNfseResposta>"));
}

// A variant whose one call carries the body given, with the action "urn:op".
template <typename Variante> class TranspVariante : public Variante {
public:
    // Takes the content type as a parameter because the variants differ in it; the HTTP verb and
    // the method stay the same for all of them.
    TranspVariante(IComponenteNFSe& componente, const TConfigGeral& geral, const QString& tipo, const QString& url)
        : Variante(componente, geral, tipo, QStringLiteral("POST"), url, tmConsultarNFSePorRps)
    {
    }
    QString Chamar(const QString& corpo)
    {
        // The explicit this is required because the base class depends on the template parameter,
        // and its members are not found by plain name. The empty tag list asks for the answer
        // without extracting any element.
        this->DadosMensagem = corpo;
        return this->Executar(QStringLiteral("urn:op"), corpo, {}, {});
    }
};

// The body and the named header of the last request the peer received.
std::pair<QByteArray, QByteArray> transpUltimoPedido(const ServidorHttpsTeste& peer, const QByteArray& cabecalho)
{
    // Needs at least one recorded request, since last() may not be called on an empty list.
    const QByteArray bruto = peer.pedidos().last().bruto;
    // The first blank line separates headers from body. Splitting the headers at \n leaves a \r on
    // each line, which trimmed() removes. A header that is absent gives an empty value, and the
    // table below uses that to check that SOAPAction was not sent.
    const qsizetype fim = bruto.indexOf("\r\n\r\n");
    QByteArray valor;
    for (const QByteArray& linha : bruto.left(fim).split('\n'))
        if (linha.startsWith(cabecalho + ": "))
            valor = linha.mid(cabecalho.size() + 2).trimmed();
    return { bruto.mid(fim + 4), valor };
}

// Pins the exact bytes each client variant sends, since the same body, user and password are
// packed differently by each one.
TEST_F(TransporteNFSeTest, VariantesMontamSeuPedido)
{
    const auto peer = servidor();
    // The odd values are deliberate probes: spaces around the user show which variants trim, and
    // the quote in the password shows which ones escape.
    componente.Conf.Geral.Emitente.WSUser = QStringLiteral(" usuario ");
    componente.Conf.Geral.Emitente.WSSenha = QStringLiteral("se\"nha");
    componente.Conf.Geral.xProvedor = QStringLiteral("Teste");
    // The attribute quotes and the line break matter only to the JSON variant, which escapes the
    // first and drops the second; the other variants in the table must send both unchanged.
    const QString corpo = QStringLiteral("<m a=\"1\">\r\nx</m>");
    // The call is stored as a function because every row uses a different client type, and because
    // it must run only after the loop has given the server its reply.
    struct Caso {
        const char* nome;
        std::function<QString()> chamar;
        QByteArray tipo;
        QByteArray soapAction;
        QString pedido;
    };
    const QString url = peer->url();
    const QList<Caso> casos {
        { "SOAP 1.1",
            [&] {
                return TranspVariante<TDfxNFSeXWebserviceSoap11>(componente, geral, QStringLiteral("text/xml"), url)
                    .Chamar(corpo);
            },
            "text/xml", "urn:op",
            QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                           "<soapenv:Header/><soapenv:Body>%1</soapenv:Body></soapenv:Envelope>")
                .arg(corpo) },
        { "SOAP 1.2",
            [&] {
                // SOAP 1.2 carries the action as a parameter of Content-Type, so the separate
                // SOAPAction header is expected to be empty.
                return TranspVariante<TDfxNFSeXWebserviceSoap12>(
                    componente, geral, QStringLiteral("application/soap+xml"), url)
                    .Chamar(corpo);
            },
            "application/soap+xml;action=\"urn:op\"", {},
            QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\">"
                           "<soapenv:Header/><soapenv:Body>%1</soapenv:Body></soapenv:Envelope>")
                .arg(corpo) },
        { "sem SOAP",
            [&] {
                // Leaving out the envelope does not leave out the action: the body goes bare, but
                // SOAPAction is still sent.
                return TranspVariante<TDfxNFSeXWebserviceNoSoap>(componente, geral, QStringLiteral("text/xml"), url)
                    .Chamar(corpo);
            },
            "text/xml", "urn:op", corpo },
        { "REST",
            [&] {
                return TranspVariante<TDfxNFSeXWebserviceRest>(
                    componente, geral, QStringLiteral("application/xml"), url)
                    .Chamar(corpo);
            },
            "application/xml", {}, corpo },
        { "REST JSON",
            [&] {
                // The body becomes a JSON string with \" for each quote and without its line
                // break. The user is trimmed to "usuario", and the password se"nha is sent as
                // se\"nha.
                return TranspVariante<TDfxNFSeXWebserviceRest2>(
                    componente, geral, QStringLiteral("application/json"), url)
                    .Chamar(corpo);
            },
            "application/json", {},
            QStringLiteral("{\"xml\": \"<m a=\\\"1\\\">x</m>\", \"usuario\": \"usuario\", \"senha\": \"se\\\"nha\"}") },
    };
    for (const Caso& caso : casos) {
        peer->responder({ 200, "<ok/>" });
        // An answer without a declared encoding gets the UTF-8 declaration; these variants give it whole.
        EXPECT_EQ(caso.chamar(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ok/>")) << caso.nome;
        const auto [pedido, tipo] = transpUltimoPedido(*peer, "Content-Type");
        EXPECT_EQ(QString::fromUtf8(pedido), caso.pedido) << caso.nome;
        EXPECT_EQ(tipo, caso.tipo) << caso.nome;
        EXPECT_EQ(transpUltimoPedido(*peer, "SOAPAction").second, caso.soapAction) << caso.nome;
    }

    peer->responder({ 200, "<ok/>" });
    // The client is a named object here because its boundary is read after the call and must be
    // the one that call used.
    TranspVariante<TDfxNFSeXWebserviceMulti1> multi1(componente, geral, QStringLiteral("text/xml"), url);
    // Becomes the first part of the uploaded file name, giving 7-con-nfse-rps.xml.
    multi1.PrefixoArquivo = QStringLiteral("7");
    multi1.Chamar(QStringLiteral("<m/>"));
    const QString b1 = multi1.Boundary();
    // The boundary is generated, so only its shape can be checked: 8 characters followed by the 17
    // of "_Synapse_boundary".
    EXPECT_TRUE(b1.endsWith(QStringLiteral("_Synapse_boundary")) && b1.size() == 8 + 17);
    EXPECT_EQ(transpUltimoPedido(*peer, "Content-Type").second, "multipart/form-data; boundary=\"" + b1.toUtf8() + '"');
    // Form fields are sent raw, so the user keeps its spaces and the password its bare quote,
    // unlike in the JSON variant. Each part opens with -- and the boundary, and the last line adds
    // a closing --.
    EXPECT_EQ(QString::fromUtf8(transpUltimoPedido(*peer, "Content-Type").first),
        QStringLiteral("--%1\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n usuario \r\n"
                       "--%1\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\nse\"nha\r\n"
                       "--%1\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"7-con-nfse-rps.xml\"\r\n"
                       "Content-Type: text/xml\r\n\r\n<m/>\r\n--%1--\r\n")
            .arg(b1));

    peer->responder({ 200, "<ok/>" });
    TranspVariante<TDfxNFSeXWebserviceMulti2> multi2(componente, geral, QStringLiteral("text/xml"), url);
    multi2.PrefixoArquivo = QStringLiteral("7");
    multi2.Chamar(QStringLiteral("<m/>"));
    const QString b2 = multi2.Boundary();
    // Here the fixed text comes first: 13 characters of "----=_Part_3_" and then 8 generated ones.
    EXPECT_TRUE(b2.startsWith(QStringLiteral("----=_Part_3_")) && b2.size() == 13 + 8);
    // This variant sends a single file part with no login or password fields, and uses the file
    // name for the part name too.
    EXPECT_EQ(QString::fromUtf8(transpUltimoPedido(*peer, "Content-Type").first),
        QStringLiteral("--%1\r\nContent-Type: text/xml; charset=Cp1252; name=7-con-nfse-rps.xml\r\n"
                       "Content-Transfer-Encoding: binary\r\nContent-Disposition: form-data; "
                       "name=\"7-con-nfse-rps.xml\"; filename=\"7-con-nfse-rps.xml\"\r\n\r\n<m/>\r\n--%1--\r\n")
            .arg(b2));

    // Logs of the form and JSON variants keep the password out.
    for (const QString& nome : QDir(componente.Pasta()).entryList(QDir::Files)) {
        QFile arquivo(QDir(componente.Pasta()).filePath(nome));
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray conteudo = arquivo.readAll();
        // The folder holds the logs of all the calls above, so the password is searched for both
        // as configured and as JSON escapes it.
        EXPECT_FALSE(conteudo.contains("se\"nha") || conteudo.contains("se\\\"nha")) << nome.toStdString();
    }

    // With no password the JSON variant must raise before sending, so no reply is prepared. The
    // message names the provider from xProvedor, set to "Teste" at the start.
    componente.Conf.Geral.Emitente.WSSenha.clear();
    try {
        TranspVariante<TDfxNFSeXWebserviceRest2>(componente, geral, QStringLiteral("application/json"), url)
            .Chamar(corpo);
        ADD_FAILURE() << "enviado sem senha";
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(),
            QStringLiteral(
                "O provedor Teste necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja informada."));
    }
}

// The configured password, keys and phrase stay out of the logs under any name and in any spelling the request and
// the reply give them (a name no list knows, escaped, url-encoded), and the rest of the text stays.
TEST_F(TransporteNFSeTest, SegredosConfiguradosFicamForaDosLogsPeloValor)
{
    const auto peer = servidor();
    TEmitenteConfNFSe& emitente = componente.Conf.Geral.Emitente;
    // Values are chosen so that encoding changes them: & turns into &amp; in XML, and the space,
    // slash and at sign turn into %20, %2F and %40 in an address. A search for the configured
    // spelling alone would miss those forms.
    emitente.WSSenha = QStringLiteral("p&ss-1");
    emitente.WSChaveAcesso = QStringLiteral("chave-de-acesso-2");
    emitente.WSChaveAutoriz = QStringLiteral("autoriz 3");
    emitente.WSFraseSecr = QStringLiteral("frase/secreta@4");
    // The reply repeats the access key under an unrelated element name, so masking has to work on
    // the reply by value as well.
    peer->responder({ 200, transpEnvelope("<R><Eco>chave-de-acesso-2</Eco><Numero>15</Numero></R>") });
    TranspVariante<TDfxNFSeXWebserviceNoSoap>(componente, geral, QStringLiteral("text/xml"), peer->url())
        .Chamar(QStringLiteral("<m><Credencial>p&amp;ss-1</Credencial><Acesso>chave-de-acesso-2</Acesso>"
                               "<Url>https://ws.exemplo/?k=autoriz%203&amp;f=frase%2Fsecreta%404</Url>"
                               "<Numero>14</Numero></m>"));
    const QStringList arquivos = QDir(componente.Pasta()).entryList(QDir::Files);
    // Without any files the searches for secrets below would pass without having checked anything,
    // so the test stops here.
    ASSERT_FALSE(arquivos.isEmpty());
    QByteArray todos;
    for (const QString& nome : arquivos) {
        QFile arquivo(QDir(componente.Pasta()).filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        todos += arquivo.readAll();
    }
    // Looks for the spellings actually placed in the request, not the configured ones, because
    // those are what a log would show.
    for (const char* segredo : { "p&amp;ss-1", "chave-de-acesso-2", "autoriz%203", "frase%2Fsecreta%404" })
        EXPECT_FALSE(todos.contains(segredo)) << segredo;
    // Only the value is replaced, by ***, and the element around it stays readable.
    EXPECT_TRUE(todos.contains("<Credencial>***</Credencial>")) << todos.toStdString();
    // 14 comes from the request and 15 from the reply, which shows that both were logged and that
    // ordinary values were left alone.
    EXPECT_TRUE(todos.contains("<Numero>14</Numero>") && todos.contains("<Numero>15</Numero>"));
}

} // namespace
} // namespace pellurix::dfe::nfse
