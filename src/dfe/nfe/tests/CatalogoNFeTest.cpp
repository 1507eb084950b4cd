/*
 * Takes each catalogue document through writing, signing and schema validation, then follows one
 * of them into an nfeProc built in two ways: by joining the signed text to a protocol text, and by
 * filling signature and protocol into the model and writing it again. Both tests get the unsigned
 * XML from gerar, and both pass a schema check when errosDeEsquema returns an empty text. The
 * fixture skips the tests when the schema folder is not found.
 */
#include "CatalogoNFe.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "dfe/nfe/protocolo/ProcNFe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every kind of document the system issues, written, signed with the test certificate and judged by the
// official schemas of both package series.
namespace pellurix::dfe::nfe {
namespace {

using dfe::teste::pastaEsquemas;

// xmllint's messages on the document against a schema of a series; empty when valid.
std::string errosDeEsquema(const QString& xml, const char* serie, const char* esquema)
{
    // The series is the folder of the schema: PL_010 and nfe_v4.00.xsd become
    // PL_010/nfe_v4.00.xsd.
    return dfe::teste::validarEsquema(xml, QLatin1String(serie) + QLatin1Char('/') + QLatin1String(esquema))
        .toStdString();
}

class Catalogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada (defina PELLURIX_ESQUEMAS)";
    }
};

// Uses EXPECT because ASSERT needs a function returning void; after a failed writing the text is
// still returned and the caller goes on with it.
QString gerar(TNFe& nfe)
{
    TNFeW w(nfe);
    teste::configurarComoALista(w);
    EXPECT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    return w.Gerador.ArquivoFormatoXML;
}

TEST_F(Catalogo, DocumentosAssinadosValidamNasDuasSeries)
{
    for (const teste::DocumentoCatalogo& d : teste::catalogo()) {
        SCOPED_TRACE(d.nome);
        auto nfe = d.montar();
        const QString assinado = teste::assinar(gerar(*nfe));
        // A document left unsigned ends the whole test here, before the schemas report the same
        // cause once per series.
        ASSERT_TRUE(assinado.contains(QLatin1String("<SignatureValue>")));
        for (const char* serie : { "PL_009_V4", "PL_010" }) {
            if (d.exigePL010 && QLatin1String(serie) == QLatin1String("PL_009_V4"))
                continue;
            EXPECT_EQ(errosDeEsquema(assinado, serie, "nfe_v4.00.xsd"), "") << serie << "\n" << assinado.toStdString();
        }
    }
}

TEST_F(Catalogo, NFeProcMontadoDoProtocoloValida)
{
    // The position in the catalogue is part of the test: the document there must be valid in both
    // series, because the loops below do not look at exigePL010.
    auto nfe = teste::catalogo()[3].montar();
    const QString assinado = teste::assinar(gerar(*nfe));
    TProcNFe proc;
    proc.XMLNFe = assinado;
    proc.Versao = QStringLiteral("4.00");
    // Holds the protocol values for the second way of building; the XML text below repeats them as
    // literals, so a value changed in one place must be changed in the other.
    TProcNFe campos;
    campos.Versao = QStringLiteral("4.00");
    campos.tpAmb = TdfxTipoAmbiente::taHomologacao;
    campos.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    // The Id is "NFe" followed by the key, so dropping three characters leaves the key alone.
    campos.chNFe = nfe->infNFe.ID.mid(3);
    campos.dhRecbto = QDateTime(QDate(2024, 5, 2), QTime(10, 16, 1));
    campos.nProt = QStringLiteral("135240000000001");
    campos.digVal = QStringLiteral("pTzVvXWZqVTkTUfJ0UWpTeNvnEA=");
    campos.cStat = 100;
    campos.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    campos.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    // The protocol from the fields, then nfeProc from the two texts, as the web services do.
    proc.XMLProtocolo = QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\">"
                                       "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>")
        + campos.chNFe
        + QStringLiteral("</chNFe><dhRecbto>2024-05-02T10:16:01-03:00</dhRecbto><nProt>135240000000001</nProt>"
                         "<digVal>pTzVvXWZqVTkTUfJ0UWpTeNvnEA=</digVal><cStat>100</cStat>"
                         "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
    ASSERT_TRUE(proc.GerarXML()) << proc.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    const QString nfeProc = proc.Gerador.ArquivoFormatoXML;
    for (const char* serie : { "PL_009_V4", "PL_010" })
        EXPECT_EQ(errosDeEsquema(nfeProc, serie, "procNFe_v4.00.xsd"), "") << serie << "\n" << nfeProc.toStdString();

    // The document written again with its protocol and the signature read back gives the same nfeProc body.
    const auto valor = [&assinado](const char* tag) {
        // Searches for the bare opening tag, so the element must be present and have no
        // attributes; the first occurrence is the one read.
        const QString abre = QStringLiteral("<%1>").arg(QLatin1String(tag));
        const qsizetype i = assinado.indexOf(abre) + abre.size();
        return assinado.mid(i, assinado.indexOf(QStringLiteral("</%1>").arg(QLatin1String(tag)), i) - i);
    };
    // From here the model itself carries signature and protocol, and the writer is expected to
    // answer with an nfeProc instead of the NFe alone.
    nfe->signature.DigestValue = valor("DigestValue");
    nfe->signature.SignatureValue = valor("SignatureValue");
    nfe->signature.X509Certificate = valor("X509Certificate");
    nfe->procNFe.tpAmb = campos.tpAmb;
    nfe->procNFe.verAplic = campos.verAplic;
    nfe->procNFe.chNFe = campos.chNFe;
    nfe->procNFe.dhRecbto = campos.dhRecbto;
    nfe->procNFe.nProt = campos.nProt;
    nfe->procNFe.digVal = campos.digVal;
    nfe->procNFe.cStat = 100;
    nfe->procNFe.xMotivo = campos.xMotivo;
    TNFeW w(*nfe);
    teste::configurarComoALista(w);
    ASSERT_TRUE(w.GerarXml());
    const QString escrito = w.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(
        escrito.startsWith(QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">")));
    // The signed part comes out byte for byte, so the signature read back still holds (xmlsec1's verdict).
    const auto infNFe = [](const QString& xml) {
        // The space after the name keeps <infNFeSupl> from matching, and 9 is the length of
        // </infNFe>, so the closing tag is part of the compared text.
        const qsizetype i = xml.indexOf(QLatin1String("<infNFe "));
        return xml.mid(i, xml.indexOf(QLatin1String("</infNFe>")) + 9 - i);
    };
    EXPECT_EQ(infNFe(escrito).toStdString(), infNFe(assinado).toStdString());
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("proc.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(escrito.toUtf8());
    arquivo.close();
    // The Id of infNFe has to be declared as an ID attribute, since without a DTD xmlsec1 could
    // not resolve the signature's reference to it. The file is closed before this so that its
    // bytes are on disk.
    dfe::teste::executar(QStringLiteral("xmlsec1"),
        { QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
            QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), QStringLiteral("--trusted-pem"),
            dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem")), arquivo.fileName() });
    for (const char* serie : { "PL_009_V4", "PL_010" })
        EXPECT_EQ(errosDeEsquema(escrito, serie, "procNFe_v4.00.xsd"), "") << serie << "\n" << escrito.toStdString();
}

} // namespace
} // namespace pellurix::dfe::nfe
