/*
 * Runs the provider's operations from preparation through signing and sending to the reply, over a
 * double that writes minimal messages and a transport that records calls instead of making them.
 * The double's overrides fill XmlEnvio or add errors to the response; a response with errors is
 * not sent. Tests then compare the response, the recorded calls and the component's status
 * history. Signatures are made with test certificates and verified by the external xmlsec1
 * program. Calls and status values accumulate within one provider, so a test that runs several
 * operations checks the whole history.
 */
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfse/tests/ProvedorTeste.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

// Used for the messages and also for telling xmlsec1 which element carries the Id, so the two have
// to agree.
const QString kOperNs = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// Copies what the transport held at the moment of the call, including the log prefix and folder,
// because the transport itself does not last as long as the test's checks.
struct OperChamada {
    TMetodo metodo;
    QString cabecalho;
    QString mensagem;
    QString prefixo;
    QString pasta;
};

// Records each call and answers with a fixed reply.
class OperTransporteGravado : public TDfxNFSeXWebservice {
public:
    // Keeps a reference to the provider's list: a new transport is made for each request for a
    // client, while the records must stay together and outlive it.
    explicit OperTransporteGravado(std::vector<OperChamada>& chamadas)
        : m_chamadas(chamadas)
    {
    }
    QString Executar(TMetodo metodo, const QString& cabecalho, const QString& mensagem) override
    {
        m_chamadas.push_back({ metodo, cabecalho, mensagem, PrefixoArquivo, PastaLog });
        // The two envelopes, the HTML and the returned text all differ, so a test can tell which
        // one was copied to which field of the response.
        EnvelopeEnvio = QStringLiteral("<env>") + mensagem + QStringLiteral("</env>");
        EnvelopeRetorno = QStringLiteral("<ret/>");
        HtmlRetorno = QStringLiteral("<html/>");
        return QStringLiteral("<resposta/>");
    }

private:
    std::vector<OperChamada>& m_chamadas;
};

// A provider of the ABRASF 2.04 kind with minimal messages, over the recording transport.
class OperProvedor : public teste::ComComponenteTeste, public TDfxNFSeXProvider {
public:
    OperProvedor()
        : TDfxNFSeXProvider(&ComponenteDuplo)
    {
        // The signer belongs to the component; a test can later give it a wrong password to make
        // signing fail.
        ComponenteDuplo.Ssl = std::make_unique<dfe::teste::Assinador>();
        TConfiguracoesNFSe& c = ComponenteDuplo.Conf;
        c.Geral.CodigoMunicipio = 5300108;
        c.Geral.xProvedor = QStringLiteral("ISSNet");
        c.WebServices.AmbienteCodigo = 2;
        // The section name has to equal CodigoMunicipio set above. The Pro and Hom prefixes
        // separate the production and homologation addresses.
        c.WebServices.Params
            = QStringLiteral("[5300108]\nProRecepcionar=https://prod/ws\nHomRecepcionar=https://hom/ws\n");
    }

    void Configuracao() override
    {
        // The base configuration runs first, so the settings below prevail over its own.
        TDfxNFSeXProvider::Configuracao();
        GetConfigGeral().ModoEnvio = meLoteSincrono;
        GetConfigWebServices().VersaoDados = QStringLiteral("2.04");
        GetConfigWebServices().VersaoAtrib = QStringLiteral("1.00");
        SetXmlNameSpace(kOperNs);
        // Comes after the versions and the namespace because the header contains them: versao
        // 1.00, versaoDados 2.04 and the ABRASF namespace.
        GetConfigMsgDados().DadosCabecalho = GerarCabecalho();
        TConfigAssinar& a = GetConfigAssinar();
        // Signing is switched on per operation; a test turns off a single flag to see its message
        // go out unsigned.
        a.LoteRps = a.LoteGerarNFSe = a.CancelarNFSe = a.SubstituirNFSe = true;
        a.UsarIdentificador = false;
        // The messages below are far smaller than the ABRASF ones and are not meant to fit its
        // schemas.
        GetConfigSchemas().Validar = false;
    }

    std::vector<OperChamada> Chamadas;
    // When true, PrepararEmitir throws before touching the response, to show how an exception
    // differs from a reported error.
    bool PrepararLevanta = false;
    // Stays at zero when an emission fails before there is a reply to read.
    int RetornosLidos = 0;

    TWebServices& Respostas() { return ComponenteDuplo.Respostas; }
    void NovasNotas(int quantidade)
    {
        for (int i = 0; i < quantidade; ++i)
            ComponenteDuplo.Notas.Nova();
    }

protected:
    // Neither a writer nor a reader is needed: the messages are formatted by hand and the reply to
    // an emission is only counted.
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TDfxNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override
    {
        // The missing address is raised as an exception here; Emite turns it into an X999 error
        // with "Erro de Conexão: " in front of this text.
        if (GetWebServiceURL(metodo).isEmpty())
            throw EDfxDFeException(ComponenteDuplo.Conf.WebServices.AmbienteCodigo == 2
                    ? QStringLiteral(
                        "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor.")
                    : QStringLiteral(
                        "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor."));
        return std::make_unique<OperTransporteGravado>(Chamadas);
    }

    // Reports bad counts as errors in the response and does not throw. The limits come from the
    // response: with MaxRps 50, 51 notes give X003. An empty list is tested first so that it gets
    // its own code, X002, and the minimum is not applied in single mode.
    void PrepararEmitir(TNFSeEmiteResponse& r) override
    {
        if (PrepararLevanta)
            throw EDfxDFeException(QStringLiteral("falha ao montar"));
        const int n = ComponenteDuplo.Notas.Count();
        if (n == 0)
            AdicionarErroNFSe(r, QStringLiteral("X002"), QStringLiteral("Nenhum RPS adicionado ao componente."));
        else if (n > r.MaxRps)
            AdicionarErroNFSe(r, QStringLiteral("X003"),
                QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                    .arg(r.MaxRps)
                    .arg(n));
        else if (n < r.MinRps && r.ModoEnvio != meUnitario)
            AdicionarErroNFSe(r, QStringLiteral("X005"),
                QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                    .arg(r.MinRps)
                    .arg(n));
        // Leaves XmlEnvio unfilled, so there is nothing to sign or send.
        if (!r.Erros.isEmpty())
            return;
        const TConfigMsgDados& m = GetConfigMsgDados();
        // An automatic mode has to be resolved before this point: a mode that is neither single
        // nor synchronous batch takes the LoteRps element.
        const QString envio = r.ModoEnvio == meUnitario ? m.GerarNFSe.DocElemento
            : r.ModoEnvio == meLoteSincrono             ? m.LoteRpsSincrono.DocElemento
                                                        : m.LoteRps.DocElemento;
        // The %3 touches the element name because GetIdLote supplies the whole Id attribute,
        // Lote_1 for batch 1. That is the element the signature refers to.
        r.SetXmlEnvio(QStringLiteral("<%1 xmlns=\"%2\"><LoteRps%3 versao=\"2.04\"><NumeroLote>%4</NumeroLote>"
                                     "<QuantidadeRps>%5</QuantidadeRps></LoteRps></%1>")
                          .arg(envio, kOperNs, GetIdLote(r.NumeroLote), r.NumeroLote)
                          .arg(n));
    }
    void TratarRetornoEmitir(TNFSeEmiteResponse&) override { ++RetornosLidos; }

    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override
    {
        const TInfCancelamento& c = *r.InfCancelamento;
        // The number is required because it forms part of the Id: the fixed CNPJ followed by 9
        // gives Canc_112223330001819.
        if (c.NumeroNFSe.isEmpty()) {
            AdicionarErroNFSe(r, QStringLiteral("X108"), QStringLiteral("Número da NFSe não informado."));
            return;
        }
        r.SetXmlEnvio(QStringLiteral("<CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento%2>"
                                     "<Numero>%3</Numero><CodigoCancelamento>%4</CodigoCancelamento>"
                                     "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
                          .arg(kOperNs, GetIdCancelamento(QStringLiteral("11222333000181"), {}, c.NumeroNFSe),
                              c.NumeroNFSe, c.CodigoCancelamento));
    }
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override
    {
        // Embeds the cancellation request, which has to be in the response already; the
        // Substituicao test finds it there signed. The fixed Id lets that test tell the outer
        // signature from the inner one.
        r.SetXmlEnvio(QStringLiteral("<SubstituirNfseEnvio xmlns=\"%1\"><SubstituicaoNfse Id=\"Sub_1\">%2"
                                     "</SubstituicaoNfse></SubstituirNfseEnvio>")
                          .arg(kOperNs, r.PedidoCancelamento));
    }
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override
    {
        // An empty root is enough, as the query test looks at prefixes, methods and status and not
        // at the message.
        r.SetXmlEnvio(QStringLiteral("<ConsultarNfseFaixaEnvio xmlns=\"%1\"/>").arg(kOperNs));
    }
};

std::shared_ptr<OperProvedor> operNovo()
{
    // A new provider for each test or case, so recorded calls and status history start empty.
    return CriarProvedorNFSe<OperProvedor>();
}

// xmlsec1's verdict, trusting only the test CA, with the ids of the named ABRASF element.
bool operXmlsecAceita(const QString& xml, const QString& elemento, QString& erro)
{
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("assinado.xml")));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(xml.toUtf8());
    // Closed before xmlsec1 starts, so that the whole text is on disk when it reads the file.
    arquivo.close();
    QProcess xmlsec;
    // With no DTD to declare it, Id is an ordinary attribute to xmlsec1. Naming the attribute and
    // its element lets a Reference such as "#Lote_1" be resolved.
    xmlsec.start(QStringLiteral("xmlsec1"),
        { QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), kOperNs + QLatin1Char(':') + elemento,
            QStringLiteral("--trusted-pem"),
            dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem")), arquivo.fileName() });
    xmlsec.waitForFinished(30000);
    erro = QString::fromUtf8(xmlsec.readAllStandardError());
    return xmlsec.exitStatus() == QProcess::NormalExit && xmlsec.exitCode() == 0;
}

QString operUri(const QString& xml)
{
    // Finds only the first Reference in the text and gives an empty string when there is none. A
    // message with two signatures has to be cut before the call.
    static const QRegularExpression uri(QStringLiteral("<Reference URI=\"([^\"]*)\""));
    return uri.match(xml).captured(1);
}

TEST(OperacoesNFSe, AutomaticoEnviaLoteSincronoAssinadoEValidado)
{
    auto p = operNovo();
    const QString esquemas = p->ComponenteDuplo.Conf.Arquivos.PathSchemas;
    QDir().mkpath(esquemas);
    QFile esquema(esquemas + QStringLiteral("lote.xsd"));
    ASSERT_TRUE(esquema.open(QIODevice::WriteOnly));
    // The wildcard after LoteRps admits one optional element of another namespace, which is where
    // the Signature goes; "skip" leaves its content unchecked. NumeroLote must be a positive
    // integer, so an empty number would not fit.
    esquema.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\" elementFormDefault=\"qualified\">"
                  "<xs:element name=\"EnviarLoteRpsSincronoEnvio\"><xs:complexType><xs:sequence>"
                  "<xs:element name=\"LoteRps\"><xs:complexType><xs:sequence>"
                  "<xs:element name=\"NumeroLote\" type=\"xs:positiveInteger\"/>"
                  "<xs:element name=\"QuantidadeRps\" type=\"xs:int\"/></xs:sequence>"
                  "<xs:attribute name=\"Id\" type=\"xs:ID\"/><xs:attribute name=\"versao\" type=\"xs:string\"/>"
                  "</xs:complexType></xs:element>"
                  "<xs:any namespace=\"##other\" processContents=\"skip\" minOccurs=\"0\"/>"
                  "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    esquema.close();
    // Only the synchronous batch has a schema: any other method would stop with "X001".
    p->SetSchema(QStringLiteral("***"));
    // Set after SetSchema, which would otherwise replace it with the general value.
    p->GetConfigSchemas().RecepcionarSincrono = QStringLiteral("lote.xsd");
    p->NovasNotas(1);
    TNFSeEmiteResponse& r = p->Respostas().Emite;
    r.NumeroLote = QStringLiteral("1");
    // Resolved from the ModoEnvio of the provider's configuration, so the response later shows
    // meLoteSincrono.
    r.ModoEnvio = meAutomatico;

    p->Emite();

    // The message is evaluated only on failure, when there is a first error to index.
    ASSERT_TRUE(r.Erros.isEmpty()) << r.Erros[0].Descricao.toStdString();
    EXPECT_EQ(r.ModoEnvio, meLoteSincrono);
    EXPECT_EQ(r.MaxRps, 50);
    EXPECT_EQ(r.MinRps, 1);
    ASSERT_EQ(p->Chamadas.size(), 1u);
    const OperChamada& chamada = p->Chamadas[0];
    EXPECT_EQ(chamada.metodo, tmRecepcionarSincrono);
    EXPECT_EQ(chamada.prefixo, QStringLiteral("1"));
    EXPECT_EQ(chamada.cabecalho,
        QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                       "<versaoDados>2.04</versaoDados></cabecalho>"));
    // What was sent is what the response keeps, signature included, so checking XmlEnvio checks
    // the sent message.
    EXPECT_EQ(chamada.mensagem, r.XmlEnvio());
    EXPECT_TRUE(r.Sucesso());
    EXPECT_EQ(r.XmlRetorno(), QStringLiteral("<resposta/>"));
    EXPECT_EQ(r.EnvelopeRetorno, QStringLiteral("<ret/>"));
    EXPECT_EQ(r.HtmlRetorno, QString()); // only the single generation and the NFS-e queries copy it
    EXPECT_EQ(p->RetornosLidos, 1);
    // The first value depends on the operation and the last is the idle one. The 11 and 10 between
    // them belong to a run that reaches the transport: GeraLote, which sends nothing, leaves just
    // 1 and 0.
    EXPECT_EQ(p->ComponenteDuplo.Status, (std::vector<int> { 1, 11, 10, 0 }));

    // Signed with "ID" asked, the element carrying "Id": the Reference still names it.
    EXPECT_EQ(operUri(r.XmlEnvio()), QStringLiteral("#Lote_1"));
    QString erro;
    EXPECT_TRUE(operXmlsecAceita(r.XmlEnvio(), QStringLiteral("LoteRps"), erro)) << erro.toStdString();
}

TEST(OperacoesNFSe, LimitesDoLoteNadaEnviado)
{
    // One note over the batch limit, one over the single limit, and no note at all.
    const struct {
        TmodoEnvio modo;
        int notas;
        QString codigo;
        QString texto;
    } casos[] = {
        { meLoteSincrono, 51, QStringLiteral("X003"),
            QStringLiteral("Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51") },
        { meUnitario, 2, QStringLiteral("X003"),
            QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2") },
        { meLoteAssincrono, 0, QStringLiteral("X002"), QStringLiteral("Nenhum RPS adicionado ao componente.") },
    };
    for (const auto& caso : casos) {
        auto p = operNovo();
        p->NovasNotas(caso.notas);
        TNFSeEmiteResponse& r = p->Respostas().Emite;
        r.ModoEnvio = caso.modo;
        p->Emite();
        ASSERT_EQ(r.Erros.Count(), 1) << caso.notas;
        EXPECT_EQ(r.Erros[0].Codigo, caso.codigo);
        EXPECT_EQ(r.Erros[0].Descricao, caso.texto);
        // An error from the preparation has to end the operation before any client is used, and
        // the status still returns to 0.
        EXPECT_TRUE(p->Chamadas.empty());
        EXPECT_EQ(p->ComponenteDuplo.Status.back(), 0);
    }
}

TEST(OperacoesNFSe, SemEnderecoDeProducaoUmErroDeConexao)
{
    auto p = operNovo();
    p->ComponenteDuplo.Conf.WebServices.AmbienteCodigo = 1;
    // Wipes the production addresses, so GetWebServiceURL comes back empty and
    // CriarClienteWebService throws.
    p->GetConfigWebServices().Producao = TWebserviceInfo();
    p->NovasNotas(1);
    TNFSeEmiteResponse& r = p->Respostas().Emite;
    r.ModoEnvio = meUnitario;
    p->Emite();
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("X999"));
    EXPECT_EQ(r.Erros[0].Descricao,
        QStringLiteral("Erro de Conexão: Não informado a URL de Produção, favor entrar em "
                       "contato com a Prefeitura ou Provedor."));
    EXPECT_FALSE(r.Sucesso());
    // With no reply, the step that reads it must not run.
    EXPECT_EQ(p->RetornosLidos, 0);
    EXPECT_EQ(p->ComponenteDuplo.Status.back(), 0);

    // An environment that is neither production nor homologation never reaches an address.
    p->ComponenteDuplo.Conf.WebServices.AmbienteCodigo = 0;
    p->Emite();
    // Still one error after a second run on the same response, so Emite drops those of the run
    // before.
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_TRUE(r.Erros[0].Descricao.startsWith(QStringLiteral("Erro de Conexão: Ambiente 0 inválido")));
    EXPECT_TRUE(p->Chamadas.empty());
}

TEST(OperacoesNFSe, AssinaturaDesligadaOuQueFalha)
{
    auto p = operNovo();
    p->NovasNotas(1);
    TNFSeEmiteResponse& r = p->Respostas().Emite;
    r.ModoEnvio = meUnitario;
    p->GetConfigAssinar().LoteGerarNFSe = false;
    p->Emite();
    EXPECT_TRUE(r.Erros.isEmpty());
    // With the flag off the message goes out as prepared; signing is skipped, not failed.
    EXPECT_FALSE(r.XmlEnvio().contains(QStringLiteral("Signature")));
    ASSERT_EQ(p->Chamadas.size(), 1u);
    EXPECT_EQ(p->Chamadas[0].metodo, tmGerar);
    EXPECT_EQ(r.HtmlRetorno, QStringLiteral("<html/>"));

    p->GetConfigAssinar().LoteGerarNFSe = true;
    // Makes the signer fail while the rest of the setup stays as in the successful run.
    p->ComponenteDuplo.Ssl->setSenha(QStringLiteral("senha errada"));
    p->Emite();
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("X801"));
    EXPECT_TRUE(r.Erros[0].Descricao.startsWith(QStringLiteral("Erro ao Assinar: ")));
    EXPECT_FALSE(r.XmlEnvio().contains(QStringLiteral("Signature")));
    // The one call is from the first run: a signing failure ends the operation before anything is
    // sent.
    EXPECT_EQ(p->Chamadas.size(), 1u);
}

TEST(OperacoesNFSe, PrefixosDosLogs)
{
    auto p = operNovo();
    TNFSeConsultaNFSeResponse& c = p->Respostas().ConsultaNFSe;
    c.Metodo = tmConsultarNFSePorFaixa;
    // Two valid dates give a prefix of both, year first: 20261201 followed by 20261231.
    c.InfConsultaNFSe.DataInicial = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    c.InfConsultaNFSe.DataFinal = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    p->ConsultaNFSe();
    // One valid date is not enough, so the numbers are used: 15 padded with zeros, zeros for
    // "abc", which is no number, then page 3, also padded.
    c.InfConsultaNFSe.DataFinal = QDateTime();
    c.InfConsultaNFSe.NumeroInicial = QStringLiteral("15");
    c.InfConsultaNFSe.NumeroFinal = QStringLiteral("abc");
    c.InfConsultaNFSe.Pagina = 3;
    p->ConsultaNFSe();

    TNFSeCancelaNFSeResponse& can = p->Respostas().CancelaNFSe;
    // The prefix becomes part of a file name, where a slash would point to another folder; "../77"
    // is reduced to "77".
    can.InfCancelamento->NumeroNFSe = QStringLiteral("../77");
    can.InfCancelamento->CodigoCancelamento = QStringLiteral("1");
    p->CancelaNFSe();

    ASSERT_EQ(p->Chamadas.size(), 3u);
    EXPECT_EQ(p->Chamadas[0].prefixo, QStringLiteral("2026120120261231"));
    EXPECT_EQ(p->Chamadas[0].metodo, tmConsultarNFSePorFaixa);
    // The test sets only Metodo, and the operation derives the kind of query from it.
    EXPECT_EQ(c.InfConsultaNFSe.TipoConsulta, tcPorFaixa);
    EXPECT_EQ(p->Chamadas[1].prefixo, QStringLiteral("000000000000015000000000000000000003"));
    EXPECT_EQ(c.HtmlRetorno, QStringLiteral("<html/>"));
    EXPECT_EQ(p->Chamadas[2].prefixo, QStringLiteral("77"));
    EXPECT_EQ(p->Chamadas[2].pasta, p->ComponenteDuplo.Pasta() + QStringLiteral("/Can"));
    // Three complete runs in a row: two queries starting with 3 and a cancellation starting with
    // 4, with a return to 0 after each.
    EXPECT_EQ(p->ComponenteDuplo.Status, (std::vector<int> { 3, 11, 10, 0, 3, 11, 10, 0, 4, 11, 10, 0 }));
}

TEST(OperacoesNFSe, CancelamentoAssinadoComOuSemIdentificador)
{
    // The Reference has to name the element's Id under either setting, and xmlsec1 must accept
    // both results.
    for (const bool usarIdentificador : { true, false }) {
        auto p = operNovo();
        p->GetConfigAssinar().UsarIdentificador = usarIdentificador;
        TNFSeCancelaNFSeResponse& r = p->Respostas().CancelaNFSe;
        r.InfCancelamento->NumeroNFSe = QStringLiteral("9");
        r.InfCancelamento->CodigoCancelamento = QStringLiteral("1");
        p->CancelaNFSe();
        ASSERT_TRUE(r.Erros.isEmpty()) << r.Erros[0].Descricao.toStdString();
        EXPECT_EQ(operUri(r.XmlEnvio()), QStringLiteral("#Canc_112223330001819")) << usarIdentificador;
        QString erro;
        EXPECT_TRUE(operXmlsecAceita(r.XmlEnvio(), QStringLiteral("InfPedidoCancelamento"), erro))
            << erro.toStdString();
    }
}

TEST(OperacoesNFSe, Substituicao)
{
    auto p = operNovo();
    TNFSeSubstituiNFSeResponse& r = p->Respostas().SubstituiNFSe;
    // No number is given, so the cancellation built first fails with X108, and that error is
    // passed on to the substitution's own response.
    p->SubstituiNFSe();
    // Its cancellation could not be built: the reason is in the answer and nothing is sent.
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("X108"));
    EXPECT_TRUE(p->Chamadas.empty());
    EXPECT_EQ(p->ComponenteDuplo.Status.back(), 0);

    r.InfCancelamento->NumeroNFSe = QStringLiteral("9");
    r.InfCancelamento->CodigoCancelamento = QStringLiteral("2");
    // Same provider and response as before; the earlier X108 must be gone for this run to go
    // through.
    p->SubstituiNFSe();
    ASSERT_TRUE(r.Erros.isEmpty()) << r.Erros[0].Descricao.toStdString();
    // Only the Pedido element is taken from the signed cancellation, without the CancelarNfseEnvio
    // root around it.
    EXPECT_TRUE(r.PedidoCancelamento.startsWith(QStringLiteral("<Pedido><InfPedidoCancelamento Id=\"Canc_")));
    EXPECT_TRUE(r.PedidoCancelamento.contains(QStringLiteral("<Signature")));
    ASSERT_EQ(p->Chamadas.size(), 1u);
    EXPECT_EQ(p->Chamadas[0].metodo, tmSubstituirNFSe);
    EXPECT_EQ(p->Chamadas[0].prefixo, QStringLiteral("9"));
    // The inner signature comes first in the message and operUri would stop there. Cutting at the
    // last closing Pedido tag leaves only the outer one, which refers to Sub_1.
    EXPECT_EQ(
        operUri(r.XmlEnvio().mid(r.XmlEnvio().lastIndexOf(QStringLiteral("</Pedido>")))), QStringLiteral("#Sub_1"));
}

TEST(OperacoesNFSe, GeraLoteGravaSemChamar)
{
    auto p = operNovo();
    p->NovasNotas(2);
    // The batch file is written even with saving turned off, since the file is the result of
    // GeraLote.
    p->ComponenteDuplo.Conf.Arquivos.Salvar = false;
    // GeraLote works on the Gerar response, not on the Emite one used for sending.
    TNFSeEmiteResponse& r = p->Respostas().Gerar;
    r.NumeroLote = QStringLiteral("33");
    p->GeraLote();
    ASSERT_TRUE(r.Erros.isEmpty()) << r.Erros[0].Descricao.toStdString();
    EXPECT_TRUE(p->Chamadas.empty());
    EXPECT_EQ(r.NomeArq, p->ComponenteDuplo.Conf.Arquivos.PathSalvar + QStringLiteral("33-env-lot.xml"));
    QFile lote(r.NomeArq);
    ASSERT_TRUE(lote.open(QIODevice::ReadOnly));
    // The file begins with an XML declaration, so it can be read as a document on its own.
    EXPECT_TRUE(lote.readAll().startsWith("<?xml"));
    EXPECT_EQ(p->ComponenteDuplo.Status, (std::vector<int> { 1, 0 }));
}

TEST(OperacoesNFSe, PassoQueLevantaTerminaOcioso)
{
    auto p = operNovo();
    p->PrepararLevanta = true;
    // An exception from the preparation reaches the caller, unlike one from creating the client,
    // which becomes an error in the response. The status returns to 0 all the same, so the
    // component is not left busy.
    EXPECT_THROW(p->Emite(), EDfxDFeException);
    EXPECT_EQ(p->ComponenteDuplo.Status, (std::vector<int> { 1, 0 }));
    EXPECT_TRUE(p->Chamadas.empty());
}

} // namespace
} // namespace pellurix::dfe::nfse
