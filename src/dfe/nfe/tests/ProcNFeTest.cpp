/*
 * Checks how TProcNFe builds the distribution XML and the alerts it leaves when it cannot. Each
 * test fills a TProcNFe with texts, file paths or single fields, calls GerarXML, then reads the
 * result from the same object: the document and alerts in Gerador, the protocol in XMLProtocolo,
 * and fields such as chNFe and nProt that the call fills. The files come from gravar, inside a
 * temporary folder belonging to the test. The constants kChave and kNFe tie the tests together,
 * since a protocol is matched to the note by that key.
 */
#include "dfe/nfe/protocolo/ProcNFe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The distribution document nfeProc from the signed note and its protocol, in the three ways the web
// services give the protocol: as text, in an answer file, or field by field.
namespace pellurix::dfe::nfe {
namespace {

// The key has 44 digits and starts with 35, the code of SP. kNFe carries it in Id after the prefix
// NFe, which is where GerarXML has to find it when chNFe is not set.
const QString kChave = QStringLiteral("35240511222333000181550010000001231123456785");
const QString kNFe
    = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                     "<infNFe versao=\"4.00\" Id=\"NFe%1\"><ide/></infNFe></NFe>")
          .arg(kChave);

// The QFile closes when the function returns, so the text is on disk before the test uses the
// path. The folder is deleted with its QTemporaryDir, so pasta must outlive each use of the
// returned path.
QString gravar(const QTemporaryDir& pasta, const QString& nome, const QString& conteudo)
{
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(conteudo.toUtf8());
    return caminho;
}

QString alertas(const TProcNFe& p)
{
    return p.Gerador.ListaDeAlertas.join(u'\n');
}

TEST(ProcNFe, DosDoisTextos)
{
    TProcNFe p;
    p.XMLNFe = kNFe;
    p.XMLProtocolo = QStringLiteral("<protNFe versao=\"4.00\"><infProt/></protNFe>");
    p.Versao = QStringLiteral("4.00");
    ASSERT_TRUE(p.GerarXML()) << alertas(p).toStdString();
    // The note's own XML declaration must be dropped, because a declaration is legal only at the
    // start of a document. The expected text therefore takes kNFe from "<NFe" on and puts a single
    // declaration before nfeProc, while the protocol goes in unchanged.
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                       "xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
            + kNFe.mid(kNFe.indexOf(QLatin1String("<NFe"))) + p.XMLProtocolo + QStringLiteral("</nfeProc>"));

    // With one of the two texts nothing is derived and no nfeProc comes out: the answer says so.
    TProcNFe semProtocolo;
    semProtocolo.XMLNFe = kNFe;
    EXPECT_FALSE(semProtocolo.GerarXML());
    EXPECT_TRUE(semProtocolo.Gerador.ArquivoFormatoXML.isEmpty());
    EXPECT_TRUE(alertas(semProtocolo).contains(QLatin1String("ID:XR01/PROTOCOLO/NFe")));
}

TEST(ProcNFe, DosCampos)
{
    QTemporaryDir pasta;
    TProcNFe p;
    // chNFe is left empty on purpose: the check after GerarXML shows that the key was taken from
    // this file.
    p.ArquivoNFe = gravar(pasta, QStringLiteral("nota.xml"), kNFe);
    p.Versao = QStringLiteral("4.00");
    p.tpAmb = TdfxTipoAmbiente::taHomologacao;
    p.verAplic = QStringLiteral("SVRS202401");
    p.nProt = QStringLiteral("135240000000001");
    p.dhRecbto = QDateTime(QDate(2018, 1, 15), QTime(10, 16, 1));
    p.cStat = 100;
    // The three characters must come out as &lt;&amp;&gt;, or the text would break the protocol's
    // XML.
    p.xMotivo = QStringLiteral("Autorizado <&>");
    // The date above has no offset of its own, so this mode decides it. SP is at -03:00, and the
    // hour of summer time makes it -02:00 in the expected text.
    p.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    ASSERT_TRUE(p.GerarXML()) << alertas(p).toStdString();
    EXPECT_EQ(p.chNFe, kChave);
    // A virtual authoriser: the state of the key (SP), in summer time in January 2018.
    EXPECT_EQ(p.XMLProtocolo,
        QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb>"
                       "<verAplic>SVRS202401</verAplic><chNFe>%1</chNFe><dhRecbto>2018-01-15T10:16:01-02:00</dhRecbto>"
                       "<nProt>135240000000001</nProt><digVal></digVal><cStat>100</cStat>"
                       "<xMotivo>Autorizado &lt;&amp;&gt;</xMotivo><cMsg>0</cMsg><xMsg></xMsg></infProt></protNFe>")
            .arg(kChave));
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.endsWith(p.XMLProtocolo + QStringLiteral("</nfeProc>")));

    TProcNFe antigo;
    antigo.ArquivoNFe = p.ArquivoNFe;
    // Version 2.00 writes dhRecbto without an offset. The number here already starts with ID, so
    // the Id must stay ID135 and not become IDID135.
    antigo.Versao = QStringLiteral("2.00");
    antigo.nProt = QStringLiteral("ID135");
    antigo.verAplic = QStringLiteral("SP");
    antigo.dhRecbto = p.dhRecbto;
    ASSERT_TRUE(antigo.GerarXML());
    EXPECT_TRUE(antigo.XMLProtocolo.contains(QLatin1String("<infProt Id=\"ID135\">")));
    EXPECT_TRUE(antigo.XMLProtocolo.contains(QLatin1String("<dhRecbto>2018-01-15T10:16:01</dhRecbto>")));
}

TEST(ProcNFe, DaRespostaDoRecibo)
{
    QTemporaryDir pasta;
    const QString outra = QStringLiteral("35240511222333000181550010000009991123456780");
    // Builds one protocol for a given key and number. The test uses it both for the input and for
    // the expected result, so the comparison also shows that the chosen protocol is copied
    // character by character.
    const auto prot = [](const QString& chave, const QString& nProt) {
        return QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><nProt>%2</nProt>"
                              "<cStat>100</cStat></infProt></protNFe>")
            .arg(chave, nProt);
    };
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.ArquivoNFe = gravar(pasta, QStringLiteral("nota.xml"), kNFe);
    // Another note's protocol first: it is never taken for this one, even with nProt already filled.
    p.nProt = QStringLiteral("999");
    p.ArquivoRetConsReciNFe = gravar(pasta, QStringLiteral("recibo.xml"),
        QStringLiteral("<retConsReciNFe>") + prot(outra, QStringLiteral("111")) + prot(kChave, QStringLiteral("222"))
            + QStringLiteral("</retConsReciNFe>"));
    ASSERT_TRUE(p.GerarXML()) << alertas(p).toStdString();
    // The number in the answer replaces the 999 set before the call, so nProt and the written
    // protocol agree.
    EXPECT_EQ(p.nProt, QStringLiteral("222"));
    EXPECT_EQ(p.XMLProtocolo, prot(kChave, QStringLiteral("222")));

    TProcNFe semNota;
    // Neither file exists. A single call must still report the note, the key that could not be
    // read from it and the protocol, so GerarXML does not stop at the first missing file.
    semNota.ArquivoNFe = pasta.filePath(QStringLiteral("nenhuma.xml"));
    semNota.ArquivoRetConsReciNFe = pasta.filePath(QStringLiteral("nenhum.xml"));
    EXPECT_FALSE(semNota.GerarXML());
    const QString a = alertas(semNota);
    EXPECT_TRUE(a.contains(QStringLiteral("ID:XR04/NFE(NFE) - Arquivo não encontrado")));
    EXPECT_TRUE(a.contains(QLatin1String("ID:XR01/ID/NFE(Numero da chave da NFe) - Nenhum valor informado")));
    EXPECT_TRUE(a.contains(QStringLiteral("ID:XR06/PROTOCOLO(PROTOCOLO) - Arquivo não encontrado")));
}

TEST(ProcNFe, DaRespostaDaSituacaoCancelada)
{
    QTemporaryDir pasta;
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.ArquivoNFe = gravar(pasta, QStringLiteral("nota.xml"), kNFe);
    // The answer holds two receipts: the authorisation, ending in 1, and the cancellation, ending
    // in 2. With cStat 101 the protocol takes number and date from retCancNFe, and cStat and
    // xMotivo from the outer answer.
    p.ArquivoRetConsSitNFe = gravar(pasta, QStringLiteral("situacao.xml"),
        QStringLiteral("<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><cStat>101</cStat>"
                       "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>%1</chNFe>"
                       "<protNFe versao=\"4.00\"><infProt><dhRecbto>2024-05-02T10:16:01-03:00</dhRecbto>"
                       "<nProt>135000000000001</nProt></infProt></protNFe>"
                       "<retCancNFe><infCanc><dhRecbto>2024-05-03T09:00:00-03:00</dhRecbto>"
                       "<nProt>135000000000002</nProt></infCanc></retCancNFe></retConsSitNFe>")
            .arg(kChave));
    ASSERT_TRUE(p.GerarXML()) << alertas(p).toStdString();
    EXPECT_TRUE(
        p.XMLProtocolo.startsWith(QLatin1String("<protNFe versao=\"4.00\"><infProt Id=\"ID135000000000002\">")));
    EXPECT_TRUE(p.XMLProtocolo.contains(QLatin1String("<dhRecbto>2024-05-03T09:00:00-03:00</dhRecbto>"
                                                      "<nProt>135000000000002</nProt>")));
    EXPECT_TRUE(
        p.XMLProtocolo.contains(QLatin1String("<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>")));

    TProcNFe semArquivo;
    semArquivo.ArquivoNFe = p.ArquivoNFe;
    // The note can be read here, so the alert looked for concerns the status answer alone and
    // carries its own label, SITUAÇÃO, where the receipt answer has PROTOCOLO.
    semArquivo.ArquivoRetConsSitNFe = pasta.filePath(QStringLiteral("nenhum.xml"));
    EXPECT_FALSE(semArquivo.GerarXML());
    EXPECT_TRUE(alertas(semArquivo).contains(QStringLiteral("ID:XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado")));
}

} // namespace
} // namespace pellurix::dfe::nfe
