#include "config/ConfigNFE_DFX.h"

#include "../../dfe/nfe/tests/CatalogoNFe.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/ui/DANFCeA4.h"
#include "dfe/printing/ui/DANFCeBobina.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/sefaz/InstalacaoSefazTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The one-call services and an NFC-e sale from authorisation to its printed receipts, through the settings
// object, against the tax-authority double.
namespace pellurix {
namespace {

using dfe::teste::CertificadosTeste;
using dfe::nfe::TDfxNFe;
using pellurix::teste::SefazTeste;

const QString kCnpj = QLatin1String(CertificadosTeste::kCnpj);

// Records what would go to the printer: the texts of each job.
class DestinoGravador : public DestinoImpressao {
public:
    // One entry per call to imprimir, however many reports or pages the call carries, so the size
    // counts print jobs.
    QStringList jobs;
    bool imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao&) override
    {
        QString texto;
        for (const PaginaRelatorio& p : Paginas_Relatorios(relatorios))
            for (const ElementoBanda& e : p.elementos)
                texto += e.texto + QLatin1Char(' ');
        // Collapses the runs of blanks left by empty elements and drops the trailing one.
        jobs << texto.simplified();
        return true;
    }
};

// The roll layout, noting which copy each print was.
QList<bool> g_vias;
class BobinaGravadora : public dfe::printing::TDANFCeBobina {
public:
    void ImprimirDANFE(const dfe::nfe::TNFe* nfe = nullptr) override
    {
        // Noted before the base class prints, so the list holds the value the caller had set for
        // this copy, in printing order.
        g_vias << ViaConsumidor;
        TDANFCeBobina::ImprimirDANFE(nfe);
    }
};

// The model-55 event PDF as a small file, where the DANFE layouts would draw it.
class DANFEEventoTeste : public dfe::printing::TDfxDFeDANFeReport {
public:
    void ImprimirEVENTOPDF(const dfe::nfe::TNFe* = nullptr) override
    {
        // Reads the first event of the component, so an event must have been loaded before this is
        // called.
        const dfe::nfe::TInfEvento& e = DfxNFe->EventoNFe().Evento[0].InfEvento;
        // The name is kept even if the file cannot be opened below, so only a file on disk proves
        // that something was written.
        m_pdf = NomeArquivoPDF(e.Id, QStringLiteral("-procEventoNFe.pdf"));
        QFile f(m_pdf);
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4 CC-e");
    }
    // Empty until an event has been printed.
    QString ArquivoPDF() const override { return m_pdf; }

private:
    QString m_pdf;
};

// Records the message sent and which files were there when it went.
struct MailGravador : dfe::TDfxMail {
    // Not owned: the list belongs to the test and must outlive the mail object.
    QStringList* registro;
    // Called in Send and not at construction, so it describes the disk at the moment the message
    // goes.
    std::function<QString()> estado;
    QString para, assunto;
    QStringList anexos;
    MailGravador(QStringList* r, std::function<QString()> e)
        : registro(r)
        , estado(std::move(e))
    {
    }
    // Only the attachments are dropped; recipient and subject stay until they are set again.
    void Clear() override { anexos.clear(); }
    void AddAddress(const QString& e) override { para = e; }
    void AddCC(const QString&) override { }
    void AddBCC(const QString&) override { }
    void AddReplyTo(const QString&) override { }
    void setSubject(const QString& a) override { assunto = a; }
    void setBody(const QStringList&, const QString&) override { }
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QByteArray&, const QString& nome) override { anexos << nome; }
    void AddAttachmentFile(const QString& arquivo) override { anexos << QFileInfo(arquivo).fileName(); }
    // One line per message, as "recipient | subject | state". Attachments and copies are not part
    // of it.
    void Send() override { *registro << para + QStringLiteral(" | ") + assunto + QStringLiteral(" | ") + estado(); }
};

class ServicosNFeDFX : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the setup would go on with no database.
        if (HasFatalFailure())
            return;
        // Skipping returns from here with sefaz still null, and TearDown runs all the same; that
        // is why it tests the pointer.
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        QString erro;
        sefaz = pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
        ASSERT_TRUE(sefaz) << erro.toStdString();
        // The program's schemas folder and its certificate store.
        ASSERT_EQ(pellurix::teste::instalarEsquemasECertificado().toStdString(), "");
        gravar(QStringLiteral("Nota_Fiscal_Eletronica_Senha_Certificado"), QLatin1String(CertificadosTeste::kSenha));
        gravar(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0001-81"));
        gravar(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"));
        gravar(QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), QStringLiteral("1"));
        gravar(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QStringLiteral("Normal on-line"));
        gravar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM"), QStringLiteral("BOBINA_80_MM"));
        const QString csc = Arquivo_CSC_Filial(QStringLiteral("1"));
        Grava_Config_Ini(csc, QStringLiteral("DANFCE"), QStringLiteral("IdTokenNFCe"), QStringLiteral("000001"));
        // The printing test searches the files left behind for this same value in clear, so the
        // two literals must change together.
        Grava_Config_Ini(
            csc, QStringLiteral("DANFCE"), QStringLiteral("TokenNFCe"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        // Only the NFC-e roll layout records copies in g_vias. A4 NFC-e uses the real layout, and
        // any other layout, such as those of model 55, gets the small event PDF.
        definirFabricaDANFE([](LayoutDANFE layout) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            if (layout == LayoutDANFE::BobinaNFCe)
                return std::make_unique<BobinaGravadora>();
            if (layout == LayoutDANFE::A4NFCe)
                return std::make_unique<dfe::printing::TDANFCeA4>();
            return std::make_unique<DANFEEventoTeste>();
        });
        // The list is at file scope, so copies noted by an earlier test would otherwise be counted
        // in this one.
        g_vias.clear();
        auto gravador = std::make_unique<DestinoGravador>();
        // Kept as a plain pointer because ownership moves to the printing module on the next line;
        // it is usable only while that destination stays installed.
        destino = gravador.get();
        definirDestinoImpressao(std::move(gravador));
    }
    void TearDown() override
    {
        if (sefaz) {
            // Whatever the double recorded as an error fails the test here, even if the test's own
            // expectations passed.
            EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
        }
        // The hooks are put back before the base teardown, so the next test does not inherit a
        // factory whose lambda captured locals of this one.
        definirDestinoImpressao(nullptr);
        definirFabricaDANFE({});
        definirFabricaMailNFe({});
        definirAmbienteWebServicesNFe({});
        BancoTeste::TearDown();
    }
    static void gravar(const QString& chave, const QString& valor)
    {
        // Always writes to branch 1. A failed ASSERT leaves only this function, so the caller goes
        // on, but the test is already marked as failed.
        ASSERT_TRUE(ConfigGrava_Filial(chave, valor, QString(), QStringLiteral("1")));
    }
    std::unique_ptr<TDfxNFe> componente(const QString& modelo)
    {
        // The order matters: initialise the component, choose its SSL library, then apply the
        // settings for the model. Because the settings are read here, a changed layout takes
        // effect only in a component built afterwards.
        auto nfe = std::make_unique<TDfxNFe>();
        nfe->InicializarNFe();
        TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*nfe);
        TConfigNFE_DFX::ConfiguraComponenteNFe(
            *nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), modelo, kCnpj, true, QString());
        // Replaces the pause between attempts with nothing, so the tests do not wait in real time.
        nfe->Espera().dormir = [](int) {};
        return nfe;
    }
    // A note of the catalogue (0: an NFC-e, 2: an NF-e) authorised through a prepared component; its
    // authorised XML.
    QString autorizarNFCe(int numero, int indice = 0)
    {
        // Index 0 gives model 65 and any other index gives model 55, so a new catalogue entry that
        // is an NFC-e would need this choice extended.
        const auto nfe = componente(indice == 0 ? QStringLiteral("65") : QStringLiteral("55"));
        auto modelo = dfe::nfe::teste::catalogo()[std::size_t(indice)].montar();
        dfe::nfe::NotaFiscal& n = nfe->NotasFiscais().Add();
        n.LerXML(dfe::nfe::teste::escrever(*modelo).xml);
        // Number and emission time are set after LerXML, since reading the XML would put the
        // catalogue's values back.
        n.NFe.Ide.nNF = numero;
        dfe::nfe::teste::emitidaAgora(n.NFe);
        // EXPECT and not ASSERT, because an ASSERT cannot return from a function that gives back a
        // value; after a failure the caller still receives whatever XML the note holds.
        EXPECT_TRUE(nfe->Enviar(numero, false, indice == 0));
        EXPECT_EQ(n.cStat(), 100);
        return n.XMLOriginal;
    }
    QStringList arquivos(const QString& pastaSistema) const
    {
        QStringList lista;
        // Walks the subfolders as well, and only bare file names are returned, so callers need not
        // know which dated or branch folder received a file.
        QDirIterator i(plataforma::caminhoLocal(sessao().sPastaSistema + pastaSistema), QDir::Files,
            QDirIterator::Subdirectories);
        while (i.hasNext())
            lista << QFileInfo(i.next()).fileName();
        return lista;
    }

    // Null when SetUp skipped or failed before the double started.
    std::unique_ptr<SefazTeste> sefaz;
    DestinoGravador* destino = nullptr;
};

TEST_F(ServicosNFeDFX, CertificadoDaEmpresaVencidoPuladoECNPJIncompletoNaoAcha)
{
    const CertificadosTeste& c = CertificadosTeste::instancia();
    // "a" sorts before "empresa": the expired one of the same company is met first and skipped.
    ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("vencido.pfx")),
        QDir(Pasta_Certificados()).filePath(QStringLiteral("a-vencido.pfx"))));
    // The expected serial is read straight from the PFX file, so it does not depend on the search
    // being tested.
    dfe::TDFeSSL ssl;
    ssl.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    ssl.setArquivoPFX(c.arquivo(QStringLiteral("empresa.pfx")));
    ssl.setSenha(QLatin1String(CertificadosTeste::kSenha));
    ssl.CarregarCertificado();
    const QString esperado = ssl.DadosCertificado().NumeroSerie;
    // A junk value shows that the search really writes its output parameter and does not just
    // return the serial.
    QString serie = QStringLiteral("lixo");
    EXPECT_EQ(TConfigNFE_DFX::BuscaNumSerieCertificado(kCnpj, serie), esperado);
    EXPECT_EQ(serie, esperado);
    // Another branch of the same company (same first 8 digits) uses the same certificate.
    executarSql({ "insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'LOJA NOVA', 'S')" });
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("EMPRESA-CGC"), QStringLiteral("11.222.333/0002-62"), QString(), QStringLiteral("2")));
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("Nota_Fiscal_Eletronica_Senha_Certificado"),
        QLatin1String(CertificadosTeste::kSenha), QString(), QStringLiteral("2")));
    EXPECT_EQ(TConfigNFE_DFX::BuscaNumSerieCertificado(QStringLiteral("11.222.333/0002-62"), serie), esperado);
    // Thirteen digits, one short of a CNPJ: nothing is found, and the serial left by the previous
    // search is cleared instead of being kept.
    EXPECT_EQ(TConfigNFE_DFX::BuscaNumSerieCertificado(QStringLiteral("1122233300018"), serie), QString());
    EXPECT_EQ(serie, QString());

    // An alphanumeric CNPJ is compared in its alphanumeric form.
    executarSql({ "insert into FILIAIS (CODIGO, NOME, ATIVA) values (3, 'LOJA ALFA', 'S')" });
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("EMPRESA-CGC"), QStringLiteral("12.ABC.345/01DE-35"), QString(), QStringLiteral("3")));
    ASSERT_TRUE(ConfigGrava_Filial(QStringLiteral("Nota_Fiscal_Eletronica_Senha_Certificado"),
        QLatin1String(CertificadosTeste::kSenha), QString(), QStringLiteral("3")));
    ASSERT_TRUE(QFile::copy(c.arquivo(QStringLiteral("alfanumerico.pfx")),
        QDir(Pasta_Certificados()).filePath(QStringLiteral("b-alfanumerico.pfx"))));
    dfe::TDFeSSL alfa;
    alfa.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    alfa.setArquivoPFX(c.arquivo(QStringLiteral("alfanumerico.pfx")));
    alfa.setSenha(QLatin1String(CertificadosTeste::kSenha));
    alfa.CarregarCertificado();
    // Stored with punctuation and searched without it, so only the punctuation may be dropped.
    // Keeping just the digits would turn 12ABC34501DE35 into 123450135, nine characters that
    // identify no company.
    EXPECT_EQ(TConfigNFE_DFX::BuscaNumSerieCertificado(QStringLiteral("12ABC34501DE35"), serie),
        alfa.DadosCertificado().NumeroSerie);

    // Without a CNPJ the user picks the certificate; the component loads the one picked.
    QStringList oferecidos;
    // The callback answers with a position in the offered list, here 2 for "empresa.pfx". It holds
    // a reference to a local list, so it is removed as soon as the component is configured.
    definirSelecaoCertificado([&oferecidos](const QList<CertificadoInstalado>& lista) {
        for (const CertificadoInstalado& c : lista)
            oferecidos << QFileInfo(c.arquivo).fileName();
        return int(oferecidos.indexOf(QStringLiteral("empresa.pfx")));
    });
    TDfxNFe nfe;
    nfe.InicializarNFe();
    // The CNPJ is empty and the branch is given instead, which is what leads to the selection
    // callback.
    TConfigNFE_DFX::ConfiguraComponenteNFe(
        nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), QStringLiteral("55"), {}, false, QStringLiteral("1"));
    definirSelecaoCertificado({});
    // The list comes in file-name order and includes the expired certificate: the automatic search
    // skips it, but the user is still shown it.
    EXPECT_EQ(oferecidos, (QStringList { QStringLiteral("a-vencido.pfx"), QStringLiteral("b-alfanumerico.pfx"),
                              QStringLiteral("empresa.pfx") }));
    // The component keeps the serial in normalised form, so the expected one is normalised before
    // comparing.
    EXPECT_EQ(nfe.Configuracoes().Certificados().NumeroSerie(), dfe::NumeroSerieNormalizado(esperado));
    EXPECT_TRUE(nfe.Configuracoes().Certificados().ArquivoPFX().endsWith(QStringLiteral("empresa.pfx")));
}

// The double stopped and started again: its protocols go on instead of starting over, and it stamps its answers
// with its own clock in the state's time zone (São Paulo: three hours behind UTC).
TEST_F(ServicosNFeDFX, DubleReiniciadoNaoRepeteProtocoloEDataNoFusoDaUF)
{
    // "<nProt>" is 7 characters long and the protocol that follows has 15 digits.
    const auto protocolo = [](const QString& xml) { return xml.mid(xml.indexOf(QStringLiteral("<nProt>")) + 7, 15); };
    const QString antes = protocolo(autorizarNFCe(41));
    // The first double is destroyed before the second starts; assigning directly would build the
    // new one while the old one was still running.
    sefaz.reset();
    QString erro;
    // The same file name is used again, so the second double starts from the same configuration
    // path as the first.
    sefaz = pellurix::teste::iniciarSefazTeste(pasta(QStringLiteral("servicos.ini")), erro);
    ASSERT_TRUE(sefaz) << erro.toStdString();
    const QString xml = autorizarNFCe(42);
    EXPECT_NE(protocolo(xml), antes);
    // Skips the 10 characters of the tag and takes 25, the length of a stamp such as
    // 2024-05-02T10:16:01-03:00.
    const QString recebido = xml.mid(xml.indexOf(QStringLiteral("<dhRecbto>")) + 10, 25);
    EXPECT_TRUE(recebido.endsWith(QStringLiteral("-03:00"))) << recebido.toStdString();
    const QDateTime quando = QDateTime::fromString(recebido, Qt::ISODate);
    ASSERT_TRUE(quando.isValid()) << recebido.toStdString();
    // The parsed time carries its offset, so this compares instants and not clock readings. A
    // stamp with local time but the wrong zone would be off by at least many minutes, well beyond
    // the 120 seconds allowed in either direction.
    EXPECT_LT(std::abs(quando.secsTo(QDateTime::currentDateTimeUtc())), 120) << recebido.toStdString();
}

TEST_F(ServicosNFeDFX, StatusCancelamentoEInutilizacao)
{
    QString resposta;
    EXPECT_TRUE(TConfigNFE_DFX::StatusServicoDFX(kCnpj, resposta).contains(QStringLiteral("retConsStatServ")));
    QString codigo;
    EXPECT_EQ(TConfigNFE_DFX::TestaStatusServico(kCnpj, codigo), QStringLiteral("1"));

    const QString xml = autorizarNFCe(31);
    // Id="NFe is 7 characters long, and the access key after it has 44.
    const QString chave = xml.mid(xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    const QString protocolo = xml.mid(xml.indexOf(QStringLiteral("<nProt>")) + 7, 15);
    ASSERT_EQ(chave.size(), 44);

    // A rejected cancellation leaves no receipt file; a registered one is renamed after the key.
    SefazTeste::Roteiro recusa;
    // The refusal is tried first, while the note is still authorised; after a registered
    // cancellation the missing receipt file could no longer be checked.
    recusa.cStatEventos = { 573 };
    sefaz->roteirizar(recusa);
    resposta.clear();
    EXPECT_TRUE(TConfigNFE_DFX::CancelarNFeDFX(QStringLiteral("1"), chave, protocolo,
        QStringLiteral("Venda desfeita a pedido do cliente"), 0, kCnpj, QStringLiteral("65"), resposta)
                    .contains(QStringLiteral("<cStat>573</cStat>")));
    EXPECT_FALSE(arquivos(QStringLiteral("NFCe")).contains(chave + QStringLiteral("-caneve.xml")));
    sefaz->roteirizar({});
    EXPECT_TRUE(TConfigNFE_DFX::CancelarNFeDFX(QStringLiteral("2"), chave, protocolo,
        QStringLiteral("Venda desfeita a pedido do cliente"), 0, kCnpj, QStringLiteral("65"), resposta)
                    .contains(QStringLiteral("<cStat>135</cStat>")));
    EXPECT_TRUE(arquivos(QStringLiteral("NFCe")).contains(chave + QStringLiteral("-caneve.xml")))
        << arquivos(QStringLiteral("NFCe")).join(QLatin1Char(' ')).toStdString();
    // The double's own record is asked as well, so a well-formed answer alone is not enough.
    EXPECT_EQ(sefaz->situacao(chave), 101);

    // Voiding: done answers the result; a refusal is "Falha" with the authority's answer kept.
    EXPECT_TRUE(TConfigNFE_DFX::InutilizarNumeracaoDFX(QStringLiteral("26"), QStringLiteral("Numeracao pulada por falha"),
        QStringLiteral("1"), QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("65"), kCnpj, resposta)
                    .contains(QStringLiteral("<cStat>102</cStat>")));
    SefazTeste::Roteiro inutRecusada;
    inutRecusada.cStatInutilizacao = 241;
    sefaz->roteirizar(inutRecusada);
    // Cleared because the successful call left its answer here, and the check for 241 must see
    // only the new one.
    resposta.clear();
    // The return value is the bare word, without the reason; a caller that wants to show why must
    // read resposta.
    EXPECT_EQ(TConfigNFE_DFX::InutilizarNumeracaoDFX(QStringLiteral("26"), QStringLiteral("Numeracao pulada por falha"),
                  QStringLiteral("1"), QStringLiteral("42"), QStringLiteral("43"), QStringLiteral("65"), kCnpj, resposta),
        QStringLiteral("Falha"));
    EXPECT_TRUE(resposta.contains(QStringLiteral("<cStat>241</cStat>"))) << resposta.toStdString();
    // A failure before any answer tells its own text.
    EXPECT_EQ(TConfigNFE_DFX::InutilizarNumeracaoDFX(QStringLiteral("26"), QStringLiteral("Numeracao pulada por falha"),
                  QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("43"), QStringLiteral("65"), kCnpj, resposta),
        QStringLiteral("Falha: 'x' não é um número válido"));
}

// An NFC-e authorised through the double prints its DANFC-e on the roll and on A4, as PDF, and its
// cancellation receipt; every QR code reads the document's own text.
TEST_F(ServicosNFeDFX, NFCeAutorizadaImprimeBobinaA4ECancelamento)
{
    const QString xml = autorizarNFCe(32);
    const QString qr = xml.mid(xml.indexOf(QStringLiteral("<qrCode>")) + 8);
    // The XML wraps the text in CDATA, but the printed code holds only the text, so the wrapper is
    // removed before comparing.
    const QString esperado = qr.left(qr.indexOf(QStringLiteral("</qrCode>"))).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
    ASSERT_FALSE(esperado.isEmpty());
    const QString saida = pasta(QStringLiteral("pdf"));
    const auto imprimirPDF = [&](TDfxNFe& nfe) {
        // The component is reused, so it is emptied first; otherwise index 0 below could be an
        // earlier note.
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromString(xml);
        auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(nfe.DANFE());
        EXPECT_NE(danfe, nullptr);
        if (!danfe)
            return QString();
        // The folder must be set before printing, and the file name is known only afterwards, so
        // it is read back last.
        danfe->setPathPDF(saida);
        nfe.NotasFiscais()[0].ImprimirPDF();
        return danfe->ArquivoPDF();
    };

    auto bobina = componente(QStringLiteral("65"));
    const QString pdfBobina = imprimirPDF(*bobina);
    EXPECT_EQ(dfe::printing::teste::QRCodesPDF(pdfBobina), QStringList { esperado });
    // The page is checked at 74 mm, between 72.5 and 75.5, although the setting is named for 80
    // mm; a page of the full 80 mm would fail.
    EXPECT_NEAR(dfe::printing::teste::TamanhoPaginaMm(pdfBobina).width(), 74, 1.5);

    // Stored before the new component is built. The bobina component made earlier keeps the roll
    // layout and is used again for the cancellation receipt.
    gravar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM"), QStringLiteral("A4"));
    auto a4 = componente(QStringLiteral("65"));
    ASSERT_NE(dynamic_cast<dfe::printing::TDANFCeA4*>(a4->DANFE()), nullptr);
    const QString pdfA4 = imprimirPDF(*a4);
    EXPECT_EQ(dfe::printing::teste::QRCodesPDF(pdfA4), QStringList { esperado });
    EXPECT_NEAR(dfe::printing::teste::TamanhoPaginaMm(pdfA4).width(), 210, 1);

    // Two copies: the consumer's first, then the establishment's, each one job on the workstation printer.
    gravar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM"), QStringLiteral("BOBINA_80_MM"));
    std::unique_ptr<TDfxNFe> impressao = componente(QStringLiteral("65"));
    ASSERT_TRUE(TConfigNFE_DFX::ImprimirDANFeDFX(impressao, xml, QStringLiteral("MP-4200"), 2, false));
    // The call takes the component by reference and leaves the pointer empty, so nothing may use
    // impressao after it.
    EXPECT_EQ(impressao, nullptr);
    EXPECT_EQ(destino->jobs.size(), 2);
    // The PDF printing above added nothing to either list, so both show only these two copies.
    EXPECT_EQ(g_vias, (QList<bool> { true, false }));

    // The cancellation receipt of the same note, after the double registered the cancellation.
    const QString chave = xml.mid(xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    const QString protocolo = xml.mid(xml.indexOf(QStringLiteral("<nProt>")) + 7, 15);
    QString resposta;
    // The returned text is not examined here; the state kept by the double, checked next, decides
    // whether the receipt can be tested.
    TConfigNFE_DFX::CancelarNFeDFX(QStringLiteral("3"), chave, protocolo,
        QStringLiteral("Venda desfeita a pedido do cliente"), 0, kCnpj, QStringLiteral("65"), resposta);
    ASSERT_EQ(sefaz->situacao(chave), 101);
    bobina->NotasFiscais().Clear();
    bobina->NotasFiscais().LoadFromString(xml);
    auto* danfce = dynamic_cast<dfe::printing::TDANFCeBobina*>(bobina->DANFE());
    ASSERT_NE(danfce, nullptr);
    // The note has to be loaded again and passed in, since the receipt repeats the sale's QR code,
    // as checked below.
    danfce->ImprimirEVENTOPDF(&bobina->NotasFiscais()[0].NFe);
    const QString recibo = danfce->ArquivoPDF();
    EXPECT_TRUE(recibo.endsWith(QStringLiteral("-cancelado-nfe.pdf"))) << recibo.toStdString();
    EXPECT_TRUE(dfe::printing::teste::TextoPDF(recibo).contains(QStringLiteral("DOCUMENTO CANCELADO")));
    EXPECT_EQ(dfe::printing::teste::QRCodesPDF(recibo), QStringList { esperado });

    // The CSC is in clear in no file the sale left behind: the CSC file, the logs, the saved documents.
    QDirIterator todos(pasta(), QDir::Files, QDirIterator::Subdirectories);
    while (todos.hasNext()) {
        QFile f(todos.next());
        // A file that cannot be opened fails the test, so none goes by unsearched.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_FALSE(f.readAll().contains("0123456789ABCDEF0123456789ABCDEF")) << f.fileName().toStdString();
    }
}

TEST_F(ServicosNFeDFX, CartaDeCorrecaoRegistradaGuardaXMLEPDFEEnviaAntesDeRenomearOPDF)
{
    const QString xml = autorizarNFCe(51, 2);
    const QString chave = xml.mid(xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    // This local name hides the fixture's pasta() for the rest of the test. The stored path uses
    // backslashes, which caminhoLocal turns into a path of the platform.
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial01"));
    const QString pdfFinal = QDir(pasta).filePath(chave + QStringLiteral("_1-CCE.pdf"));
    QStringList enviados;
    definirFabricaMailNFe([&] {
        // The mail object copies the path but only points to enviados. Since the check runs inside
        // Send, the recorded line tells whether the PDF already had its final name at that moment.
        return std::make_unique<MailGravador>(&enviados, [pdfFinal] {
            return QFileInfo::exists(pdfFinal) ? QStringLiteral("pdf renomeado") : QStringLiteral("pdf ainda original");
        });
    });
    const QString correcao = QStringLiteral("Corrige o endereco do destinatario para Rua B numero 10");
    QString resposta;
    // Another status: nothing kept, printed or sent.
    SefazTeste::Roteiro recusa;
    // The refusal comes before the success, because files and messages from a registered letter
    // would make the checks for their absence fail.
    recusa.cStatEventos = { 573 };
    sefaz->roteirizar(recusa);
    TConfigNFE_DFX::EnviarCartaCorrecao(chave, correcao, {}, {}, {}, QStringLiteral("1"), {}, kCnpj,
        QStringLiteral("cliente@exemplo.com.br"), resposta);
    EXPECT_TRUE(resposta.contains(QStringLiteral("573")));
    EXPECT_FALSE(QFileInfo::exists(pdfFinal));
    EXPECT_TRUE(enviados.isEmpty());

    sefaz->roteirizar({});
    TConfigNFE_DFX::EnviarCartaCorrecao(chave, correcao, {}, {}, {}, QStringLiteral("1"), {}, kCnpj,
        QStringLiteral("cliente@exemplo.com.br"), resposta);
    EXPECT_TRUE(resposta.contains(QStringLiteral("<cStat>135</cStat>"))) << resposta.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath(chave + QStringLiteral("_1-CCE.xml"))));
    EXPECT_TRUE(QFileInfo::exists(pdfFinal));
    // Read with the check before it, this fixes the order: the final PDF exists now, yet the
    // message recorded "pdf ainda original", so it was sent before the rename.
    EXPECT_EQ(enviados,
        QStringList { QStringLiteral("cliente@exemplo.com.br | Carta de correção (CC-e) de sua NF de Chave ") + chave
            + QStringLiteral(" | pdf ainda original") });
}

TEST_F(ServicosNFeDFX, DownloadPelaChaveNotaCompletaOuResumo)
{
    const QString xml = autorizarNFCe(61, 2);
    const QString chave = xml.mid(xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    // As in the previous test, this hides the fixture's pasta(); the full note and the summary are
    // both expected here under the same file name.
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("XmlFornecedor"));
    const QString arquivo = QDir(pasta).filePath(chave + QStringLiteral("-nfe.xml"));

    SefazTeste::Roteiro completo;
    // A distributed document is a pair of schema name and content; the full note is the XML
    // authorised a moment ago.
    completo.documentosDistribuicao = { { QStringLiteral("procNFe_v4.00.xsd"), xml.toUtf8() } };
    sefaz->roteirizar(completo);
    QString resposta;
    EXPECT_TRUE(TConfigNFE_DFX::BaixarXMLPelaChave(kCnpj, QStringLiteral("35"), chave, resposta)
                    .contains(QStringLiteral("<nfeProc")));
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    // Removed so that the file found after the next download can only come from the summary.
    QFile::remove(arquivo);

    const QString resumo = QStringLiteral(
        "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>%1</chNFe><CNPJ>11222333000181"
        "</CNPJ><xNome>EMPRESA</xNome><IE>111111111119</IE><dhEmi>2024-05-02T10:15:30-03:00</dhEmi><tpNF>1</tpNF>"
        "<vNF>420.00</vNF><digVal>dv</digVal><dhRecbto>2024-05-02T10:16:01-03:00</dhRecbto>"
        "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>")
                               .arg(chave);
    SefazTeste::Roteiro soResumo;
    soResumo.documentosDistribuicao = { { QStringLiteral("resNFe_v1.01.xsd"), resumo.toUtf8() } };
    sefaz->roteirizar(soResumo);
    // With only a summary available the return is empty, yet the file is written under the usual
    // "-nfe.xml" name. A caller must therefore go by the returned text, not by the file, to know
    // whether it has the full note.
    EXPECT_EQ(TConfigNFE_DFX::BaixarXMLPelaChave(kCnpj, QStringLiteral("35"), chave, resposta), QString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<resNFe"));

    // Nothing found: the reason, after the note on why.
    sefaz->roteirizar({});
    // The answer is queued first because the service shows its note during the call.
    mensagens().responder(RespOK);
    EXPECT_EQ(TConfigNFE_DFX::BaixarXMLPelaChave(kCnpj, QStringLiteral("35"), chave, resposta),
        QStringLiteral("Nenhum documento localizado"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("INFORMAÇÃO DE DOWNLOAD")));
}

TEST_F(ServicosNFeDFX, ManifestacaoRecusadaEInformada)
{
    const QString xml = autorizarNFCe(71, 2);
    const QString chave = xml.mid(xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44);
    // The same key is first accepted and then refused, so only the double's script makes the
    // difference.
    EXPECT_TRUE(TConfigNFE_DFX::ManifestarConfirmacaoOperacao(kCnpj, chave));
    SefazTeste::Roteiro recusa;
    recusa.cStatEventos = { 596 };
    sefaz->roteirizar(recusa);
    // A refusal arrives as an exception and not as false, so callers must be ready to catch Erro.
    EXPECT_THROW(TConfigNFE_DFX::ManifestarConfirmacaoOperacao(kCnpj, chave), Erro);
}

} // namespace
} // namespace pellurix
