#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfse/escrita/NFSeW_ISSNet204.h"
#include "dfe/nfse/leitura/NFSeR_ISSNet204.h"
#include "dfe/nfse/tests/ProvedorTeste.h"
#include "dfe/nfse/webservice/RespostasNFSe.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

const QString kBaseServicosIni = QStringLiteral("[5300108]\n"
                                                "ProRecepcionar=https://prod/ws\n"
                                                "HomRecepcionar=https://hom/ws\n"
                                                "HomConsultarNFSe=https://hom/consulta\n");

void baseEscrever(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

QByteArray baseLer(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

TEST(ProvedorBaseNFSe, SemComponenteNaoHaProvedor)
{
    try {
        struct SemComponente : TDfxNFSeXProvider {
            SemComponente()
                : TDfxNFSeXProvider(nullptr)
            {
            }
            std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe&) override { return nullptr; }
            std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe&) override { return nullptr; }
            std::unique_ptr<TDfxNFSeXWebservice> CriarClienteWebService(TMetodo) override { return nullptr; }
        };
        SemComponente provedor;
        FAIL() << "construído sem componente";
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Componente DfxNFSeX não informado"));
    }
}

TEST(ProvedorBaseNFSe, DocumentoInscricaoEIdentificadores)
{
    teste::ProvedorTeste p;
    EXPECT_EQ(p.GetCpfCnpj(QStringLiteral("11.222.333/0001-81")), QStringLiteral("<Cnpj>11222333000181</Cnpj>"));
    EXPECT_EQ(p.GetCpfCnpj(QStringLiteral("123.456.789-01"), QStringLiteral("nfse:")),
        QStringLiteral("<nfse:Cpf>12345678901</nfse:Cpf>"));
    EXPECT_EQ(p.GetCpfCnpj(QStringLiteral("")), QString());
    EXPECT_EQ(p.GetCpfCnpj(QStringLiteral("./-")), QString());
    EXPECT_EQ(
        p.GetInscMunic(QStringLiteral("07.41-A")), QStringLiteral("<InscricaoMunicipal>07.41-A</InscricaoMunicipal>"));
    EXPECT_EQ(p.GetInscMunic(QString()), QString());

    EXPECT_EQ(p.GetIdLote(QStringLiteral("12")), QStringLiteral(" Id=\"Lote_12\""));
    EXPECT_EQ(p.GetIdCancelamento(QStringLiteral("11222333000181"), QStringLiteral("0741"), QStringLiteral("9")),
        QStringLiteral(" Id=\"Canc_1122233300018107419\""));
    p.Geral.Identificador.clear();
    EXPECT_EQ(p.GetIdLote(QStringLiteral("12")), QString());
    EXPECT_EQ(p.GetIdCancelamento(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")), QString());

    const QString xml = QStringLiteral("<Envio><LoteRps ID=\"L9\"><x/></LoteRps></Envio>");
    EXPECT_EQ(p.GetIdSignatureValue(xml, QStringLiteral("LoteRps"), QStringLiteral("ID")), QString());
    p.Assinar.IdSignatureValue = QStringLiteral("Ass_");
    // Always "Id", whatever the identifier name.
    EXPECT_EQ(
        p.GetIdSignatureValue(xml, QStringLiteral("LoteRps"), QStringLiteral("ID")), QStringLiteral(" Id=\"Ass_L9\""));
    EXPECT_EQ(
        p.GetIdSignatureValue(xml, QStringLiteral("LoteRps"), QStringLiteral("Outro")), QStringLiteral(" Id=\"Ass_\""));

    const QString rps = QStringLiteral("<Rps xmlns=\"http://ns\" versao=\"2\"><InfDeclaracaoPrestacaoServico/></Rps>");
    EXPECT_EQ(p.PrepararRpsParaLote(rps), QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico/></Rps>"));
    p.MsgDados.PrefixoTS = QStringLiteral("tc");
    EXPECT_EQ(p.PrepararRpsParaLote(rps), QStringLiteral("<tc:Rps><InfDeclaracaoPrestacaoServico/></Rps>"));
}

TEST(ProvedorBaseNFSe, DefaultsEnderecosPorAmbienteECabecalho)
{
    teste::ProvedorTeste p;
    TConfiguracoesNFSe& conf = p.ComponenteDuplo.Conf;
    conf.Geral.CodigoMunicipio = 5300108;
    conf.Geral.xProvedor = QStringLiteral("ISSNet");
    conf.Geral.Provedor = proISSNet;
    conf.Geral.Versao = ve204;
    conf.WebServices.Params = kBaseServicosIni;
    conf.WebServices.AmbienteCodigo = 1;
    p.Geral.MaxRpsLote = 7;
    p.Assinar.LoteRps = true;
    p.Configuracao();
    EXPECT_EQ(p.Geral.MaxRpsLote, 50);
    EXPECT_FALSE(p.Assinar.LoteRps);
    EXPECT_FALSE(p.Geral.Homologacao);
    EXPECT_EQ(p.Geral.CodigoMunicipio, QStringLiteral("5300108"));
    EXPECT_EQ(p.Geral.Provedor, proISSNet);
    EXPECT_EQ(p.Schemas.ConsultarSeqRps, QStringLiteral("nfse.xsd"));

    EXPECT_EQ(p.GetWebServiceURL(tmConsultarNFSe), QStringLiteral("https://prod/ws"));
    EXPECT_EQ(p.GetWebServiceURL(tmGerarLote), QString());
    EXPECT_EQ(p.GetWebServiceURL(tmTodos), QString());
    conf.WebServices.AmbienteCodigo = 2;
    EXPECT_EQ(p.GetWebServiceURL(tmConsultarNFSe), QStringLiteral("https://hom/consulta"));
    EXPECT_EQ(p.GetWebServiceURL(tmRecepcionarSincrono), QStringLiteral("https://hom/ws"));
    EXPECT_EQ(p.GetWebServiceURL(tmGerarLote), QString());
    // 0 would send a request marked as a test to the production address.
    conf.WebServices.AmbienteCodigo = 0;
    EXPECT_THROW(p.GetWebServiceURL(tmRecepcionar), EDfxDFeException);

    p.WebServices.VersaoAtrib = QStringLiteral("1.00");
    p.WebServices.VersaoDados = QStringLiteral("2.04");
    p.SetXmlNameSpace(QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    EXPECT_EQ(p.GerarCabecalho(),
        QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                       "<versaoDados>2.04</versaoDados></cabecalho>"));
    EXPECT_EQ(p.MsgDados.ConsultarSeqRps.xmlns, QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    EXPECT_EQ(p.GetSchemaPath(), conf.Arquivos.PathSchemas + QStringLiteral("ISSNet/2.04/"));
}

TEST(ProvedorBaseNFSe, ValidacaoPeloEsquemaDoMetodo)
{
    teste::ProvedorTeste p;
    p.ComponenteDuplo.Ssl->setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    const QString pasta = p.ComponenteDuplo.Conf.Arquivos.PathSchemas;
    baseEscrever(pasta + QStringLiteral("consulta.xsd"),
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Consulta\">"
        "<xs:complexType><xs:sequence><xs:element name=\"Numero\" type=\"xs:positiveInteger\"/></xs:sequence>"
        "</xs:complexType></xs:element></xs:schema>");
    p.Schemas.ConsultarNFSe = QStringLiteral("consulta.xsd");
    p.Schemas.ConsultarLote = QStringLiteral("falta.xsd");
    p.Schemas.ConsultarDFe = QStringLiteral("***");
    TNFSeConsultaNFSeResponse r;

    r.SetXmlEnvio(QStringLiteral("<Consulta><Numero>15</Numero></Consulta>"));
    p.ValidarSchema(r, tmConsultarNFSe);
    EXPECT_TRUE(r.Erros.isEmpty());

    r.SetXmlEnvio(QStringLiteral("<Consulta><Numero>x</Numero></Consulta>"));
    p.ValidarSchema(r, tmConsultarNFSe);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("X800"));
    EXPECT_TRUE(r.Erros[0].Descricao.startsWith(QStringLiteral("Erro de Validação: ")))
        << r.Erros[0].Descricao.toStdString();

    r.Erros.Clear();
    p.ValidarSchema(r, tmConsultarDFe);
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("X001"));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Serviço não implementado pelo Provedor."));

    r.Erros.Clear();
    EXPECT_THROW(p.ValidarSchema(r, tmConsultarLote), EDfxDFeException);

    // Off: no schema is read, the missing one included.
    p.Schemas.Validar = false;
    p.ValidarSchema(r, tmConsultarLote);
    p.ValidarSchema(r, tmConsultarDFe);
    EXPECT_TRUE(r.Erros.isEmpty());
}

TEST(ProvedorBaseNFSe, ArquivosSalvosDentroDasPastas)
{
    teste::ProvedorTeste p;
    teste::ComponenteTeste& c = p.ComponenteDuplo;
    teste::NotaTeste& nota = c.Notas.Nova();
    nota.NFSe().Numero = QStringLiteral("../../x");
    nota.SetXmlNfse(QStringLiteral("<CompNfse/>"));

    c.Conf.Arquivos.Salvar = false;
    p.SalvarXmlNfse(nota);
    EXPECT_EQ(nota.NomeArq, c.Pasta() + QStringLiteral("/Notas/x-nfse.xml"));
    EXPECT_TRUE(nota.Confirmada);
    EXPECT_FALSE(QFile::exists(nota.NomeArq));

    c.Conf.Arquivos.Salvar = true;
    p.SalvarXmlNfse(nota);
    EXPECT_EQ(baseLer(nota.NomeArq), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse/>"));

    nota.NFSe().IdentificacaoRps.Numero = QStringLiteral("15");
    nota.XmlRps = QStringLiteral("<Rps/>");
    p.Geral.FormatoArqRps = tfaTxt;
    p.SalvarXmlRps(nota);
    EXPECT_EQ(nota.NomeArqRps, c.Pasta() + QStringLiteral("/15-rps.txt"));
    EXPECT_EQ(baseLer(nota.NomeArqRps), QByteArray("<Rps/>"));

    p.SalvarXmlEvento(QStringLiteral("../ev/1"), QStringLiteral("<evento/>"));
    const QString evento = c.Pasta() + QStringLiteral("/Eventos/ev1.xml");
    EXPECT_EQ(baseLer(evento), QByteArray("<evento/>"));
    p.SalvarXmlEvento(QStringLiteral("ev1"), QString());
    EXPECT_EQ(baseLer(evento), QByteArray("<evento/>"));

    c.Conf.Arquivos.Salvar = false;
    p.SalvarPdfNfse(QStringLiteral("../15"), QByteArray("%PDF"));
    EXPECT_EQ(baseLer(c.Pasta() + QStringLiteral("/Notas/15-nfse.pdf")), QByteArray("%PDF"));
}

// The base hands the layout's writer and reader the note and the component's settings.
class BaseProvedorISSNet : public teste::ProvedorTeste {
protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override
    {
        auto escritor = CriarParaProvedor<TNFSeW_ISSNet204>(*this);
        escritor->NFSe = &nfse;
        return escritor;
    }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override
    {
        auto leitor = CriarParaProvedor<TNFSeR_ISSNet204>(*this);
        leitor->NFSe = &nfse;
        return leitor;
    }
};

TEST(ProvedorBaseNFSe, RpsEscritoELidoPeloLeiauteDoProvedor)
{
    BaseProvedorISSNet p;
    p.ComponenteDuplo.Conf.Geral.Versao = ve204;
    p.ComponenteDuplo.Conf.Geral.CodigoMunicipio = 5300108;
    TNFSe nota;
    nota.IdentificacaoRps.Numero = QStringLiteral("123");
    nota.IdentificacaoRps.Serie = QStringLiteral("A");
    nota.Prestador.Identificacao.CpfCnpj = QStringLiteral("11222333000181");
    QString xml, alertas;
    p.GerarXml(nota, xml, alertas);
    EXPECT_TRUE(xml.contains(QStringLiteral("<Numero>123</Numero>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Cnpj>11222333000181</Cnpj>")));
    EXPECT_FALSE(alertas.isEmpty()); // a note this bare lacks required elements

    TNFSe lida;
    int tipo = -1;
    QString xmlLido;
    ASSERT_TRUE(p.LerXml(xml, lida, tipo, xmlLido));
    EXPECT_EQ(tipo, 0);
    EXPECT_EQ(lida.IdentificacaoRps.Numero, QStringLiteral("123"));
    EXPECT_EQ(lida.IdentificacaoRps.Serie, QStringLiteral("A"));
    EXPECT_FALSE(xmlLido.isEmpty());
}

TEST(ProvedorBaseNFSe, CredenciaisFicamForaDosLogs)
{
    const QString pedido = QStringLiteral(
        "Authorization: Basic dXNlcjpzM25oYQ==\r\n\r\n<Envio><Login>usuario</Login><nfse:Senha>s3nh@</nfse:Senha>"
        "<ChaveAcesso a=\"1\">chave-1</ChaveAcesso><ChaveAutoriz>aut-2</ChaveAutoriz>"
        "<FraseSecreta>frase 3</FraseSecreta><wssenha>ws-4</wssenha><Numero>15</Numero></Envio>");
    const QString log = MascararCredenciaisNFSe(pedido);
    for (const char* segredo : { "dXNlcjpzM25oYQ==", "s3nh@", "chave-1", "aut-2", "frase 3", "ws-4" })
        EXPECT_FALSE(log.contains(QLatin1String(segredo))) << segredo;
    EXPECT_TRUE(log.contains(QStringLiteral("<nfse:Senha>***</nfse:Senha>"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("<Login>usuario</Login><nfse:Senha>")));
    EXPECT_TRUE(log.contains(QStringLiteral("<Numero>15</Numero>")));

    // The other forms a password travels in: each secret hidden, what stands around it kept.
    const struct {
        const char* texto;
        const char* segredo;
        const char* fica;
    } formas[] = {
        { "<Login>u</Login><Password>p4ss</Password>", "p4ss", "<Password>***</Password>" },
        { "<wsse:Password Type=\"#PasswordText\">p4ss-2</wsse:Password><n>1</n>", "p4ss-2",
            "<wsse:Password Type=\"#PasswordText\">***</wsse:Password><n>1</n>" },
        { "<Senha><![CDATA[a<b>c]]></Senha><Numero>7</Numero>", "a<b>c", "<Senha>***</Senha><Numero>7</Numero>" },
        { "usuario=joao&senha=s%40123&cidade=5300108", "s%40123", "usuario=joao&senha=***&cidade=5300108" },
        { "POST /ws?Password=xyz-9 HTTP/1.1", "xyz-9", "?Password=*** HTTP/1.1" },
        { "{\"usuario\": \"u\", \"password\": \"x-10\"}", "x-10", "\"password\": \"***\"}" },
        { "<m>&lt;Senha&gt;x-11&lt;/Senha&gt;&lt;Numero&gt;7&lt;/Numero&gt;</m>", "x-11",
            "&lt;Senha&gt;***&lt;/Senha&gt;&lt;Numero&gt;7&lt;/Numero&gt;" },
        { "GET https://usuario:x-12@ws.exemplo/nfse HTTP/1.1", "x-12", "https://usuario:***@ws.exemplo/nfse" },
        { "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nx-13\r\n--b--", "x-13",
            "name=\"password\"\r\n\r\n***\r\n--b--" },
        { "<SenhaWeb>x-14</SenhaWeb><Numero>7</Numero>", "x-14", "<SenhaWeb>***</SenhaWeb><Numero>7</Numero>" },
        { "<Token>x-15</Token><Numero>7</Numero>", "x-15", "<Token>***</Token><Numero>7</Numero>" },
    };
    for (const auto& f : formas) {
        const QString mascarado = MascararCredenciaisNFSe(QString::fromUtf8(f.texto));
        EXPECT_FALSE(mascarado.contains(QString::fromUtf8(f.segredo))) << f.texto;
        EXPECT_TRUE(mascarado.contains(QString::fromUtf8(f.fica))) << mascarado.toStdString();
    }

    // The configured values themselves, whatever they travel under, in each spelling a request gives them.
    const QStringList segredos { QStringLiteral("a\"b&c<d"), QStringLiteral("chave/99"), QString(), QStringLiteral(" ") };
    const struct {
        const char* texto;
        const char* fica;
    } valores[] = {
        { "<Outro>a\"b&c<d</Outro>", "<Outro>***</Outro>" },
        { "<Outro>a&quot;b&amp;c&lt;d</Outro>", "<Outro>***</Outro>" },
        { "<m>&lt;Outro&gt;a&amp;quot;b&amp;amp;c&amp;lt;d&lt;/Outro&gt;</m>", "<m>&lt;Outro&gt;***&lt;/Outro&gt;</m>" },
        { "{\"outro\": \"a\\\"b&c<d\"}", "{\"outro\": \"***\"}" },
        { "codigo=chave%2F99&n=1", "codigo=***&n=1" },
        { "<Chave>chave/99</Chave> <n>1</n>", "<Chave>***</Chave> <n>1</n>" },
    };
    for (const auto& v : valores)
        EXPECT_EQ(MascararCredenciaisNFSe(QString::fromUtf8(v.texto), segredos), QString::fromUtf8(v.fica)) << v.texto;
}

} // namespace
} // namespace pellurix::dfe::nfse
