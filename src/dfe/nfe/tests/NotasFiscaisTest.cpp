/*
 * Drives the notes list through loading, signing, validating, saving, printing and e-mailing, with
 * real certificates and schemas but recorded printing and mail. The Notas fixture configures one
 * TDfxNFe in a temporary folder, and carregar adds catalogue documents to its list. Tests change a
 * note's data or the shared configuration, call Assinar or GerarXML to bring the text up to date,
 * and then look at the text, the key or the exception. Two counters, assinaturasDeXml and
 * validacoesDeNotas, show whether work was repeated; they are read before and after a step, and
 * the difference is what counts.
 */
#include "dfe/nfe/notas/NotasFiscais.h"

#include "CatalogoNFe.h"
#include "MensagensTeste.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DANFeReport.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The notes list: documents signed with the company's certificate and judged by the schemas, loaded from
// texts holding several, saved under their keys, printed and e-mailed through the seams.
namespace pellurix::dfe::nfe {
namespace {

// Records what the list asks of the DANFE report (a test double: printing belongs to its own subsystem).
class DANFeGravador : public TDfxDFeDANFeReport {
public:
    void ImprimirDANFE(const TNFe* nfe) override
    {
        // A null note means the whole list, which is how the test tells NotaFiscal's Imprimir from
        // that of the list.
        pedidos << (nfe ? QStringLiteral("DANFE um") : QStringLiteral("DANFE todos"));
    }
    void ImprimirDANFEPDF(const TNFe* nfe) override
    {
        pedidos << QStringLiteral("PDF");
        // The path is only composed and no file is written: the mail double records the name
        // without opening it.
        m_pdf = nfe ? QStringLiteral("/tmp/") + nfe->infNFe.ID + QStringLiteral(".pdf") : QString();
    }
    void ImprimirEVENTOPDF(const TNFe*) override { pedidos << QStringLiteral("EVENTO"); }
    QString ArquivoPDF() const override { return m_pdf; }
    QStringList pedidos;

private:
    QString m_pdf;
};

class MailGravador : public TDfxMail {
public:
    // Assigning a fresh object empties the recipients, the attachments and the sent flag together,
    // so a field added later is reset too.
    void Clear() override { *this = MailGravador(); }
    void AddAddress(const QString& e) override { para << e; }
    void AddCC(const QString& e) override { cc << e; }
    void AddBCC(const QString&) override { }
    void AddReplyTo(const QString&) override { }
    void setSubject(const QString& a) override { assunto = a; }
    void setBody(const QStringList&, const QString&) override { }
    void ClearAttachments() override { }
    void AddAttachment(const QByteArray& dados, const QString& nome) override
    {
        documentos << std::make_pair(nome, dados);
    }
    void AddAttachmentFile(const QString& arquivo) override { arquivos << arquivo; }
    void Send() override { enviado = true; }
    QStringList para, cc, arquivos;
    QString assunto;
    QList<std::pair<QString, QByteArray>> documentos;
    bool enviado = false;
};

class Notas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        m_nfe.InicializarNFe();
        TConfiguracoesNFe& c = m_nfe.Configuracoes();
        // The component validates against PL_009_V4 alone; errosEsquema is what also asks PL_010
        // where a test wants both.
        c.Arquivos().setPathSchemas(
            QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")) + QLatin1Char('/'));
        c.Arquivos().PathNFe = m_pasta.path();
        c.Arquivos().Salvar = false;
        c.Geral().ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
        c.WebServices().TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
        c.RespTec().IdCSRT = 1;
        c.RespTec().CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
        TDFeSSL& ssl = m_nfe.SSL();
        // Set to the same libraries for each test, so the texts compared between notes come from
        // one signer.
        ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        // The default certificate of the tests. Those that need another replace the file and keep
        // the password set below.
        ssl.setArquivoPFX(dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("empresa.pfx")));
        ssl.setSenha(QLatin1String(dfe::teste::CertificadosTeste::kSenha));
        c.Geral().SetIdCSC(QStringLiteral("1"));
        c.Geral().SetCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        // The addresses of the NFC-e consultation and QR code come from this small table, so the
        // tests know exactly which urlChave to expect.
        QFile tabela(m_pasta.filePath(QStringLiteral("servicos.ini")));
        tabela.open(QIODevice::WriteOnly);
        tabela.write("[NFCe_SP_H]\nURL-ConsultaNFCe_2.00=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta\n"
                     "URL-QRCode_2.00=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\n");
        // Closing writes out what QFile still buffers; the table is handed over by name and must
        // be complete on disk by then.
        tabela.close();
        c.Arquivos().setIniServicos(tabela.fileName());
    }
    // The note belongs to the list, so the reference must not be used after Clear. The tests that
    // sign again hold one while adding further notes, which relies on Add leaving the existing
    // notes where they are.
    NotaFiscal& carregar(int indiceCatalogo)
    {
        NotaFiscal& n = m_nfe.NotasFiscais().Add();
        n.LerXML(teste::escritoDoCatalogo(indiceCatalogo));
        return n;
    }

    // Declared before the component and so destroyed after it: the folder is still there for as
    // long as m_nfe lives.
    QTemporaryDir m_pasta;
    TDfxNFe m_nfe;
};

TEST_F(Notas, NFCeAssinadaComQRCodeValidaEVerifica)
{
    NotaFiscal& n = carregar(0);
    ASSERT_EQ(n.NFe.Ide.mod, 65);
    n.Assinar();
    const QString& xml = n.XMLAssinado();
    EXPECT_TRUE(xml.contains(QLatin1String("<infNFeSupl><qrCode>"))) << xml.toStdString();
    EXPECT_TRUE(
        xml.contains(QLatin1String("<urlChave>https://www.homologacao.nfce.fazenda.sp.gov.br/consulta</urlChave>")));
    // Signing also replaces the original text, so what is saved or sent later is the signed one.
    EXPECT_EQ(n.XMLOriginal, xml);
    EXPECT_NO_THROW(n.Validar());
    QString erro;
    EXPECT_TRUE(teste::xmlsecVerifica(xml, QStringLiteral("infNFe"), &erro)) << erro.toStdString();
    EXPECT_EQ(teste::errosEsquema(xml, QStringLiteral("nfe_v4.00.xsd")), "");
}

// An issuer with an alphanumeric CNPJ: the key the library makes keeps the CNPJ's letters in the note's Id
// and in its QR code, online and offline (the offline form chosen by the key's emission type), and the
// QR code's hash, recomputed by openssl, covers them.
TEST_F(Notas, NFCeDeCNPJAlfanumericoMantemAsLetrasNoQRCode)
{
    const QString cnpj = QStringLiteral("12ABC34501DE35");
    const QString csc = m_nfe.Configuracoes().Geral().CSC();
    m_nfe.SSL().setArquivoPFX(dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("alfanumerico.pfx")));
    for (const TdfxTipoEmissao tpEmis : { TdfxTipoEmissao::teNormal, TdfxTipoEmissao::teOffLine }) {
        SCOPED_TRACE(int(tpEmis));
        // Each emission type starts from a freshly loaded note, with no key, QR code or signature
        // left from the pass before.
        m_nfe.NotasFiscais().Clear();
        NotaFiscal& n = carregar(0);
        n.NFe.Emit.CNPJCPF = cnpj;
        n.NFe.Ide.tpEmis = tpEmis;
        // A note issued offline has to say when and why the contingency began.
        if (tpEmis == TdfxTipoEmissao::teOffLine) {
            n.NFe.Ide.dhCont = n.NFe.Ide.dEmi;
            n.NFe.Ide.xJust = QStringLiteral("Sem comunicacao com a autorizadora");
        }
        n.Assinar();
        const QString chave = n.NumID();
        ASSERT_EQ(chave.size(), 44) << chave.toStdString();
        // In the key, two characters of state and four of year and month come before the CNPJ,
        // which therefore starts at position 6 and takes 14.
        EXPECT_EQ(chave.mid(6, 14), cnpj);
        EXPECT_TRUE(ValidarChave(chave));
        EXPECT_EQ(n.NFe.infNFe.ID, QStringLiteral("NFe") + chave);

        const QString qr = n.NFe.infNFeSupl.qrCode;
        // The 3 skips the marker ?p= itself, leaving the fields separated by bars.
        const QString corpo = qr.mid(qr.indexOf(QLatin1String("?p=")) + 3);
        const QStringList campos = corpo.split(QLatin1Char('|'));
        // The offline form has three fields more than the online one, 8 against 5; the key is
        // first and the hash last in both.
        ASSERT_EQ(campos.size(), tpEmis == TdfxTipoEmissao::teOffLine ? 8 : 5) << qr.toStdString();
        EXPECT_EQ(campos.first(), chave);
        // The hash covers the fields before it, without the last bar, followed directly by the
        // CSC: for a|b|c|d|HASH the input is a|b|c|d and then the secret.
        const QString assinado = corpo.left(corpo.lastIndexOf(QLatin1Char('|')));
        const QByteArray hash = dfe::teste::executar(QStringLiteral("openssl"),
            { QStringLiteral("dgst"), QStringLiteral("-sha1") }, {}, (assinado + csc).toUtf8());
        // openssl prints a label, a space and the hash in lower case with a line end, so the part
        // after the last space is trimmed and raised to upper case.
        EXPECT_EQ(campos.last(), QString::fromLatin1(hash.mid(hash.lastIndexOf(' ') + 1).trimmed()).toUpper());
        QString erro;
        EXPECT_TRUE(teste::xmlsecVerifica(n.XMLAssinado(), QStringLiteral("infNFe"), &erro)) << erro.toStdString();
    }
}

// An NFC-e signed again unchanged (the send signs what the flow signed) keeps its text without a new signature; a
// change of its data, of its QR code's secret or of the digest is signed anew. Each text is the one a note loaded
// afresh with the same changes is given by its first signature.
TEST_F(Notas, NFCeAssinadaDeNovoSemMudancaNaoEhAssinadaOutraVez)
{
    // One step of a sequence: each starts from the state the previous ones left, so the order of
    // the list is part of the test. A change of data has to be repeated on the fresh note, while a
    // change of configuration reaches both through the shared component.
    struct Passo {
        const char* descricao;
        std::function<void(NotaFiscal&)> dados; // applied to the note and to the one loaded afresh
        std::function<void()> configuracao;
        bool assinaDeNovo;
    };
    const QList<Passo> passos {
        { "unchanged", {}, {}, false },
        { "unchanged, a third time", {}, {}, false },
        { "another nature of operation", [](NotaFiscal& n) { n.NFe.Ide.natOp = QStringLiteral("VENDA DE BALCAO"); }, {},
            true },
        { "unchanged after it", {}, {}, false },
        { "another CSC", {},
            [&] { m_nfe.Configuracoes().Geral().SetCSC(QStringLiteral("FEDCBA9876543210FEDCBA9876543210")); }, true },
        { "another digest", {}, [&] { m_nfe.SSL().SSLDgst = TSSLDgst::dgstSHA256; }, true },
        { "unchanged at the end", {}, {}, false },
    };
    NotaFiscal& n = carregar(0);
    ASSERT_EQ(n.NFe.Ide.mod, 65);
    // The first signature, made before the steps, so that the first unchanged step is already a
    // second signing.
    n.Assinar();
    // The data changes so far, since a fresh note starts from the catalogue and needs them all to
    // match n.
    QList<std::function<void(NotaFiscal&)>> mudancas;
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.descricao);
        if (passo.dados) {
            passo.dados(n);
            mudancas << passo.dados;
        }
        if (passo.configuracao)
            passo.configuracao();
        const int antes = dfe::assinaturasDeXml();
        n.Assinar();
        // Compared before the fresh note is signed, because that signature raises the same
        // counter.
        EXPECT_EQ(dfe::assinaturasDeXml() - antes, passo.assinaDeNovo ? 1 : 0);
        NotaFiscal& nova = carregar(0);
        for (const auto& mudanca : std::as_const(mudancas))
            mudanca(nova);
        nova.Assinar();
        EXPECT_EQ(n.XMLAssinado(), nova.XMLAssinado());
        EXPECT_EQ(n.XMLOriginal, nova.XMLOriginal);
        EXPECT_EQ(n.NFe.infNFeSupl.qrCode, nova.NFe.infNFeSupl.qrCode);
    }
}

// A stored NFC-e loaded as it was signed (the contingency note sent later) keeps its bytes and is not signed
// again when a new signature would be the one it holds (the signer itself, asked to sign it again, makes that very
// signature); a stored text whose signature is not the one this certificate and these settings make is signed anew,
// to the text a note signed here gets.
TEST_F(Notas, NFCeGuardadaAssinadaPorEsteCertificadoNaoEhAssinadaOutraVez)
{
    // Loads the catalogue note under the given settings and returns its signed text. The text is
    // returned as a copy, as the next call clears the list that holds the note. The settings stay
    // changed afterwards.
    const auto assinadaCom = [&](const std::function<void()>& configuracao) {
        m_nfe.NotasFiscais().Clear();
        if (configuracao)
            configuracao();
        NotaFiscal& n = carregar(0);
        n.Assinar();
        return n.XMLOriginal;
    };
    const QString guardada = assinadaCom({});
    // Where the content of an element of a text lies.
    const auto conteudo = [](const QString& texto, const char* elemento) {
        // The opening tag is searched without attributes, and the element has to be present. For
        // <a>xy</a> the result is 3 and 5, the end being the position just after the content.
        const QString abre = QStringLiteral("<%1>").arg(QLatin1String(elemento));
        const qsizetype inicio = texto.indexOf(abre) + abre.size();
        return std::make_pair(inicio, texto.indexOf(QStringLiteral("</%1>").arg(QLatin1String(elemento)), inicio));
    };
    const auto valor = [&](const QString& texto, const char* elemento) {
        const auto [inicio, fim] = conteudo(texto, elemento);
        return texto.mid(inicio, fim - inicio).toStdString();
    };
    const auto trocado = [&](const char* elemento, const QString& novo) {
        const auto [inicio, fim] = conteudo(guardada, elemento);
        // The replacement is made on a copy, so guardada stays the reference that the cases are
        // compared with.
        return QString(guardada).replace(inicio, fim - inicio, novo);
    };
    const QString deNovo
        = QString::fromUtf8(m_nfe.SSL().Assinar(guardada.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe")));
    // The digest, the value and the certificate must agree: equal text, key and settings give an
    // equal signature, and keeping the stored one rests on that.
    for (const char* elemento : { "DigestValue", "SignatureValue", "X509Certificate" })
        EXPECT_EQ(valor(deNovo, elemento), valor(guardada, elemento)) << elemento;
    // Two empty values would also compare equal above, so the stored one is checked to hold
    // something.
    ASSERT_FALSE(valor(guardada, "SignatureValue").empty());

    const QString valorGuardado = QString::fromStdString(valor(guardada, "SignatureValue"));
    QString outroValor = valorGuardado;
    // Swaps one character for A, or for B if it was A already, so the value is sure to differ
    // while its length stays the same.
    outroValor[10] = outroValor[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const dfe::teste::CertificadosTeste& certificados = dfe::teste::CertificadosTeste::instancia();
    // Issued for the CNPJ of the same issuer, so signing is not refused for the company and the
    // certificate is the one difference.
    const QString outroCertificado = certificados.certificadoDeEmpresa(carregar(0).NFe.Emit.CNPJCPF);

    struct Caso {
        const char* descricao;
        QString texto;
        bool assinaDeNovo;
    };
    // The cases are built from top to bottom, and two of them change the settings while signing.
    // The line break case keeps the signature's characters but not the bytes the signer writes,
    // which is enough for a new signature.
    const QList<Caso> casos {
        { "as stored", guardada, false },
        { "another signature value", trocado("SignatureValue", outroValor), true },
        { "the value written on several lines",
            trocado("SignatureValue", valorGuardado.left(64) + QLatin1Char('\n') + valorGuardado.mid(64)), true },
        { "another digest", trocado("DigestValue", QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=")), true },
        { "signed with SHA-256", assinadaCom([&] { m_nfe.SSL().SSLDgst = TSSLDgst::dgstSHA256; }), true },
        { "signed by another certificate of the company", assinadaCom([&] {
             // The case before left SHA-256 set; without this the text would differ in digest as
             // well as in certificate.
             m_nfe.SSL().SSLDgst = TSSLDgst::dgstSHA1;
             m_nfe.SSL().setArquivoPFX(outroCertificado);
         }),
            true },
    };
    // Building the cases left the other certificate in place. Both settings go back to those
    // guardada was signed with, or the stored text itself would be signed again.
    m_nfe.SSL().SSLDgst = TSSLDgst::dgstSHA1;
    m_nfe.SSL().setArquivoPFX(certificados.arquivo(QStringLiteral("empresa.pfx")));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        ASSERT_FALSE(caso.texto.isEmpty());
        // Checks the table itself: a replacement that changed nothing would otherwise pass for a
        // different text.
        EXPECT_EQ(caso.texto == guardada, !caso.assinaDeNovo);
        m_nfe.NotasFiscais().Clear();
        ASSERT_TRUE(m_nfe.NotasFiscais().LoadFromString(caso.texto));
        NotaFiscal& n = m_nfe.NotasFiscais()[0];
        const int antes = dfe::assinaturasDeXml();
        n.Assinar();
        EXPECT_EQ(dfe::assinaturasDeXml() - antes, caso.assinaDeNovo ? 1 : 0);
        // Whether kept or signed anew, the result is the same text, byte for byte.
        EXPECT_EQ(n.XMLOriginal.toStdString(), guardada.toStdString());
        EXPECT_EQ(n.XMLAssinado().toStdString(), guardada.toStdString());
        n.Assinar(); // and the note, now this signer's, is not signed a second time
        // Still measured from the same start: the second call adds nothing, so the total stays at
        // 1 or 0.
        EXPECT_EQ(dfe::assinaturasDeXml() - antes, caso.assinaDeNovo ? 1 : 0);
    }
}

TEST_F(Notas, CertificadoDeOutraEmpresaRecusado)
{
    NotaFiscal& n = carregar(3);
    // Changed after loading, so the issuer no longer matches the certificate set in SetUp.
    n.NFe.Emit.CNPJCPF = QStringLiteral("33000167000101");
    try {
        n.Assinar();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    }
    // The refusal comes before a signed text is stored, so nothing is left that could be sent.
    EXPECT_TRUE(n.XMLAssinado().isEmpty());
}

// The schema judges a text once: the send validates the note the flow signed and validated a moment before, and
// signing the same note again gives the same text. A changed text is judged, and a refused one is judged again.
TEST_F(Notas, TextoAceitoNaoEhJulgadoDeNovoPeloMesmoEsquema)
{
    NotaFiscal& n = carregar(0);
    n.Assinar();
    const QString assinado = n.XMLAssinado();
    const int antes = validacoesDeNotas();
    EXPECT_NO_THROW(n.Validar());
    EXPECT_NO_THROW(n.Validar());
    n.Assinar();
    EXPECT_EQ(n.XMLAssinado(), assinado);
    EXPECT_NO_THROW(n.Validar());
    // Three calls to Validar and one new judgement: the second call and the one after signing
    // again meet a text already accepted.
    EXPECT_EQ(validacoesDeNotas(), antes + 1);
    n.NFe.Ide.natOp.clear();
    n.GerarXML();
    EXPECT_THROW(n.Validar(), EDfxNFeException);
    EXPECT_THROW(n.Validar(), EDfxNFeException);
    // The two refused calls count one each, 1 + 2 = 3, as a refusal is not remembered.
    EXPECT_EQ(validacoesDeNotas(), antes + 3);
    n.NFe.Ide.natOp = QStringLiteral("VENDA");
    n.Assinar();
    EXPECT_NO_THROW(n.Validar());
    EXPECT_EQ(validacoesDeNotas(), antes + 4);
}

TEST_F(Notas, ValidacaoRecusadaDizONumeroEOsAlertas)
{
    // An NFC-e is used elsewhere for its QR code; here any note with a required field to empty
    // will do, and the catalogue's fourth serves.
    NotaFiscal& n = carregar(3);
    n.NFe.Ide.natOp.clear(); // required: an alert and a schema error
    n.GerarXML();
    ASSERT_FALSE(n.Alertas.isEmpty());
    try {
        n.Validar();
        FAIL();
    } catch (const EDfxNFeException& e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.startsWith(QStringLiteral("Falha na validação dos dados da nota: %1\r\n").arg(n.NFe.Ide.nNF)))
            << e.what();
        EXPECT_TRUE(m.contains(n.Alertas));
        EXPECT_TRUE(m.contains(QLatin1String("natOp"))); // the validator's own message
    }
    // The short message is the beginning of the full one, which goes on with the details.
    EXPECT_EQ(n.ErroValidacaoCompleto.left(n.ErroValidacao.size()), n.ErroValidacao);
    // With this off the exception carries the short message, while the full one can still be read
    // in ErroValidacaoCompleto.
    m_nfe.Configuracoes().Geral().ExibirErroSchema = false;
    try {
        n.Validar();
    } catch (const EDfxNFeException& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), n.ErroValidacao);
    }
    NotaFiscal& vazia = m_nfe.NotasFiscais().Add();
    // Well-formed but without an NFe element, so there is nothing to give to the schema and the
    // error says so.
    vazia.SetXMLOriginal(QStringLiteral("<outra/>"));
    EXPECT_THROW(vazia.Validar(), EDfxNFeException);
    EXPECT_TRUE(vazia.ErroValidacaoCompleto.endsWith(QStringLiteral("NFe não encontrada no XML")));
}

TEST_F(Notas, VariosDocumentosNumTexto)
{
    const QString nfe = teste::escritoDoCatalogo(3);
    QString proc = teste::escritoDoCatalogo(4);
    // Wraps the signed document's text in an nfeProc by putting the opening tag in front of its
    // NFe; the protocol and the closing tag are added below.
    proc.replace(QLatin1String("<NFe xmlns"),
        QLatin1String("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns"));
    proc += QStringLiteral("<protNFe versao=\"4.00\"><infProt><cStat>100</cStat><nProt>135240000000001</nProt>"
                           "</infProt></protNFe></nfeProc>");
    TNotasFiscais& lista = m_nfe.NotasFiscais();
    // A bare NFe, then an nfeProc: two documents, the second with its protocol.
    ASSERT_TRUE(lista.LoadFromString(nfe + QStringLiteral("\r\n") + proc));
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista[0].NFe.procNFe.cStat, 0);
    EXPECT_EQ(lista[1].NFe.procNFe.cStat, 100);
    EXPECT_TRUE(lista[1].Confirmada());
    // Two documents with nothing between them are still split, and loading adds to the list
    // without clearing it: 2 + 2 = 4.
    ASSERT_TRUE(lista.LoadFromString(proc + proc));
    EXPECT_EQ(lista.Count(), 4);
    lista.Clear();
    EXPECT_FALSE(lista.LoadFromString(QStringLiteral("<retConsStatServ/>")));

    // From a file without declaration: read as UTF-8, each document named after the file.
    QFile arquivo(m_pasta.filePath(QStringLiteral("notas.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Makes sure the case is the intended one: with a declaration in the text, the reading as
    // UTF-8 by default would not be tried.
    ASSERT_FALSE(nfe.startsWith(QLatin1String("<?xml")));
    arquivo.write(nfe.toUtf8());
    arquivo.close();
    ASSERT_TRUE(lista.LoadFromFile(arquivo.fileName()));
    EXPECT_EQ(lista[0].NomeArq, arquivo.fileName());
    EXPECT_EQ(lista[0].NFe.Emit.xNome, QStringLiteral("EMPRESA DE TESTE LTDA"));
}

TEST_F(Notas, NomesGravacaoERenomeacao)
{
    NotaFiscal& n = carregar(0);
    n.GerarXML();
    EXPECT_EQ(n.CalcularNomeArquivo(), n.NumID() + QStringLiteral("-nfe.xml")); // also for an NFC-e
    const QString outra = m_pasta.filePath(QStringLiteral("outra"));
    // A full path wins over the folder given second, and the missing folder is created on the way.
    ASSERT_TRUE(n.GravarXML(outra + QStringLiteral("/nota.xml"), QStringLiteral("ignorada")));
    EXPECT_TRUE(QFile::exists(outra + QStringLiteral("/nota.xml")));
    // Without a name, the one from the key is used in the given folder, and NomeArq remembers the
    // result.
    ASSERT_TRUE(n.GravarXML({}, m_pasta.path()));
    EXPECT_TRUE(n.NomeArq.endsWith(n.NumID() + QStringLiteral("-nfe.xml")));
    const QString chaveAntiga = n.NumID();
    // The number is part of the key, so writing the text again gives another key. The remembered
    // name has to follow it and keep its folder, or the note would be saved under the old key.
    n.NFe.Ide.nNF += 1;
    n.GerarXML();
    EXPECT_NE(n.NumID(), chaveAntiga);
    EXPECT_TRUE(n.NomeArq.endsWith(n.NumID() + QStringLiteral("-nfe.xml"))) << n.NomeArq.toStdString();
    EXPECT_TRUE(n.NomeArq.startsWith(m_pasta.path()));

    // A note just added has no key yet, and a name cannot be made without one.
    NotaFiscal& semChave = m_nfe.NotasFiscais().Add();
    try {
        semChave.CalcularNomeArquivo();
        FAIL();
    } catch (const EDfxNFeException& e) {
        EXPECT_EQ(std::string(e.what()), "ID Inválido. Impossível Salvar XML");
    }
}

TEST_F(Notas, ImpressaoEEmail)
{
    NotaFiscal& n = carregar(3);
    // Neither a report nor a mail component is set yet; both calls have to fail with the library's
    // exception and not reach through a null pointer.
    EXPECT_THROW(n.Imprimir(), EDfxNFeException);
    MailGravador mail;
    EXPECT_THROW(n.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"), {}, true), EDfxNFeException);
    m_nfe.MAIL = &mail;
    // PDF asked but no report: only the XML goes.
    n.EnviarEmail(QStringLiteral("cliente@exemplo.com"), QStringLiteral("Sua NF-e"), { QStringLiteral("Segue") }, true);
    ASSERT_TRUE(mail.enviado);
    ASSERT_EQ(mail.documentos.size(), 1);
    EXPECT_EQ(mail.documentos[0].first, n.NumID() + QStringLiteral("-nfe.xml"));
    EXPECT_TRUE(mail.arquivos.isEmpty());

    DANFeGravador danfe;
    m_nfe.SetDANFE(&danfe);
    // SetDANFE also gives the report its way back to the component, which the last lines expect to
    // be undone.
    EXPECT_EQ(danfe.DfxNFe, &m_nfe);
    n.Imprimir();
    m_nfe.NotasFiscais().Imprimir();
    n.EnviarEmail(QStringLiteral("cliente@exemplo.com"), QStringLiteral("Sua NF-e"), {}, true);
    // One request for the note, one for the list and one for the attachment, in the order of the
    // calls above.
    EXPECT_EQ(danfe.pedidos,
        QStringList({ QStringLiteral("DANFE um"), QStringLiteral("DANFE todos"), QStringLiteral("PDF") }));
    EXPECT_EQ(mail.arquivos, QStringList { danfe.ArquivoPDF() });
    // Both doubles are locals that end before the fixture's component does, so its pointers to
    // them are cleared first.
    m_nfe.SetDANFE(nullptr);
    EXPECT_EQ(danfe.DfxNFe, nullptr);
    m_nfe.MAIL = nullptr;
}

} // namespace
} // namespace pellurix::dfe::nfe
