/*
 * Exercises both directions of two exchanges without a network: request classes write XML that is
 * compared with expected text, and answer classes read XML made up here. For the distribution,
 * empacotar packs a document, docZip wraps it with its NSU and schema name, and resposta puts the
 * pieces into an answer, which TRetDistDFeInt unpacks and reads into the item's fields according
 * to the schema. The answer tests need gzip and base64 on the machine, while the official schemas
 * are optional and add a check to the requests.
 */
#include "MensagensTeste.h"
#include "dfe/core/tabelas/SchemaDFe.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/distribuicao/AdmCSCNFCe.h"
#include "dfe/nfe/distribuicao/DistDFeInt.h"
#include "dfe/nfe/distribuicao/RetDistDFeInt.h"

#include <gtest/gtest.h>

// The distribution of documents (requests by NSU and by key, answers with packed documents made here with
// gzip and base64) and the CSC administration.
namespace pellurix::dfe::nfe {
namespace {

const QString kXmlns = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

// What the service sends: the document gzip-packed and Base64-encoded by the system's own tools.
QString empacotar(const QString& documento)
{
    // With -c and no file name gzip packs its standard input to its standard output, so no
    // temporary file is needed.
    const QByteArray gz
        = dfe::teste::executar(QStringLiteral("gzip"), { QStringLiteral("-c") }, {}, documento.toUtf8());
    // -w0 turns off line wrapping, so the Base64 text is one unbroken line inside the element.
    return QString::fromLatin1(dfe::teste::executar(QStringLiteral("base64"), { QStringLiteral("-w0") }, {}, gz));
}

QString resposta(const QString& docZips, int cStat = 138)
{
    // With no documents the whole loteDistDFeInt element is left out rather than written empty,
    // which is the form the answer with status 137 is tested in.
    return QStringLiteral("<retDistDFeInt versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb>"
                          "<verAplic>1.7.6</verAplic><cStat>%1</cStat><xMotivo>Documento localizado</xMotivo>"
                          "<dhResp>2024-05-03T10:00:00-03:00</dhResp><ultNSU>000000000000201</ultNSU>"
                          "<maxNSU>000000000000201</maxNSU>%2</retDistDFeInt>")
        .arg(cStat)
        .arg(docZips.isEmpty() ? QString()
                               : QStringLiteral("<loteDistDFeInt>") + docZips + QStringLiteral("</loteDistDFeInt>"));
}

QString docZip(const QString& nsu, const QString& schema, const QString& conteudo)
{
    return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>").arg(nsu, schema, conteudo);
}

TEST(DistribuicaoNFe, PedidosPorNSUEChave)
{
    const bool esquemas = !dfe::teste::pastaEsquemas().isEmpty();
    // The cases fix which query is written. A given NSU wins over ultNSU; a key without either
    // gives consChNFe; with nothing at all the request is distNSU from zero. Numbers are padded to
    // 15 digits, so "123" becomes 000000000000123. The value 2147483648, one above the largest
    // signed 32-bit integer, is expected to come out as zeros.
    const struct {
        const char* nsu;
        const char* ultNSU;
        QString chave;
        const char* trecho;
    } casos[] = {
        { "123", "456", {}, "<consNSU><NSU>000000000000123</NSU></consNSU>" },
        { "", "456", {}, "<distNSU><ultNSU>000000000000456</ultNSU></distNSU>" },
        { "", "", {}, "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>" },
        { "", "2147483648", {}, "<ultNSU>000000000000000</ultNSU>" },
        { "", "", teste::chaveTeste(), "<consChNFe><chNFe>" },
    };
    for (const auto& c : casos) {
        // The third argument names an element to wrap the request in; empty here, so that the XML
        // can be validated against the schema with distDFeInt as its root.
        TDistDFeInt pedido(
            QStringLiteral("1.01"), kXmlns, {}, QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
        pedido.tpAmb = TdfxTipoAmbiente::taProducao;
        pedido.cUFAutor = 35;
        pedido.CNPJCPF = QStringLiteral("11222333000181");
        pedido.NSU = QLatin1String(c.nsu);
        pedido.ultNSU = QLatin1String(c.ultNSU);
        pedido.chDFe = c.chave;
        EXPECT_TRUE(pedido.GerarXML());
        const QString& xml = pedido.Gerador.ArquivoFormatoXML;
        EXPECT_TRUE(xml.contains(QLatin1String(c.trecho))) << xml.toStdString();
        if (esquemas) {
            EXPECT_EQ(teste::errosEsquema(xml, QStringLiteral("distDFeInt_v1.01.xsd")), "") << xml.toStdString();
        }
    }
    // Wrapped for the SOAP body; without a state no cUFAutor.
    TDistDFeInt envolvido(QStringLiteral("1.01"), kXmlns, QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"),
        QStringLiteral("chNFe"), true);
    envolvido.CNPJCPF = QStringLiteral("11222333000181");
    envolvido.chDFe = teste::chaveTeste();
    envolvido.GerarXML();
    EXPECT_TRUE(envolvido.Gerador.ArquivoFormatoXML.startsWith(QLatin1String("<nfeDadosMsg><distDFeInt ")));
    EXPECT_FALSE(envolvido.Gerador.ArquivoFormatoXML.contains(QLatin1String("cUFAutor")));
    QString errada = teste::chaveTeste();
    // Position 43 is the last of the key's 44 digits, the check digit. Swapping 0 for 1 and any
    // other digit for 0 always changes it, so the key keeps its length and fails just on the
    // check.
    errada[43] = errada[43] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    envolvido.chDFe = errada;
    EXPECT_FALSE(envolvido.GerarXML());
    EXPECT_TRUE(envolvido.Gerador.ListaDeAlertas.join(u'\n').contains(QStringLiteral("Chave do DFe inválida")));
}

TEST(DistribuicaoNFe, DocumentosEmpacotadosPorEsquema)
{
    const QString chave = teste::chaveTeste();
    // The name is written with HTML entities, which XML does not predefine; the reader is expected
    // to deliver plain accented letters. The text has no XML declaration, which matters for the
    // check on res.XML below.
    const QString resNFe = QStringLiteral(
        "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>%1</chNFe><CNPJ>11222333000181"
        "</CNPJ><xNome>Jos&eacute; da Concei&ccedil;&atilde;o</xNome><IE>111111111119</IE>"
        "<dhEmi>2024-05-02T10:15:30-03:00</dhEmi><tpNF>1</tpNF><vNF>420.00</vNF><digVal>dv</digVal>"
        "<dhRecbto>2024-05-02T10:16:01-03:00</dhRecbto><nProt>135240000000001</nProt><cSitNFe>1</cSitNFe>"
        "</resNFe>")
                               .arg(chave);
    // Left with both placeholders open: each use fills in the key and then the protocol's status,
    // so one text serves as a cancelled and as an authorised note.
    const QString nfeProc = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\" "
        "Id=\"NFe%1\"><ide><dhEmi>2024-05-02T10:15:30-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181"
        "</CNPJ><xNome>EMPRESA</xNome></emit><total><ICMSTot><vNF>99.90</vNF></ICMSTot></total></infNFe></NFe>"
        "<protNFe><infProt><digVal>dv</digVal><nProt>135240000000001</nProt><cStat>%2</cStat></infProt></protNFe>"
        "</nfeProc>");
    const QString resEvento = QStringLiteral(
        "<resEvento versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>11222333000181</CNPJ><chNFe>%1</chNFe>"
        "<dhEvento>2024-05-03T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
        "<xEvento>Cancelamento</xEvento><dhRecbto>2024-05-03T09:00:05-03:00</dhRecbto><nProt>135240000000009"
        "</nProt></resEvento>")
                                  .arg(chave);
    // Carries an event and its answer, both with an infEvento; the reader must keep them apart,
    // the correction text going to detEvento and status 135 to RetinfEvento.
    const QString procEvento = QStringLiteral(
        "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110%1"
        "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>%1</chNFe><tpEvento>110110"
        "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>"
        "Carta de Correcao</descEvento><xCorrecao>Endere&ccedil;o</xCorrecao></detEvento></infEvento></evento>"
        "<retEvento versao=\"1.00\"><infEvento Id=\"ID135\"><cStat>135</cStat><tpEvento>110110</tpEvento>"
        "<nProt>135240000000010</nProt></infEvento></retEvento></procEventoNFe>")
                                   .arg(chave);
    TRetDistDFeInt ret(QStringLiteral("NFe"));
    // The order of the four documents fixes the indexes used below: summary, full note, event
    // summary, full event.
    ret.Leitor.Arquivo = resposta(
        docZip(QStringLiteral("000000000000198"), QStringLiteral("resNFe_v1.01.xsd"), empacotar(resNFe))
        + docZip(QStringLiteral("000000000000199"), QStringLiteral("procNFe_v4.00.xsd"),
            empacotar(nfeProc.arg(chave).arg(101)))
        + docZip(QStringLiteral("000000000000200"), QStringLiteral("resEvento_v1.01.xsd"), empacotar(resEvento))
        + docZip(QStringLiteral("000000000000201"), QStringLiteral("procEventoNFe_v1.00.xsd"), empacotar(procEvento)));
    ASSERT_TRUE(ret.LerXml());
    ASSERT_EQ(ret.docZip.Count(), 4);
    const TdocZipCollectionItem& res = ret.docZip[0];
    EXPECT_EQ(res.schema, TSchemaDFe::schresNFe);
    // The summary was packed without a declaration, so the reader puts one in front of the
    // unpacked text.
    EXPECT_TRUE(res.XML.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));
    EXPECT_EQ(res.resDFe.chDFe, chave);
    EXPECT_EQ(res.resDFe.xNome, QStringLiteral("José da Conceição"));
    EXPECT_EQ(res.resDFe.vNF.valor(), Decimal(420));
    const TdocZipCollectionItem& proc = ret.docZip[1];
    EXPECT_EQ(proc.schema, TSchemaDFe::schprocNFe);
    EXPECT_EQ(proc.resDFe.chDFe, chave);
    // The situation comes from the protocol's status: 101 reads as cancelled here and 100 as
    // authorised in the next answer.
    EXPECT_EQ(proc.resDFe.cSitDFe, TdfxCSitNFe::snCancelada);
    EXPECT_EQ(proc.resDFe.nProt, QStringLiteral("135240000000001"));
    // Compared as the clock time written in the note, 10:15:30, without its offset of -03:00.
    EXPECT_EQ(proc.resDFe.dhEmi, QDateTime(QDate(2024, 5, 2), QTime(10, 15, 30)));
    // The event type is recognised by its code: 110111 is a cancellation, and 110110 in the next
    // document a correction letter.
    EXPECT_EQ(ret.docZip[2].resEvento.tpEvento, TdfxTpEvento::teCancelamento);
    const TdocZipCollectionItem& ev = ret.docZip[3];
    EXPECT_EQ(ev.procEvento.tpEvento, TdfxTpEvento::teCCe);
    EXPECT_EQ(ev.procEvento.detEvento.xCorrecao, QStringLiteral("Endereço"));
    EXPECT_EQ(ev.procEvento.RetinfEvento.cStat, 135);

    TRetDistDFeInt autorizada(QStringLiteral("NFe"));
    autorizada.Leitor.Arquivo = resposta(
        docZip(QStringLiteral("1"), QStringLiteral("procNFe_v4.00.xsd"), empacotar(nfeProc.arg(chave).arg(100))));
    ASSERT_TRUE(autorizada.LerXml());
    EXPECT_EQ(autorizada.docZip[0].resDFe.cSitDFe, TdfxCSitNFe::snAutorizada);

    TRetDistDFeInt vazia(QStringLiteral("NFe"));
    // An answer with no documents is still a valid answer: LerXml returns true and the list is
    // empty, so the caller must look at the count as well as the result.
    vazia.Leitor.Arquivo = resposta({}, 137);
    ASSERT_TRUE(vazia.LerXml());
    EXPECT_TRUE(vazia.docZip.isEmpty());
    TRetDistDFeInt outra(QStringLiteral("NFe"));
    // Another service's root element makes LerXml return false; it does not throw, unlike the
    // damaged documents of the next test.
    outra.Leitor.Arquivo = QStringLiteral("<retConsStatServ/>");
    EXPECT_FALSE(outra.LerXml());
}

TEST(DistribuicaoNFe, EsquemaDesconhecidoEFluxoCorrompidoLevantam)
{
    // A good document placed before each bad one, to see what the reader keeps when it throws
    // halfway.
    const QString bom = docZip(QStringLiteral("1"), QStringLiteral("resNFe_v1.01.xsd"),
        empacotar(QStringLiteral("<resNFe><chNFe>1</chNFe></resNFe>")));
    // Each case fails at a different stage. The schema name up to the underscore gets the prefix
    // "sch", so resXYZ_v1.00.xsd is looked up as schresXYZ and not found. "!" is outside the
    // Base64 alphabet. The third text decodes but is not gzip. The last is cut at 20 characters, a
    // multiple of four, so it still decodes, to 15 bytes, and the gzip stream ends too early.
    const struct {
        QString zip;
        const char* mensagem;
    } casos[] = {
        { docZip(QStringLiteral("2"), QStringLiteral("resXYZ_v1.00.xsd"), empacotar(QStringLiteral("<a/>"))),
            "\"schresXYZ\" não é um valor TSchemaDFe válido." },
        { docZip(QStringLiteral("2"), QStringLiteral("resNFe_v1.01.xsd"), QStringLiteral("H4sI!!!")),
            "Conteúdo do docZip não é Base64 válido" },
        { docZip(QStringLiteral("2"), QStringLiteral("resNFe_v1.01.xsd"),
              QString::fromLatin1(QByteArray("isto nao e gzip").toBase64())),
            "Conteúdo do docZip não é um fluxo gzip válido" },
        { docZip(
              QStringLiteral("2"), QStringLiteral("resNFe_v1.01.xsd"), empacotar(QStringLiteral("<resNFe/>")).left(20)),
            "Conteúdo do docZip não é um fluxo gzip válido" },
    };
    for (const auto& c : casos) {
        // Lives outside the try block so that its list can still be examined after the exception.
        TRetDistDFeInt ret(QStringLiteral("NFe"));
        ret.Leitor.Arquivo = resposta(bom + c.zip);
        try {
            ret.LerXml();
            // Reached just when LerXml returns normally, which would mean the bad document was
            // accepted.
            ADD_FAILURE() << c.mensagem;
        } catch (const EDfxDFeException& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        EXPECT_EQ(ret.docZip[0].resDFe.chDFe, QStringLiteral("1")); // what was read stays
    }
    // A bomb stops at the cap.
    const QByteArray grande(4096, 'a');
    // 4096 equal bytes pack into very few, so the size of the packed text gives no warning; the
    // limit of 1024 applies to the unpacked output and raises the same exception type as a damaged
    // stream.
    EXPECT_THROW(DescompactarDocZip(empacotar(QString::fromLatin1(grande)), 1024), EDfxDFeException);
}

TEST(DistribuicaoNFe, AdministracaoDoCSC)
{
    // The environment is not set, yet tpAmb is expected as 2, so homologation is the default. The
    // id 1 is written with six digits, as 000001. The comparison is of the whole text, so the
    // order of attributes and elements counts too.
    TAdmCSCNFCe revoga;
    revoga.Versao = QStringLiteral("1.00");
    revoga.indOp = TdfxIndOp::ioRevogaCSC;
    revoga.raizCNPJ = QStringLiteral("11222333");
    revoga.idCsc = 1;
    revoga.codigoCsc = QStringLiteral("0123456789ABCDEF");
    EXPECT_TRUE(revoga.GerarXML());
    EXPECT_EQ(revoga.Gerador.ArquivoFormatoXML.toStdString(),
        "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp>"
        "<raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc><codigoCsc>0123456789ABCDEF</codigoCsc>"
        "</dadosCsc></admCscNFCe>");
    // With indOp not set the operation is 1, the query, and it leaves dadosCsc out even though a
    // code was filled in; just the revocation above writes that group.
    TAdmCSCNFCe consulta;
    consulta.Versao = QStringLiteral("1.00");
    consulta.raizCNPJ = QStringLiteral("11222333");
    consulta.codigoCsc = QStringLiteral("0123456789ABCDEF");
    EXPECT_TRUE(consulta.GerarXML());
    EXPECT_EQ(consulta.Gerador.ArquivoFormatoXML.toStdString(),
        "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>"
        "<raizCNPJ>11222333</raizCNPJ></admCscNFCe>");

    // An answer without dadosCsc still gives one item, with id 0. The count alone therefore does
    // not tell whether a CSC came back; the id does.
    TRetAdmCSCNFCe semDados;
    semDados.Leitor.Arquivo = QStringLiteral("<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>"
                                             "<cStat>150</cStat></retAdmCscNFCe>");
    ASSERT_TRUE(semDados.LerXml());
    ASSERT_EQ(semDados.dadosCsc.Count(), 1);
    EXPECT_EQ(semDados.dadosCsc[0].idCsc, 0);
    // With two groups the count is exactly two, so the blank item of the previous case is not
    // added to real ones. The root has no versao here and is read all the same.
    TRetAdmCSCNFCe dois;
    dois.Leitor.Arquivo = QStringLiteral("<retAdmCscNFCe><cStat>150</cStat><dadosCsc><idCsc>1</idCsc><codigoCsc>A"
                                         "</codigoCsc></dadosCsc><dadosCsc><idCsc>2</idCsc><codigoCsc>B</codigoCsc>"
                                         "</dadosCsc></retAdmCscNFCe>");
    ASSERT_TRUE(dois.LerXml());
    ASSERT_EQ(dois.dadosCsc.Count(), 2);
    EXPECT_EQ(dois.dadosCsc[1].codigoCsc, QStringLiteral("B"));
    // A reader that was given no text returns false instead of throwing.
    EXPECT_FALSE(TRetAdmCSCNFCe().LerXml());
}

} // namespace
} // namespace pellurix::dfe::nfe
