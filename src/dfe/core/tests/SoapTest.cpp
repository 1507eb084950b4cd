/*
 * Runs SOAP service calls from end to end against an HTTPS peer living in the test process. The
 * fixture starts the peer, writes its address into the service list and gives the component the
 * test certificates. Executar then goes through the overrides of StatusServico, which supply the
 * address, the action and the message and receive the answer. The tests compare the bytes the peer
 * recorded, the files saved on disk and the errors raised; the last one resolves addresses from
 * the list without calling Executar.
 */
#include "CertificadosTeste.h"
#include "ServidorHttpsTeste.h"
#include "dfe/core/componente/ComponenteDFe.h"
#include "dfe/core/componente/ConfiguracaoDFe.h"
#include "dfe/core/componente/WebServiceDFe.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix::dfe {
namespace {

using teste::CertificadosTeste;
using teste::RespostaTeste;
using teste::ServidorHttpsTeste;

// Expected service namespace. Servico is built from GetUrlWsd(), which therefore has to yield
// everything up to and including "/wsdl/" for the envelope comparison to hold.
const QString kServico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");

class ComponenteTeste : public TDfxDFe {
public:
    QString GetNomeModeloDFe() const override { return QStringLiteral("NFe"); }
    QString GetNameSpaceURI() const override { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }
};

// A status query as the NF-e component's services build one.
class StatusServico : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    QString nomeClasse() const override { return QStringLiteral("StatusServico"); }
    // Public so that a test can put another message here, such as a signed document; it has to be
    // set before Executar, as DefinirDadosMsg passes on whatever it holds at that moment.
    QByteArray dados
        = "<consStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";

protected:
    void DefinirURL() override
    {
        const TWebServicesConf& ws = configuracoes().WebServices();
        URL = owner().LerURLDeParams(
            QStringLiteral("NFe"), ws.UF(), ws.Ambiente, QStringLiteral("NfeStatusServico"), 4.00);
        VersaoServico = QStringLiteral("4.00");
    }
    void DefinirServicoEAction() override
    {
        // Servico must be set first because the action is the same text with "/" and the operation
        // name appended.
        Servico = GetUrlWsd() + QStringLiteral("NFeStatusServico4");
        SoapAction = Servico + QStringLiteral("/nfeStatusServicoNF");
    }
    void DefinirDadosMsg() override { DadosMsg = dados; }
    QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>4.00</versaoDados>"); }
    // Accepts any answer without parsing it and keeps the body in RetWS, where a test can compare
    // it with what the peer sent.
    bool TratarResposta() override
    {
        RetWS = RetornoWS;
        return true;
    }
};

class SoapTest : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        const auto& c = CertificadosTeste::instancia();
        // The peer has to be running before Params is written below: it listens on a free port,
        // known only once it has started and then read through url().
        peer = std::make_unique<ServidorHttpsTeste>(c.arquivo(QStringLiteral("servidor.pem")),
            c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")));
        componente.Inicializar();
        TConfiguracoes& conf = componente.Configuracoes();
        conf.Geral().setSSLLib(TSSLLib::libOpenSSL);
        conf.Certificados().setArquivoPFX(c.arquivo(QStringLiteral("empresa.pfx")));
        conf.Certificados().setSenha(QLatin1String(CertificadosTeste::kSenha));
        conf.Certificados().setArquivoCAs(c.arquivo(QStringLiteral("ca.pem")));
        // NFe_SP_H holds nothing but a redirect, so reaching the peer also depends on Usar being
        // followed. Of the two versions listed, 4.00 leads to the peer and 3.10 to an address that
        // must not be picked. The entry is spelled NFeStatusServico while the service asks for
        // NfeStatusServico, so names have to match whatever their case.
        conf.WebServices().Params
            = QStringLiteral("[NFe_SP_H]\nUsar=NFe_SVRS_H\n[NFe_SVRS_H]\nNfeStatusServico_3.10=https://antigo\n"
                             "NFeStatusServico_4.00=")
            + peer->url() + QLatin1Char('\n');
        servico.ArqEnv = QStringLiteral("ped-sta");
        servico.ArqResp = QStringLiteral("sta");
    }

    QStringList arquivosSalvos() const
    {
        // Sorting by name gives the fixed order the test lists: '-' sorts before '_', so the first
        // call's files precede the "_2" ones, and '-' sorts before '.', so "-soap.xml" comes
        // before ".xml".
        return QDir(plataforma::caminhoLocal(componente.Configuracoes().Arquivos().PathSalvar()))
            .entryList(QDir::Files, QDir::Name);
    }

    // The order matters: servico is built from componente and so is declared after it. Destruction
    // runs the other way, which keeps the peer alive until both are gone.
    std::unique_ptr<ServidorHttpsTeste> peer;
    ComponenteTeste componente;
    StatusServico servico { componente };
};

TEST_F(SoapTest, DocumentoAssinadoVaiNoEnvelopeAoParComOCertificado)
{
    // Saved file names begin with the time, so the clock is fixed: 2026-03-04 10:20:30 becomes
    // 20260304102030. It also puts both calls of this test in the same second.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    componente.Configuracoes().WebServices().Salvar = true;
    const QByteArray nfe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                           "<emit><CNPJ>11222333000181</CNPJ></emit></infNFe></NFe>";
    servico.dados = componente.SSL().Assinar(nfe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    ASSERT_TRUE(servico.Executar());
    EXPECT_EQ(servico.RetWS, QByteArray("<ok/>"));

    // There is no XML declaration here because the signed message travels without one. The
    // unsigned message of the next test is sent with a declaration, and the saved copy of this
    // envelope has one as well.
    const QByteArray esperado = "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header>"
                                "<nfeCabecMsg xmlns=\""
        + kServico.toUtf8()
        + "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body>"
          "<nfeDadosMsg xmlns=\""
        + kServico.toUtf8() + "\">" + servico.dados + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    const auto pedidos = peer->pedidos();
    ASSERT_EQ(pedidos.size(), 1);
    const QByteArray bruto = pedidos[0].bruto;
    EXPECT_EQ(bruto.mid(bruto.indexOf("\r\n\r\n") + 4), esperado); // signed: sent as it is
    EXPECT_TRUE(bruto.contains("SOAPAction: \"" + kServico.toUtf8() + "/nfeStatusServicoNF\"\r\n"));
    EXPECT_TRUE(pedidos[0].titular.contains(QStringLiteral("EMPRESA TESTE")));

    // What travelled still verifies.
    QString erro;
    // Cuts the signed document out of the envelope. The length runs up to the end of "</NFe>",
    // hence the 6 characters added: with "<NFe" at 900 and "</NFe>" at 2000 it is 2000 + 6 - 900 =
    // 1106. The search is case-sensitive, so "<nfeCabecMsg" and "<nfeDadosMsg" do not match.
    const QByteArray recebido = bruto.mid(bruto.indexOf("<NFe"), bruto.indexOf("</NFe>") + 6 - bruto.indexOf("<NFe"));
    EXPECT_TRUE(componente.SSL().ValidarAssinatura(recebido, erro, QStringLiteral("infNFe"))) << erro.toStdString();

    // A second call in the same second keeps the first call's files.
    ASSERT_TRUE(servico.Executar());
    EXPECT_EQ(arquivosSalvos(),
        (QStringList { QStringLiteral("20260304102030-ped-sta-soap.xml"), QStringLiteral("20260304102030-ped-sta.xml"),
            QStringLiteral("20260304102030-sta-soap.xml"), QStringLiteral("20260304102030-sta.xml"),
            QStringLiteral("20260304102030_2-ped-sta-soap.xml"), QStringLiteral("20260304102030_2-ped-sta.xml"),
            QStringLiteral("20260304102030_2-sta-soap.xml"), QStringLiteral("20260304102030_2-sta.xml") }));
    QFile soap(plataforma::caminhoLocal(
        componente.Configuracoes().Arquivos().PathSalvar() + QStringLiteral("20260304102030-ped-sta-soap.xml")));
    ASSERT_TRUE(soap.open(QIODevice::ReadOnly));
    EXPECT_EQ(soap.readAll(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + esperado);
}

TEST_F(SoapTest, EnvelopeSemCabecalhoNemAcao)
{
    componente.Configuracoes().Geral().Salvar = false;
    servico.ElementoCabecalho.clear();
    struct SemAcao : StatusServico {
        using StatusServico::StatusServico;
        void DefinirServicoEAction() override
        {
            // The base goes first to set Servico; called after the assignment below, it would
            // overwrite the "*". That value makes the request go out with no SOAPAction line at
            // all.
            StatusServico::DefinirServicoEAction();
            SoapAction = QStringLiteral("*");
        }
    } semAcao { componente };
    semAcao.ElementoCabecalho.clear();
    ASSERT_TRUE(semAcao.Executar());
    const QByteArray bruto = peer->pedidos().at(0).bruto;
    EXPECT_FALSE(bruto.contains("SOAPAction"));
    const QByteArray corpo = bruto.mid(bruto.indexOf("\r\n\r\n") + 4);
    EXPECT_TRUE(corpo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "));
    EXPECT_FALSE(corpo.contains("Header"));
}

TEST_F(SoapTest, FalhaDoParRetentativaETratamentoPeloLog)
{
    // With no OnTransmitError or OnGerarLog set, an HTTP 500 surfaces as an exception carrying the
    // status and, at its end, the body of the answer.
    peer->responder({ 500, "<Fault>ocupado</Fault>", {}, 0 });
    try {
        servico.Executar();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Erro HTTP: 500")));
        EXPECT_TRUE(e.mensagem().endsWith(QStringLiteral("<Fault>ocupado</Fault>"))) << e.mensagem().toStdString();
    }

    int tentativas = 0;
    componente.OnTransmitError
        = [&](int http, int, const QString&, const QByteArray&, const QString&, bool& retentar, bool&) {
              EXPECT_EQ(http, 500);
              // Asks for a retry on the first failure only: the counter is 1 then, and 2 on the
              // second, which lets the error through.
              retentar = ++tentativas == 1;
          };
    peer->responder({ 500, "<Fault/>", {}, 0 });
    // The second 500 is for the retry. An empty queue answers 200, and the call would then succeed
    // instead of throwing.
    peer->responder({ 500, "<Fault/>", {}, 0 });
    EXPECT_THROW(servico.Executar(), EDfxDFeException);
    EXPECT_EQ(tentativas, 2);
    // The peer's record is cumulative: one request from the first call plus two from the retried
    // one.
    EXPECT_EQ(peer->pedidos().size(), 3);

    QStringList linhas;
    componente.OnGerarLog = [&](const QString& linha, bool& tratado) {
        linhas << linha;
        // Marking the line as handled replaces the exception: Executar returns false and the error
        // is found in the log alone.
        tratado = true;
    };
    componente.OnTransmitError = nullptr;
    peer->responder({ 500, "<Fault/>", {}, 0 });
    EXPECT_FALSE(servico.Executar());
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("ERRO: \r\nErro Interno: 0\r\nErro HTTP: 500")))
        << linhas.last().toStdString();
}

TEST_F(SoapTest, CertificadoVencidoNaoSaiDaMaquina)
{
    // Replaces the certificate chosen in SetUp; the password set there stays, so this file has to
    // open with the same one.
    componente.Configuracoes().Certificados().setArquivoPFX(
        CertificadosTeste::instancia().arquivo(QStringLiteral("vencido.pfx")));
    try {
        servico.Executar();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Data de Validade do Certificado já expirou: 0")))
            << e.mensagem().toStdString();
    }
    // The validity check has to come before the sending, so the peer must have recorded nothing.
    EXPECT_TRUE(peer->pedidos().isEmpty());
}

TEST_F(SoapTest, EnderecosDoArquivoDeServicos)
{
    TWebServicesConf& ws = componente.Configuracoes().WebServices();
    ws.Params = QStringLiteral("[NFe_SP_H]\nUsar=NFe_SVRS_H\n[NFe_SVRS_H]\nnfestatusservico_3.10=https://a/310\n"
                               "NfeStatusServico_2.00=https://a/200\nNfeAutorizacao=https://a/sem\n"
                               "[NFe_RS_H]\nUsar=NFe_RS_H\n[NFe_MG_H]\nUsar=NFe_XX_H\n");
    // Loads the list just assigned, which replaces the fixture's, before the lookups below.
    componente.LerParamsIniServicos(false);
    double versao = 4.00;
    QString url;
    componente.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), TdfxTipoAmbiente::taHomologacao,
        QStringLiteral("NfeStatusServico"), versao, url);
    // Version 4.00 is not listed, so the lookup falls back to 3.10 rather than 2.00 and writes the
    // version it found into versao. The caller must read versao afterwards to know which one
    // applies.
    EXPECT_EQ(url, QStringLiteral("https://a/310"));
    EXPECT_DOUBLE_EQ(versao, 3.10);
    // This entry carries no version in its name and serves a request for 4.00 when no versioned
    // entry exists.
    EXPECT_EQ(componente.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), TdfxTipoAmbiente::taHomologacao,
                  QStringLiteral("NfeAutorizacao"), 4.00),
        QStringLiteral("https://a/sem"));

    // Returns the error text of a failed lookup, or an empty string when nothing was thrown, so
    // that an unexpected success shows up as a mismatch in the comparisons below.
    const auto mensagem = [&](const QString& uf) {
        try {
            componente.LerURLDeParams(
                QStringLiteral("NFe"), uf, TdfxTipoAmbiente::taHomologacao, QStringLiteral("NfeStatusServico"), 4.00);
        } catch (const EDfxDFeException& e) {
            return e.mensagem();
        }
        return QString();
    };
    // NFe_RS_H redirects to itself, which has to end in an error instead of an endless search;
    // NFe_MG_H points to a section that does not exist, and the message names that target, not the
    // section asked for.
    EXPECT_EQ(mensagem(QStringLiteral("RS")),
        QStringLiteral("Redirecionamento circular detectado: Sessão \"NFe_RS_H\" no arquivo \"DfxServicos\""));
    EXPECT_EQ(mensagem(QStringLiteral("MG")),
        QStringLiteral("Sessão \"NFe_XX_H\", não encontrada no arquivo \"DfxServicos\""));
    EXPECT_EQ(mensagem({}), QStringLiteral("UF não pode ser vazia"));
}

} // namespace
} // namespace pellurix::dfe
