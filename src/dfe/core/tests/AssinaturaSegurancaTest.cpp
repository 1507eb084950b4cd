/*
 * Signs small fiscal documents with test certificates, rearranges or alters the signed bytes, and
 * holds the library's verdict and message against what xmlsec1 says of the same bytes. Signed
 * documents are cut into an element and its signature, and the case tables glue these pieces
 * together again as plain strings, so the signed content is never written anew by an XML library.
 * A row's refusal text is a fragment of the expected message, and the loops derive the expected
 * verdict from whether it is empty. The later tests leave the rearranging aside and cover the
 * trust chain, the declared algorithms, Latin-1 input and XML that must be refused before any
 * signature is looked at.
 */
#include "CertificadosTeste.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLCryptClass.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

using teste::Assinador;
using teste::xmlsecAceita;

// Must stay above kNota, whose initialiser reads it: objects at namespace scope in one source are
// initialised in the order they are defined.
const QByteArray kId = "NFe35200111222333000181550010000000011000000010";
// Pure ASCII, on one line and without an XML declaration, so it can be prefixed with any
// declaration or DOCTYPE, and pieces of its signed form can be set inside another root. The forged
// copies find the amount 500.00 by its exact text.
const QByteArray kNota = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"" + kId
    + "\" versao=\"4.00\"><ide><cUF>35</cUF></ide><total><vNF>500.00</vNF></total></infNFe></NFe>";

// Returns the first stretch from abre to fecha, both included. In "ab<x>1</x>" with "<x>" and
// "</x>", inicio is 2 and the end tag is found at 6, so mid takes 6 + 4 - 2 = 8 bytes, "<x>1</x>".
// The end is searched from inicio on, so an earlier closing tag is not taken. Both texts must be
// present, as a -1 from indexOf is not handled. abre may be the mere start of a tag, which lets
// "<infNFe" match whatever attributes follow.
QByteArray trecho(const QByteArray& xml, const QByteArray& abre, const QByteArray& fecha)
{
    const qsizetype inicio = xml.indexOf(abre);
    return xml.mid(inicio, xml.indexOf(fecha, inicio) + fecha.size() - inicio);
}

// The pieces of a signed note, to be put together as an attacker would.
struct NotaAssinada {
    // The order matters: the pieces are cut from the signed text, and the forged copy is made from
    // the cut element, so it differs from the genuine one in the amount alone.
    NotaAssinada()
    {
        Assinador ssl;
        assinada = ssl.Assinar(kNota, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        inf = trecho(assinada, "<infNFe", "</infNFe>");
        assinatura = trecho(assinada, "<Signature", "</Signature>");
        forjada = QByteArray(inf).replace("<vNF>500.00</vNF>", "<vNF>9500.00</vNF>");
    }
    // Puts the namespace back around the loose pieces. The cut infNFe has no xmlns of its own, and
    // its canonical form includes the one inherited from the root, so under a root without it the
    // digest would no longer match.
    static QByteArray nfe(const QByteArray& corpo)
    {
        return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + corpo + "</NFe>";
    }
    // The forged copy keeps the signed Id, so a Reference to that Id fits either element.
    QByteArray assinada, inf, assinatura, forjada;
};

// Gives back an empty string for a valid signature and the error text otherwise. The
// VerificacaoAssinatura travels both ways: docElement goes in, and the verified element and its
// path come out. saida is filled on refusal as well.
QString verificar(const QByteArray& xml, const QString& docElement = {}, VerificacaoAssinatura* saida = nullptr)
{
    Assinador ssl;
    VerificacaoAssinatura verificacao;
    verificacao.docElement = docElement;
    QString erro;
    const bool valida = ssl.ValidarAssinatura(xml, erro, QStringLiteral("infNFe"), verificacao);
    if (saida)
        *saida = verificacao;
    // A refusal without a message, or a message beside an acceptance, fails here. That is what
    // lets callers take the returned text alone as the verdict.
    EXPECT_EQ(valida, erro.isEmpty()) << erro.toStdString();
    return valida ? QString() : erro;
}

// Wrapping: the signed element moved with or without its signature, beside a forged copy. The library
// refuses wherever xmlsec1 does, and also where xmlsec1 verifies the signature but a reader of the note
// would read another element than the one verified.
TEST(AssinaturaSegurancaTest, EmbrulhoDaAssinaturaRecusado)
{
    const NotaAssinada n;
    // Neither this copy nor the next repeats the signed Id, so xmlsec1 resolves the Reference to
    // the genuine element and accepts the document. The refusal has to come from the library
    // finding two infNFe elements.
    const QByteArray semId = QByteArray(n.forjada).replace("Id=\"" + kId + "\"", QByteArray());
    const QByteArray outroId = QByteArray(n.forjada).replace(kId, "NFe41200111222333000181550010000000021000000028");
    // xmlsec holds the verdict expected of xmlsec1 and recusa the one expected of the library.
    // Rows with xmlsec true and a refusal text are those where the library is stricter. docElement
    // names the element that must hold the signed one, and the last row is refused because infAdic
    // stands between them.
    const struct {
        const char* caso;
        QByteArray xml;
        bool xmlsec;
        const char* recusa; // empty: accepted
        const char* docElement;
    } casos[] = {
        { "original", n.nfe(n.inf + n.assinatura), true, "", "NFe" },
        { "dentro de nfeProc",
            "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + n.nfe(n.inf + n.assinatura)
                + "<protNFe versao=\"4.00\"/></nfeProc>",
            true, "", "NFe" },
        { "valor alterado", n.nfe(n.forjada + n.assinatura), false, "DigestValue não confere", "" },
        { "Id repetido: cópia forjada antes", n.nfe(n.forjada + "<infAdic>" + n.inf + n.assinatura + "</infAdic>"),
            false, "mais de um elemento \"infNFe\"", "" },
        { "Id repetido: cópia forjada depois", n.nfe("<infAdic>" + n.inf + n.assinatura + "</infAdic>" + n.forjada),
            false, "mais de um elemento \"infNFe\"", "" },
        { "segundo elemento com outro Id", n.nfe(outroId + "<infAdic>" + n.inf + n.assinatura + "</infAdic>"), true,
            "mais de um elemento \"infNFe\"", "" },
        { "segundo elemento sem Id", n.nfe(semId + n.inf + n.assinatura), true, "mais de um elemento \"infNFe\"", "" },
        { "Id repetido em outro elemento", n.nfe(n.inf + n.assinatura + "<infAdic Id=\"" + kId + "\"/>"), true,
            "aparece em mais de um elemento", "" },
        { "Id repetido como id", n.nfe(n.inf + n.assinatura + "<infAdic id=\"" + kId + "\"/>"), true,
            "aparece em mais de um elemento", "" },
        { "elemento assinado longe da assinatura", n.nfe("<infAdic>" + n.inf + "</infAdic>" + n.assinatura), true,
            "não está junto da sua assinatura", "" },
        { "elemento e assinatura movidos", n.nfe("<infAdic>" + n.inf + n.assinatura + "</infAdic>"), true,
            "não está no elemento \"NFe\"", "NFe" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QString queixa;
        // The verdict of xmlsec1 is checked too, not taken from the table, so a row cannot go on
        // claiming a difference that no longer exists.
        EXPECT_EQ(xmlsecAceita(c.xml, &queixa), c.xmlsec) << queixa.toStdString();
        const QString erro = verificar(c.xml, QLatin1String(c.docElement));
        // The library may be stricter than xmlsec1 but not looser. This holds whatever the row's
        // refusal text says.
        if (!c.xmlsec) {
            EXPECT_FALSE(erro.isEmpty()) << "xmlsec1 refuses it";
        }
        // *c.recusa is the first character of the text, zero when it is empty, so the negation
        // reads as "acceptance expected".
        EXPECT_EQ(erro.isEmpty(), !*c.recusa) << erro.toStdString();
        // The expected fragments have accents and this source is UTF-8, so they need fromUtf8;
        // read as Latin-1 they would not match. An empty fragment is contained in any text, so
        // accepted rows pass.
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa))) << erro.toStdString();
    }
}

// Used both when an element is signed alone and for the root that later encloses it. The two must
// be equal, because the inherited namespace is part of the canonical form that was digested.
const QByteArray kNs = "http://www.portalfiscal.inf.br/nfe";

// An element signed in a document of its own, as the issuer or the authority sends it.
QByteArray assinado(const QByteArray& documento, const QByteArray& elemento, const QByteArray& id,
    const QByteArray& corpo, const QString& certificado = QStringLiteral("empresa"))
{
    // The certificate is chosen by name, so one document can bring together signatures of
    // different holders.
    Assinador ssl(certificado);
    return ssl.Assinar("<" + documento + " xmlns=\"" + kNs + "\" versao=\"1.00\"><" + elemento + " Id=\"" + id + "\">"
            + corpo + "</" + elemento + "></" + documento + ">",
        QString::fromLatin1(documento), QString::fromLatin1(elemento));
}

// Joins bytes that are already signed without parsing them. The inner documents repeat the same
// xmlns, which is redundant and leaves the canonical form of the signed elements unchanged.
QByteArray raiz(const QByteArray& nome, const QByteArray& corpo)
{
    return "<" + nome + " xmlns=\"" + kNs + "\" versao=\"1.00\">" + corpo + "</" + nome + ">";
}

// Documents that legitimately hold several signed elements of one name verify each one by its own
// Reference, as xmlsec1 verifies them signature by signature. An element of the name without a signature
// of its own, a signature that names its neighbour, a forged copy or a moved pair are refused.
TEST(AssinaturaSegurancaTest, VariosElementosAssinadosCadaUmPelaSuaReferencia)
{
    const QByteArray chave1 = "35240511222333000181550010000000011123456780";
    const QByteArray chave2 = "35240511222333000181550010000000021123456784";
    const QByteArray ev1 = assinado("evento", "infEvento", "ID110111" + chave1 + "01",
        "<chNFe>" + chave1 + "</chNFe><xJust>Cancelamento por erro de digitacao</xJust>");
    const QByteArray ev2 = assinado("evento", "infEvento", "ID110110" + chave2 + "01",
        "<chNFe>" + chave2 + "</chNFe><xCorrecao>Endereco de entrega corrigido</xCorrecao>");
    // Signed with another certificate than the events, so the procEventoNFe case verifies two
    // signers within one document.
    const QByteArray resposta = assinado("retEvento", "infEvento", "ID135240000012345",
        "<cStat>135</cStat><chNFe>" + chave1 + "</chNFe>", QStringLiteral("anonimo"));
    const QByteArray nfe1 = assinado("NFe", "infNFe", "NFe" + chave1, "<total><vNF>500.00</vNF></total>");
    const QByteArray nfe2 = assinado("NFe", "infNFe", "NFe" + chave2, "<total><vNF>80.00</vNF></total>");
    // Each event is also taken apart, so that elements and signatures can be paired wrongly or
    // moved in the cases below.
    const QByteArray inf1 = trecho(ev1, "<infEvento", "</infEvento>");
    const QByteArray inf2 = trecho(ev2, "<infEvento", "</infEvento>");
    const QByteArray sig1 = trecho(ev1, "<Signature", "</Signature>");
    const QByteArray sig2 = trecho(ev2, "<Signature", "</Signature>");
    // Declares no namespace because it is used only inside raiz, from which the pieces inherit the
    // one they were signed under.
    const auto evento = [](const QByteArray& corpo) { return "<evento versao=\"1.00\">" + corpo + "</evento>"; };
    const QByteArray lote = "<idLote>1</idLote>";
    // Keeps the Id of the first event, so together with the original two elements answer to the
    // same Reference.
    const QByteArray inf1Forjado = QByteArray(inf1).replace("erro de digitacao", "pedido do cliente");
    // Without an Id no Reference can name this copy. The signatures around it still verify in
    // xmlsec1, and only the library notices an element that is not covered.
    const QByteArray semId = QByteArray(inf2).replace("Id=\"ID110110" + chave2 + "01\"", "");

    // Paths carry no position, so two sibling events give the same path twice. That is why the
    // loop also compares the canonical texts.
    const QString caminhoEvento = QStringLiteral("/envEvento/evento/infEvento");
    // docElement stays empty for procEventoNFe, since its signed elements stand in two different
    // parents, evento and retEvento, and one name could not fit both. In the row with exchanged
    // signatures each one names the Id in the other event: xmlsec1 finds it and accepts, while the
    // library wants the signed element beside its signature. caminhos is read only for accepted
    // rows.
    const struct {
        const char* caso;
        QByteArray xml;
        const char* docElement;
        bool xmlsec; // every signature of the document verified by xmlsec1
        const char* recusa; // empty: accepted
        QStringList caminhos;
    } casos[] = {
        { "procEventoNFe", raiz("procEventoNFe", ev1 + resposta), "", true, "",
            { QStringLiteral("/procEventoNFe/evento/infEvento"),
                QStringLiteral("/procEventoNFe/retEvento/infEvento") } },
        { "envEvento de dois eventos", raiz("envEvento", lote + ev1 + ev2), "evento", true, "",
            { caminhoEvento, caminhoEvento } },
        { "enviNFe de duas NF-e", raiz("enviNFe", lote + "<indSinc>0</indSinc>" + nfe1 + nfe2), "NFe", true, "",
            { QStringLiteral("/enviNFe/NFe/infNFe"), QStringLiteral("/enviNFe/NFe/infNFe") } },
        { "evento sem assinatura no lote", raiz("envEvento", lote + ev1 + evento(inf2)), "evento", true,
            "e /envEvento/evento/infEvento não tem assinatura própria", {} },
        { "dois elementos ao lado de uma assinatura", raiz("envEvento", lote + ev1 + evento(semId + inf2 + sig2)),
            "evento", true, "não tem assinatura própria", {} },
        { "assinaturas trocadas", raiz("envEvento", lote + evento(inf1 + sig2) + evento(inf2 + sig1)), "evento", true,
            "não está junto da sua assinatura", {} },
        { "evento alterado no lote",
            raiz("envEvento", lote + ev1 + evento(QByteArray(inf2).replace("entrega", "cobranca") + sig2)), "evento",
            false, "DigestValue não confere. Conteúdo de \"/envEvento/evento/infEvento\"", {} },
        { "resposta da autoridade alterada",
            raiz("procEventoNFe", ev1 + QByteArray(resposta).replace("<cStat>135</cStat>", "<cStat>136</cStat>")), "",
            false, "DigestValue não confere. Conteúdo de \"/procEventoNFe/retEvento/infEvento\"", {} },
        { "cópia forjada com a assinatura do original",
            raiz("envEvento", lote + ev1 + ev2 + evento(inf1Forjado + sig1)), "evento", false,
            "aparece em mais de um elemento", {} },
        { "evento e assinatura fora do elemento evento",
            raiz("envEvento", lote + ev1 + evento("<detalhe>" + inf2 + sig2 + "</detalhe>")), "evento", true,
            "não está no elemento \"evento\"", {} },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A row holds signed elements of one kind, so the presence of a note decides which name is
        // verified.
        const QString infElement = c.xml.contains("<infNFe") ? QStringLiteral("infNFe") : QStringLiteral("infEvento");
        bool xmlsec = true;
        // Signatures are counted from 1, so a batch of two events is asked about with i = 1 and i
        // = 2.
        for (int i = 1; i <= c.xml.count("</Signature>"); ++i) {
            QString queixa;
            // The call stands to the left of &&, so each signature is still run after one has
            // failed, and a single refusal keeps the result false.
            xmlsec = xmlsecAceita(c.xml, &queixa, infElement, i) && xmlsec;
        }
        EXPECT_EQ(xmlsec, c.xmlsec);

        Assinador ssl;
        // Set before validating, because the trust verdict read below is worked out against this
        // file during ValidarAssinatura.
        ssl.ArquivoCAs = teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"));
        VerificacaoAssinatura v;
        v.docElement = QLatin1String(c.docElement);
        QString erro;
        const bool valida = ssl.ValidarAssinatura(c.xml, erro, infElement, v);
        EXPECT_EQ(valida, !*c.recusa) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.recusa))) << erro.toStdString();
        // After a refusal nothing is expected of the list of verified elements, so the remaining
        // checks apply to accepted documents alone.
        if (!valida)
            continue;
        EXPECT_TRUE(v.cadeiaConfiavel);
        QStringList caminhos;
        for (const ElementoVerificado& e : v.elementosVerificados)
            caminhos << e.caminho;
        // The order counts as well: the paths come in the order in which the elements stand in the
        // document, evento before retEvento.
        EXPECT_EQ(caminhos, c.caminhos);
        // Each verified element is its own, not a copy of the first.
        ASSERT_EQ(v.elementosVerificados.size(), 2);
        EXPECT_NE(v.elementosVerificados[0].canonico, v.elementosVerificados[1].canonico);
        // The single-element field repeats the first entry of the list, so a reader of that field
        // alone sees only one of the two elements.
        EXPECT_EQ(v.elementoVerificado, v.elementosVerificados[0].canonico);
    }
}

// The trusted authorities follow their file: another CA written over it is not trusted for the note, the
// note's CA written back is, and a file that cannot be read is named; two files are told apart.
TEST(AssinaturaSegurancaTest, CadeiaConfiavelSegueOArquivoDasAutoridades)
{
    const NotaAssinada n;
    const auto& certificados = teste::CertificadosTeste::instancia();
    // An unreadable file yields an empty array, which the two assertions on ca and outra turn into
    // a clear stop.
    const auto conteudo = [&](const QString& nome) {
        QFile f(certificados.arquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTemporaryDir pasta;
    const QString autoridades = pasta.filePath(QStringLiteral("autoridades.pem"));
    // Writes pem over arquivo, validates the same signed note and returns only whether its chain
    // is trusted. A null pem leaves the file as it is.
    const auto confiavel = [&](const QString& arquivo, const QByteArray& pem) {
        if (!pem.isNull()) {
            // The block closes the file before validation starts; with the file still open, the
            // new content might not have reached the disk.
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(pem);
        }
        // A signer of its own for each call, so the answer cannot lean on what an earlier one had
        // loaded.
        Assinador ssl;
        ssl.ArquivoCAs = arquivo;
        VerificacaoAssinatura v;
        QString erro;
        // The signature stays valid whichever authorities are listed. Trust is reported apart and
        // does not turn the verdict.
        EXPECT_TRUE(ssl.ValidarAssinatura(n.assinada, erro, QStringLiteral("infNFe"), v)) << erro.toStdString();
        return v.cadeiaConfiavel;
    };
    const QByteArray ca = conteudo(QStringLiteral("ca.pem"));
    const QByteArray outra = conteudo(QStringLiteral("outraca.pem"));
    ASSERT_FALSE(ca.isEmpty());
    ASSERT_FALSE(outra.isEmpty());
    // One path with three contents in turn: trusted, not trusted, trusted. An answer remembered by
    // file name alone would fail at the second step.
    EXPECT_TRUE(confiavel(autoridades, ca));
    EXPECT_FALSE(confiavel(autoridades, outra));
    EXPECT_TRUE(confiavel(autoridades, ca));
    // A second path holding the other authority, while the first still holds the note's own. The
    // next line reads the first again without rewriting it and must not get the answer of the
    // second.
    EXPECT_FALSE(confiavel(pasta.filePath(QStringLiteral("outras.pem")), outra));
    EXPECT_TRUE(confiavel(autoridades, {}));

    ASSERT_TRUE(QFile::remove(autoridades));
    Assinador ssl;
    // trecho keeps the tags, and the loader is given bare base64: mid(17) drops
    // "<X509Certificate>" and chopped(18) drops "</X509Certificate>".
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(QString::fromLatin1(
        trecho(n.assinada, "<X509Certificate>", "</X509Certificate>").mid(17).chopped(18))));
    QString erro;
    // The chain is asked about directly here, because a missing authorities file must give an
    // error text of its own and not just an untrusted result.
    EXPECT_FALSE(ssl.SSLCryptClass().CadeiaConfiavel(autoridades, {}, erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("autoridades certificadoras inválido"))) << erro.toStdString();
}

// A chain is judged at the moment it is asked about: a certificate valid in 2020 and expired since stands for that
// year, not for today, nor for a day before it (or its authority) began.
TEST(AssinaturaSegurancaTest, CadeiaJulgadaNoMomentoDado)
{
    const auto& certificados = teste::CertificadosTeste::instancia();
    QFile pem(certificados.arquivo(QStringLiteral("vencido.pem")));
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    const QByteArray texto = pem.readAll();
    // Reduces the PEM block to one line of base64: trecho skips whatever comes before the BEGIN
    // mark, then both marks and the line breaks are removed.
    const QByteArray base64 = trecho(texto, "-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----")
                                  .replace("-----BEGIN CERTIFICATE-----", "")
                                  .replace("-----END CERTIFICATE-----", "")
                                  .replace("\n", "");
    // A default QDateTime asks about the present, and "hoje" stays expired however late the test
    // runs. The other moments are in UTC, so the machine's time zone cannot push the last second
    // of 2020 over the limit.
    const struct {
        const char* caso;
        QDateTime momento;
        const char* queixa; // empty: trusted
    } casos[] = {
        { "hoje", {}, "expired" },
        { "na validade", QDateTime(QDate(2020, 6, 15), QTime(12, 0), Qt::UTC), "" },
        { "no último segundo", QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59), Qt::UTC), "" },
        { "depois dela", QDateTime(QDate(2021, 1, 2), QTime(0, 0), Qt::UTC), "expired" },
        { "antes dela", QDateTime(QDate(2019, 6, 15), QTime(0, 0), Qt::UTC), "not yet valid" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Assinador ssl;
        // The chain check works on the certificate loaded into this signer, so going on after a
        // failed load would judge nothing.
        ASSERT_TRUE(ssl.CarregarCertificadoPublico(QString::fromLatin1(base64)));
        QString erro;
        EXPECT_EQ(ssl.SSLCryptClass().CadeiaConfiavel(certificados.arquivo(QStringLiteral("ca.pem")), c.momento, erro),
            !*c.queixa);
        EXPECT_TRUE(erro.contains(QLatin1String(c.queixa))) << erro.toStdString();
    }
}

// The caller reads the element that was verified, and where it stood.
TEST(AssinaturaSegurancaTest, ElementoVerificadoDevolvido)
{
    const NotaAssinada n;
    VerificacaoAssinatura v;
    // Wrapped in nfeProc so that the path has a level above the note and shows that it starts at
    // the document's root.
    const QByteArray proc = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
        + n.nfe(n.inf + n.assinatura) + "</nfeProc>";
    ASSERT_EQ(verificar(proc, QStringLiteral("NFe"), &v), QString());
    EXPECT_EQ(v.caminhoVerificado, QStringLiteral("/nfeProc/NFe/infNFe"));
    // The text returned is the canonical form, not the bytes of the document: xmlns, written only
    // on NFe in the source, now stands on infNFe ahead of Id.
    EXPECT_TRUE(v.elementoVerificado.startsWith("<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"" + kId))
        << v.elementoVerificado.toStdString();
    EXPECT_TRUE(v.elementoVerificado.contains("<vNF>500.00</vNF>"));
    // The signature is a sibling of the signed element, so it has no place in the returned text.
    EXPECT_FALSE(v.elementoVerificado.contains("Signature"));
}

// The declared DigestMethod is the one used, whatever the SignatureMethod; a method we do not sign with is
// refused by name instead of being taken for altered content.
TEST(AssinaturaSegurancaTest, MetodosDeclaradosDaAssinatura)
{
    // Each row pairs a signature method with a digest of another hash. A check that derived the
    // digest from the signature method would compute the wrong value for all three.
    const struct {
        TSSLDgst assinatura;
        const char* digest;
    } combinacoes[] = {
        { TSSLDgst::dgstSHA256, "http://www.w3.org/2000/09/xmldsig#sha1" },
        { TSSLDgst::dgstSHA1, "http://www.w3.org/2001/04/xmlenc#sha256" },
        { TSSLDgst::dgstSHA512, "http://www.w3.org/2001/04/xmlenc#sha256" },
    };
    for (const auto& c : combinacoes) {
        SCOPED_TRACE(c.digest);
        QString modelo = MontarElementoSignature(QString::fromLatin1(kId), true, {}, {}, c.assinatura);
        // The template comes with the digest that goes with its signature method. That tag is cut
        // out whole and replaced by the one under test.
        const QString digestPadrao = trecho(modelo.toUtf8(), "<DigestMethod", "/>");
        modelo.replace(digestPadrao, QStringLiteral("<DigestMethod Algorithm=\"%1\" />").arg(QLatin1String(c.digest)));
        QByteArray xml = kNota;
        // Placed just before the end of NFe, beside infNFe, where the library expects a signature
        // to be.
        xml.insert(xml.indexOf("</NFe>"), modelo.toUtf8());
        // xmlsec1 fills in the digest and signature values of the template, so the mixed methods
        // are signed by a tool other than the one being tested.
        const QByteArray assinado = teste::xmlsecAssina(xml, QStringLiteral("empresa"));
        ASSERT_TRUE(assinado.contains(c.digest));
        EXPECT_TRUE(xmlsecAceita(assinado));
        EXPECT_EQ(verificar(assinado), QString());
    }

    const NotaAssinada n;
    // In each pair the first text is what a default signature declares and the second is what
    // replaces it. The canonicalization pair includes the tag name because the same algorithm also
    // appears in a Transform, and replace would change both.
    for (const auto& [declarado, trocado] : {
             std::pair { "http://www.w3.org/2000/09/xmldsig#sha1", "http://www.w3.org/2001/04/xmldsig-more#md5" },
             std::pair {
                 "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2001/04/xmldsig-more#rsa-md5" },
             std::pair { "http://www.w3.org/2000/09/xmldsig#enveloped-signature",
                 "http://www.w3.org/TR/1999/REC-xpath-19991116" },
             std::pair { "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"",
                 "<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"" },
         }) {
        SCOPED_TRACE(trocado);
        const QByteArray xml = QByteArray(n.assinada).replace(declarado, trocado);
        // Guards the replacement. If the default methods changed, the text would not be found and
        // the untouched document would be checked instead.
        ASSERT_NE(xml, n.assinada);
        const QString erro = verificar(xml);
        // The swap also spoils the signed values, so this start of the message shows that the
        // algorithm is judged before any mismatch is reported.
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro: algoritmo não permitido na assinatura")))
            << erro.toStdString();
    }
}

// A Latin-1 document is read in its encoding and signed in UTF-8; xmlsec1 verifies it.
TEST(AssinaturaSegurancaTest, DocumentoLatin1AssinadoEmUtf8)
{
    QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kNota;
    // Only the name is converted, because the rest of the note is ASCII and has the same bytes in
    // both encodings.
    latin.replace("<cUF>35</cUF>", "<cUF>35</cUF><xNome>" + QStringLiteral("Açúcar &amp; Cia").toLatin1() + "</xNome>");
    // 0xE7 is "ç" as a single Latin-1 byte; its presence proves that the input is not UTF-8
    // already.
    ASSERT_TRUE(latin.contains('\xE7'));
    Assinador ssl;
    const QByteArray assinado = ssl.Assinar(latin, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // The declaration is dropped, since it would name an encoding that the UTF-8 result no longer
    // has.
    EXPECT_TRUE(assinado.startsWith("<NFe")) << assinado.left(60).toStdString();
    EXPECT_TRUE(assinado.contains(QStringLiteral("<xNome>Açúcar &amp; Cia</xNome>").toUtf8()));
    QString queixa;
    EXPECT_TRUE(xmlsecAceita(assinado, &queixa)) << queixa.toStdString();
    EXPECT_EQ(verificar(assinado), QString());
}

// No fiscal layout has a DOCTYPE: an internal entity, an outside DTD or a bare declaration are refused by
// name when signing, checking a signature and validating by schema. Empty and cut texts say so.
TEST(AssinaturaSegurancaTest, DoctypeVazioETruncadoComMensagemClara)
{
    // The entity stands where the value 35 was, so the first document reads like the plain note
    // only if its DOCTYPE is processed.
    const QByteArray corpo = QByteArray(kNota).replace("<cUF>35</cUF>", "<cUF>&uf;</cUF>");
    const QByteArray comDoctype[] = {
        "<!DOCTYPE NFe [<!ENTITY uf \"35\">]>" + corpo,
        "<!DOCTYPE NFe SYSTEM \"http://127.0.0.1:1/nfe.dtd\">" + kNota,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE NFe>" + kNota,
    };
    QTemporaryDir pasta;
    const QString xsd = pasta.filePath(QStringLiteral("livre.xsd"));
    QFile esquema(xsd);
    ASSERT_TRUE(esquema.open(QIODevice::WriteOnly));
    esquema.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"NFe\"/></xs:schema>");
    // Closed before use so the schema is complete on disk.
    esquema.close();
    Assinador ssl;
    QString erro;
    for (const QByteArray& xml : comDoctype) {
        SCOPED_TRACE(xml.left(60).toStdString());
        // Assinar reports by exception, while the two checks below return false and fill erro. A
        // try block is used because the message has to be read as well as the type.
        try {
            ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
            ADD_FAILURE() << "signed";
        } catch (const EDfxDFeException& e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("DOCTYPE"))) << e.mensagem().toStdString();
        }
        EXPECT_FALSE(ssl.ValidarAssinatura(xml, erro, QStringLiteral("infNFe")));
        EXPECT_TRUE(erro.contains(QStringLiteral("DOCTYPE"))) << erro.toStdString();
        EXPECT_FALSE(ssl.Validar(xml, xsd, erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("DOCTYPE"))) << erro.toStdString();
    }

    const NotaAssinada n;
    // White space alone counts as empty. Cutting 30 bytes takes away at least the closing tags of
    // Signature and NFe, and the first 40 bytes of the note end inside its xmlns value. The last
    // row is complete but wrongly nested, so it gets the general parsing message and not the one
    // for cut text.
    const struct {
        QByteArray xml;
        const char* mensagem;
    } ruins[] = {
        { {}, "Erro: o XML está vazio" },
        { " \r\n ", "Erro: o XML está vazio" },
        { n.assinada.left(n.assinada.size() - 30), "Erro: o XML está incompleto" },
        { kNota.left(40), "Erro: o XML está incompleto" },
        { "<NFe><infNFe></NFe>", "Erro: Falha ao interpretar o XML" },
    };
    for (const auto& r : ruins) {
        SCOPED_TRACE(r.xml.toStdString());
        EXPECT_FALSE(ssl.ValidarAssinatura(r.xml, erro, QStringLiteral("infNFe")));
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(r.mensagem))) << erro.toStdString();
        // Signing must give the same message as checking, only raised instead of returned.
        try {
            ssl.Assinar(r.xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
            ADD_FAILURE() << "signed";
        } catch (const EDfxDFeException& e) {
            EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(r.mensagem))) << e.mensagem().toStdString();
        }
    }
}

} // namespace
} // namespace pellurix::dfe
