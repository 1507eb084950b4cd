/*
 * Sends real requests from TDfxNFe to a local double of the tax authority and checks the answers,
 * the stored files and the state left in the notes. The WebServicesNFe fixture starts the double,
 * writes its service table to a temporary folder and configures a component for it; a test loads
 * notes from a catalogue, scripts the double's next answers with a Roteiro if it needs to, and
 * calls the component. The double keeps the calls and messages received and a list of faults it
 * found in them. TearDown fails the test if that list is not empty, so a test that provokes such
 * faults has to take them out first. Calls add up over a whole test, so some checks count from a
 * remembered position.
 */
#include "dfe/nfe/servicos/WebServices.h"

#include "CatalogoNFe.h"
#include "MensagensTeste.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

// The web services against the tax-authority double: every request it receives must be a sound SOAP 1.2
// call whose message the official schemas accept and whose signatures verify.
namespace pellurix::dfe::nfe {
namespace {

using dfe::teste::CertificadosTeste;
using pellurix::teste::SefazTeste;

// The component under test, the double it talks to and the folder both depend on share the life of
// one test.
class WebServicesNFe : public ::testing::Test {
protected:
    // When the schemas are absent the skip returns before the double exists. It must be created
    // before configurar runs, which asks it for the service table.
    void SetUp() override
    {
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
        const CertificadosTeste& c = CertificadosTeste::instancia();
        sefaz = std::make_unique<SefazTeste>(c.arquivo(QStringLiteral("servidor.pem")),
            c.arquivo(QStringLiteral("servidor.key")), c.arquivo(QStringLiteral("ca.pem")), dfe::teste::pastaEsquemas());
        configurar(m_nfe, QStringLiteral("empresa.pfx"));
    }
    void TearDown() override
    {
        if (sefaz) {
            // The double notes bad requests on its side, and the component may well see a normal
            // answer, so this is where a wrong envelope, schema or signature surfaces.
            EXPECT_EQ(sefaz->erros().join(QLatin1Char('\n')).toStdString(), "");
        }
    }

    // Prepares any component for the double, so a test can set up a second one with other
    // settings. An empty `certificado` leaves it without a client certificate. The call sets the
    // path of the service table, so a test that wants another table sets it afterwards.
    void configurar(TDfxNFe& nfe, const QString& certificado)
    {
        nfe.InicializarNFe();
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Arquivos().setPathSchemas(
            QDir(dfe::teste::pastaEsquemas()).filePath(QStringLiteral("PL_009_V4")) + QLatin1Char('/'));
        c.Arquivos().setPathSalvar(pasta(QStringLiteral("docs")));
        c.Arquivos().PathNFe = pasta(QStringLiteral("notas"));
        c.Arquivos().PathEvento = pasta(QStringLiteral("eventos"));
        c.Arquivos().PathInu = pasta(QStringLiteral("inu"));
        c.Arquivos().Salvar = true;
        c.Geral().ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
        c.Geral().SetIdCSC(QStringLiteral("1"));
        c.Geral().SetCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        c.WebServices().TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
        // Generous: a batch of hundreds of items is signed, sent and schema-checked by the double, which a
        // loaded 2-core machine may take seconds for; no case here waits for the time-out itself.
        c.WebServices().setTimeOut(30000);
        c.RespTec().IdCSRT = 1;
        c.RespTec().CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
        TDFeSSL& ssl = nfe.SSL();
        ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        ssl.setSSLHttpLib(TSSLHttpLib::httpWinHttp);
        // The double's server certificate is checked against this CA. FalhasDeComunicacao relies
        // on it to have a server with a foreign certificate refused.
        ssl.ArquivoCAs = CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"));
        if (!certificado.isEmpty()) {
            ssl.setArquivoPFX(CertificadosTeste::instancia().arquivo(certificado));
            ssl.setSenha(QLatin1String(CertificadosTeste::kSenha));
        }
        QFile tabela(m_pasta.filePath(QStringLiteral("servicos.ini")));
        tabela.open(QIODevice::WriteOnly);
        tabela.write(sefaz->tabelaServicos());
        tabela.close();
        c.Arquivos().setIniServicos(tabela.fileName());
        // Pauses are recorded instead of slept, so tests that repeat queries run at full speed and
        // can check the waiting times asked for.
        nfe.Espera().dormir = [this](int ms) { esperas << ms; };
    }
    // Creates the folder if needed and returns it with a slash at the end, the form in which the
    // paths are configured.
    QString pasta(const QString& nome)
    {
        QDir(m_pasta.path()).mkpath(nome);
        return m_pasta.filePath(nome) + QLatin1Char('/');
    }
    // Loads a catalogue document; the model of the component follows it.
    NotaFiscal& carregar(int indiceCatalogo, int numero = 0)
    {
        // Tests keep this reference while they load further notes, so the list must not move its
        // items when it grows.
        NotaFiscal& n = m_nfe.NotasFiscais().Add();
        n.LerXML(teste::escritoDoCatalogo(indiceCatalogo));
        // A number of its own keeps copies of one catalogue document apart, as the number is part
        // of the access key; 0 leaves the document's number as it is.
        if (numero > 0)
            n.NFe.Ide.nNF = numero;
        teste::emitidaAgora(n.NFe);
        // The model belongs to the component and not to the batch, so the note loaded last decides
        // it.
        m_nfe.Configuracoes().Geral().SetModeloDF(n.NFe.Ide.mod == 65 ? TdfxModeloDF::moNFCe : TdfxModeloDF::moNFe);
        return n;
    }
    // Every file under the folder, by name.
    QStringList arquivos(const QString& nome = {}) const
    {
        QStringList lista;
        QDirIterator i(nome.isEmpty() ? m_pasta.path() : m_pasta.filePath(nome), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext())
            lista << QFileInfo(i.next()).fileName();
        // The service table is the fixture's own file and not a product of the component, so it is
        // left out.
        lista.removeAll(QStringLiteral("servicos.ini"));
        return lista;
    }
    // Runs something that must fail and returns the message. If nothing is thrown the test is
    // marked as failed but goes on with empty text; an exception of another type is not caught
    // here.
    QString falha(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const EDfxDFeException& e) {
            return e.mensagem();
        }
        ADD_FAILURE() << "não falhou";
        return {};
    }

    // Declared first and so destroyed last: the component and the double are gone before their
    // folder is removed.
    QTemporaryDir m_pasta;
    // Stays null when SetUp skips, which is why TearDown tests it.
    std::unique_ptr<SefazTeste> sefaz;
    TDfxNFe m_nfe;
    // Milliseconds of each pause asked for, in order.
    QList<int> esperas;
};

// Follows one consumer note through its life: authorised, queried, cancelled by an event, then
// queried again with and without taking the cancellation into its XML.
TEST_F(WebServicesNFe, NFCeAutorizadaConsultadaECancelada)
{
    NotaFiscal& n = carregar(0);
    // The first argument is the batch number and the third asks for a synchronous answer, so the
    // protocol comes with the first reply.
    ASSERT_TRUE(m_nfe.Enviar(1, false, true));
    EXPECT_EQ(n.cStat(), 100);
    EXPECT_TRUE(n.Confirmada());
    // One call in all: a synchronous batch has no receipt to query.
    EXPECT_EQ(sefaz->chamadas(), QStringList { QStringLiteral("NFeAutorizacao4") });
    // After authorisation XMLOriginal is the note joined with its protocol, and the signature must
    // still verify inside that wrapper.
    EXPECT_EQ(teste::errosEsquema(n.XMLOriginal, QStringLiteral("procNFe_v4.00.xsd")), "");
    QString erro;
    EXPECT_TRUE(teste::xmlsecVerifica(n.XMLOriginal, QStringLiteral("infNFe"), &erro)) << erro.toStdString();
    EXPECT_TRUE(n.XMLOriginal.contains(QLatin1String("<nfeProc")));
    const QString chave = n.NumID();
    EXPECT_TRUE(arquivos(QStringLiteral("notas")).contains(chave + QStringLiteral("-nfe.xml")))
        << arquivos().join(QLatin1Char(' ')).toStdString();
    const QString protocolo = n.NFe.procNFe.nProt;
    EXPECT_EQ(protocolo.size(), 15);

    // Without a key the loaded notes are queried, so the double must answer with the protocol it
    // gave before.
    ASSERT_TRUE(m_nfe.Consultar());
    EXPECT_EQ(m_nfe.WebServices().Consulta.cStat, 100);
    EXPECT_EQ(m_nfe.WebServices().Consulta.Protocolo, protocolo);

    // The event gets no protocol number here. EnviarEvento has to take it from the loaded note, as
    // the check on nProt further down shows.
    TInfEvento& e = m_nfe.EventoNFe().Evento.New().InfEvento;
    e.chNFe = chave;
    e.tpEvento = TdfxTpEvento::teCancelamento;
    // The event carries the local time of the state, since the test machine may run in another
    // time zone.
    e.dhEvento = HoraNaUF(QDateTime::currentDateTime(), QStringLiteral("SP"));
    e.detEvento.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
    ASSERT_TRUE(m_nfe.EnviarEvento(1));
    const TRetInfEvento& resposta = m_nfe.EventoNFe().Evento[0].RetInfEvento;
    EXPECT_EQ(resposta.cStat, 135);
    EXPECT_EQ(e.detEvento.nProt, protocolo);
    ASSERT_FALSE(resposta.NomeArquivo.isEmpty());
    QFile arquivo(resposta.NomeArquivo);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // What is verified is the file on disk and not the text in memory, so a loss of characters
    // while saving would break the signature.
    const QString proc = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(teste::xmlsecVerifica(proc, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    EXPECT_EQ(teste::errosEsquema(proc, QStringLiteral("procEventoCancNFe_v1.00.xsd")), "");
    // The name is made of event type, key and a two-digit sequence number: 110111, the key, 01.
    EXPECT_EQ(QFileInfo(resposta.NomeArquivo).fileName(),
        QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml"));
    EXPECT_EQ(sefaz->situacao(chave), 101);

    // The note keeps its authorisation text unless asked to carry the cancellation.
    const QString autorizado = n.XMLOriginal;
    ASSERT_TRUE(m_nfe.Consultar());
    // The query reports the cancellation and the note takes its status, while the stored text
    // remains the authorised one.
    EXPECT_EQ(m_nfe.WebServices().Consulta.cStat, 101);
    EXPECT_EQ(n.cStat(), 101);
    EXPECT_EQ(n.XMLOriginal, autorizado);
    m_nfe.Configuracoes().Geral().AtualizarXMLCancelado = true;
    ASSERT_TRUE(m_nfe.Consultar());
    EXPECT_EQ(n.NFe.procNFe.cStat, 101);
    // With the option on, the note's protocol is replaced by that of the cancellation. The new
    // text goes to a file ending in -NFeDFe.xml.
    EXPECT_EQ(n.NFe.procNFe.nProt, m_nfe.WebServices().Consulta.Protocolo);
    EXPECT_NE(n.NFe.procNFe.nProt, protocolo);
    EXPECT_TRUE(arquivos(QStringLiteral("notas")).contains(chave + QStringLiteral("-NFeDFe.xml")));
}

// A batch of two notes answered asynchronously (a batch of one is answered only synchronously).
TEST_F(WebServicesNFe, NFeAssincronaRepeteOReciboEnquantoEmProcessamento)
{
    // The reference is used again after the second note is loaded. Two notes are needed, because a
    // lone one would be answered at once and no receipt would exist.
    NotaFiscal& n = carregar(2);
    carregar(2, 17);
    m_nfe.Configuracoes().WebServices().setTentativas(2);
    m_nfe.Configuracoes().WebServices().setIntervaloTentativas(500);
    SefazTeste::Roteiro r;
    // Scripted statuses for the receipt queries, used up in order. 105 means the batch is still in
    // processing; once both are spent the double answers normally.
    r.cStatRecibos = { 105, 105 };
    sefaz->roteirizar(r);
    ASSERT_TRUE(m_nfe.Enviar(7, false, false));
    EXPECT_EQ(sefaz->chamadas(),
        (QStringList { QStringLiteral("NFeAutorizacao4"), QStringLiteral("NFeRetAutorizacao4"),
            QStringLiteral("NFeRetAutorizacao4"), QStringLiteral("NFeRetAutorizacao4") }));
    // The first two queries answer 105 and are each followed by a pause; the third brings the
    // result. The pauses recorded are 1000 ms, not the 500 configured above.
    EXPECT_EQ(esperas, (QList<int> { 1000, 1000 }));
    EXPECT_EQ(n.cStat(), 100);
    EXPECT_EQ(teste::errosEsquema(n.XMLOriginal, QStringLiteral("procNFe_v4.00.xsd")), "");
    QString erro;
    EXPECT_TRUE(teste::xmlsecVerifica(n.XMLOriginal, QStringLiteral("infNFe"), &erro)) << erro.toStdString();
    // The batch number given to Enviar is the start of the file's name.
    EXPECT_TRUE(arquivos(QStringLiteral("docs")).contains(QStringLiteral("7-env-lot.xml")));

    // Still in processing after the last repetition: three queries at most, and the batch fails.
    m_nfe.NotasFiscais().Clear();
    NotaFiscal& outra = carregar(2, 503);
    carregar(2, 504);
    // More 105 answers than can be asked for, so the limit on repetitions ends the loop and not
    // the script.
    r.cStatRecibos = { 105, 105, 105, 105 };
    sefaz->roteirizar(r);
    esperas.clear();
    const QString texto = falha([&] { m_nfe.Enviar(8, false, false); });
    EXPECT_TRUE(texto.contains(QLatin1String("Lote em processamento"))) << texto.toStdString();
    // The list of calls is not emptied between batches: three queries from the first and three
    // from this one make 6.
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeRetAutorizacao4")), 6);
    EXPECT_EQ(outra.cStat(), 0);

    // One note asked asynchronously goes with the synchronous answer, and no receipt is queried.
    m_nfe.NotasFiscais().Clear();
    NotaFiscal& uma = carregar(2, 505);
    // An empty script drops the 105 answer left over from the batch above.
    sefaz->roteirizar({});
    ASSERT_TRUE(m_nfe.Enviar(9, false, false));
    EXPECT_EQ(uma.cStat(), 100);
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeRetAutorizacao4")), 6);
    // The message itself must say that it is synchronous, although the call asked for the other
    // mode.
    EXPECT_TRUE(sefaz->mensagens().last().contains("<indSinc>1</indSinc>"));
}

// An abort has to end both the pause before a receipt query and a pause already running in another
// thread.
TEST_F(WebServicesNFe, AbortarEncerraAEspera)
{
    // Two notes: a batch that waits for its receipt.
    carregar(2);
    carregar(2, 18);
    // Removes the recorder set by configurar, so that the component's own pause is what gets
    // tested.
    m_nfe.Espera().dormir = nullptr;
    m_nfe.Configuracoes().WebServices().AguardarConsultaRet = 60000;
    // Aborted before the batch is sent. The request must survive until the wait begins, so Enviar
    // may not clear it; otherwise this test would pause for a minute.
    m_nfe.Espera().Abortar();
    EXPECT_EQ(falha([&] { m_nfe.Enviar(9, false, false); }), QStringLiteral("OPERATION ABORTED"));

    // A real pause is cut short by an abort from another thread.
    TEsperaNFe espera;
    QElapsedTimer relogio;
    relogio.start();
    std::thread abortar([&espera] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        espera.Abortar();
    });
    // EXPECT and not ASSERT: an ASSERT would leave the function before join(), and destroying a
    // thread that is still joinable ends the program.
    EXPECT_THROW(espera.Esperar(60000), EDfxNFeException);
    abortar.join();
    // The abort comes after about 100 ms. Five seconds leaves room for a busy machine and is still
    // far from the 60 asked for.
    EXPECT_LT(relogio.elapsed(), 5000);
    // An abort stays in force until it is withdrawn; after Rearmar a wait of 1 ms runs to its end.
    espera.Rearmar();
    EXPECT_NO_THROW(espera.Esperar(1));
}

// Compares three outcomes under the option that stores processed notes: a denial is a final answer
// and is kept, a rejection is not, and an answer with a foreign digest is refused.
TEST_F(WebServicesNFe, DenegadaGravadaRejeicaoNaoGravadaDigestDivergente)
{
    m_nfe.Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
    NotaFiscal& denegada = carregar(2);
    SefazTeste::Roteiro r;
    // 110 denies the note. Enviar still returns true, and the note counts as confirmed and is
    // stored with its protocol.
    r.cStatNotas = { 110 };
    sefaz->roteirizar(r);
    EXPECT_TRUE(m_nfe.Enviar(1, false, true));
    EXPECT_TRUE(denegada.Confirmada());
    EXPECT_TRUE(denegada.XMLOriginal.contains(QLatin1String("<nfeProc")));
    EXPECT_TRUE(arquivos(QStringLiteral("notas")).contains(denegada.NumID() + QStringLiteral("-nfe.xml")));

    m_nfe.NotasFiscais().Clear();
    NotaFiscal& rejeitada = carregar(3, 501);
    // 539 rejects the note. Enviar throws, but the status stays on the note so that the caller can
    // show it.
    r.cStatNotas = { 539 };
    sefaz->roteirizar(r);
    EXPECT_THROW(m_nfe.Enviar(2, false, true), EDfxDFeException);
    EXPECT_EQ(rejeitada.cStat(), 539);
    EXPECT_FALSE(arquivos(QStringLiteral("notas")).contains(rejeitada.NumID() + QStringLiteral("-nfe.xml")));

    m_nfe.NotasFiscais().Clear();
    NotaFiscal& outra = carregar(0, 502);
    // The script object is reused, so the rejection has to be taken out before the next case.
    r.cStatNotas = {};
    // A digest that is not the note's own. The double authorises the note, and the component must
    // notice that the protocol speaks of another content.
    r.digValResposta = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    sefaz->roteirizar(r);
    const QString texto = falha([&] { m_nfe.Enviar(3, false, true); });
    EXPECT_TRUE(texto.contains(QStringLiteral("DigestValue do documento ") + outra.NumID() + QStringLiteral(" não confere.")))
        << texto.toStdString();
}

// These limits are checked inside the component: the double must have received no call by the end.
TEST_F(WebServicesNFe, LotesRecusadosAntesDeQualquerPedido)
{
    // Two consumer notes, one more than a batch of that model may hold.
    carregar(0);
    carregar(1);
    EXPECT_EQ(falha([&] { m_nfe.Enviar(1, false, true); }),
        QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2"));
    m_nfe.NotasFiscais().Clear();
    // A log handler that marks the error handled does not let the batch go.
    m_nfe.OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
    // The list was just cleared, so an empty batch is refused even though the handler marks the
    // error as handled.
    EXPECT_EQ(falha([&] { m_nfe.Enviar(1, false, true); }), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    const QString nota = teste::escritoDoCatalogo(2);
    // 51 copies of one note, one above the limit. Equal keys do not matter here, because the batch
    // is refused for its count.
    for (int i = 0; i < 51; ++i)
        m_nfe.NotasFiscais().Add().LerXML(nota);
    EXPECT_EQ(falha([&] { m_nfe.Enviar(1, false, false); }),
        QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
}

// A packed batch is accepted like a plain one, and a consumer note ignores the request for an
// asynchronous answer.
TEST_F(WebServicesNFe, LoteZipadoENFCeComIndicadorAssincrono)
{
    NotaFiscal& nfe = carregar(2);
    // The fourth argument asks for the message to be sent compressed.
    EXPECT_TRUE(m_nfe.Enviar(4, false, false, true));
    EXPECT_EQ(nfe.cStat(), 100);
    m_nfe.NotasFiscais().Clear();
    NotaFiscal& nfce = carregar(1, 504);
    // The packed batch has already been counted, so the check below looks at the calls from this
    // position on.
    const int antes = int(sefaz->chamadas().size());
    // An NFC-e always goes synchronously: its answer carries the protocol and no receipt is queried.
    EXPECT_TRUE(m_nfe.Enviar(5, false, false));
    EXPECT_EQ(nfce.cStat(), 100);
    EXPECT_EQ(sefaz->chamadas().mid(antes), QStringList { QStringLiteral("NFeAutorizacao4") });
}

// Whatever breaks on the way, Enviar must throw, the note must stay without a status, and no
// protocol may be stored for it.
TEST_F(WebServicesNFe, FalhasDeComunicacao)
{
    // One way of failing, with a piece of the message it must produce. Just a piece is compared
    // because the rest can depend on the system's network errors.
    struct Caso {
        const char* nome;
        SefazTeste::Falha falha;
        const char* trecho;
    };
    const Caso casos[] = { { "recusa", SefazTeste::Falha::Recusar, "Erro" },
        { "tempo esgotado", SefazTeste::Falha::Travar, "Erro" },
        { "500", SefazTeste::Falha::Erro500, "500" },
        { "corpo vazio", SefazTeste::Falha::Vazio, "Erro ao obter resposta do webservice." } };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SefazTeste::Roteiro r;
        r.falha = caso.falha;
        // Applies to the stalled case. 4000 ms is well under the time-out of 30000 ms set by
        // configurar.
        r.atrasoTravarMs = 4000;
        sefaz->roteirizar(r);
        // Without this the second round would carry two consumer notes and be refused by the batch
        // limit before reaching the network.
        m_nfe.NotasFiscais().Clear();
        NotaFiscal& n = carregar(0);
        const QString texto = falha([&] { m_nfe.Enviar(1, false, true); });
        EXPECT_TRUE(texto.contains(QLatin1String(caso.trecho))) << texto.toStdString();
        // 0 means that no answer was taken over.
        EXPECT_EQ(n.cStat(), 0);
        // The signed note may be kept as sent; no authorisation is stored for it.
        QFile nota(QDir(m_pasta.filePath(QStringLiteral("notas"))).filePath(n.NumID() + QStringLiteral("-nfe.xml")));
        if (nota.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(nota.readAll().contains("<protNFe"));
        }
    }
    sefaz->roteirizar({});

    // The note's environment differs from the configuration: nothing is sent.
    m_nfe.NotasFiscais().Clear();
    NotaFiscal& producao = carregar(2);
    // Changed in the loaded note alone; the component stays in the test environment. The count of
    // calls before and after shows that the check comes ahead of sending.
    producao.NFe.Ide.tpAmb = TdfxTipoAmbiente::taProducao;
    const int antes = int(sefaz->chamadas().size());
    EXPECT_TRUE(falha([&] { m_nfe.Enviar(1, false, true); })
            .contains(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente")));
    EXPECT_EQ(sefaz->chamadas().size(), antes);

    // A server certificate of another CA, and a client without certificate.
    TDfxNFe semCertificado;
    // An empty certificate name gives a component that cannot identify itself to the server.
    configurar(semCertificado, {});
    EXPECT_FALSE(falha([&] { semCertificado.WebServices().StatusServico.Executar(); }).isEmpty());
    const CertificadosTeste& c = CertificadosTeste::instancia();
    // This double presents a certificate that does not come from the CA the component was given,
    // while its other settings match the good one.
    SefazTeste falso(c.arquivo(QStringLiteral("servidorfalso.pem")), c.arquivo(QStringLiteral("servidorfalso.key")),
        c.arquivo(QStringLiteral("ca.pem")), dfe::teste::pastaEsquemas());
    QFile tabela(m_pasta.filePath(QStringLiteral("falso.ini")));
    tabela.open(QIODevice::WriteOnly);
    tabela.write(falso.tabelaServicos());
    tabela.close();
    TDfxNFe outro;
    configurar(outro, QStringLiteral("empresa.pfx"));
    // Follows configurar, which has just pointed the component at the table of the good double.
    outro.Configuracoes().Arquivos().setIniServicos(tabela.fileName());
    EXPECT_FALSE(falha([&] { outro.WebServices().StatusServico.Executar(); }).isEmpty());
    // The connection is dropped before any request is handed over, so the other server has nothing
    // in its list.
    EXPECT_TRUE(falso.chamadas().isEmpty());

    // After all these failures the first component and its double still work together; 107 is the
    // status of a service in operation.
    EXPECT_TRUE(m_nfe.WebServices().StatusServico.Executar());
    EXPECT_EQ(m_nfe.WebServices().StatusServico.cStat, 107);
}

// Numbers that were skipped are declared unused: accepted once, refused by the authority once, and
// stopped once by the component itself.
TEST_F(WebServicesNFe, InutilizacaoDeFaixa)
{
    m_nfe.Configuracoes().Geral().SetModeloDF(TdfxModeloDF::moNFCe);
    TWebServices& ws = m_nfe.WebServices();
    // The CNPJ may come with its punctuation. The other arguments are the justification, year 26,
    // model 65, series 1 and the numbers 10 to 12.
    ws.Inutiliza(QStringLiteral("11.222.333/0001-81"), QStringLiteral("Numeracao pulada por falha do sistema"), 26, 65, 1,
        10, 12);
    EXPECT_EQ(ws.Inutilizacao.cStat, 102);
    QFile prova(ws.Inutilizacao.NomeArquivo);
    ASSERT_TRUE(prova.open(QIODevice::ReadOnly)) << ws.Inutilizacao.NomeArquivo.toStdString();
    const QString texto = QString::fromUtf8(prova.readAll());
    EXPECT_TRUE(ws.Inutilizacao.NomeArquivo.endsWith(QLatin1String("-procInutNFe.xml")));
    QString erro;
    EXPECT_TRUE(teste::xmlsecVerifica(texto, QStringLiteral("infInut"), &erro)) << erro.toStdString();
    // The stored file joins request and answer, so both its signature and the schema of the joined
    // document are checked.
    EXPECT_EQ(teste::errosEsquema(texto, QStringLiteral("procInutNFe_v4.00.xsd")), "");

    SefazTeste::Roteiro r;
    r.cStatInutilizacao = 563;
    sefaz->roteirizar(r);
    // A refusal throws, but the status and the file name are still set for the caller to read.
    EXPECT_THROW(ws.Inutiliza(QStringLiteral("11222333000181"), QStringLiteral("Numeracao pulada por falha do sistema"),
                     26, 65, 1, 10, 12),
        EDfxDFeException);
    EXPECT_EQ(ws.Inutilizacao.cStat, 563);
    EXPECT_TRUE(QFile::exists(ws.Inutilizacao.NomeArquivo));
    // The last check digit is 0 where 1 is right, so the number is refused with a message that
    // quotes it.
    EXPECT_EQ(falha([&] { ws.Inutiliza(QStringLiteral("11222333000180"), QStringLiteral("Numeracao pulada por falha"), 26, 65, 1, 1, 1); }),
        QStringLiteral("CNPJ: 11222333000180, inválido."));
}

// Answers must be matched to events by what they say, not by the order in which they arrive.
TEST_F(WebServicesNFe, EventosDeUmaChaveRespondidosForaDeOrdem)
{
    NotaFiscal& n = carregar(2);
    ASSERT_TRUE(m_nfe.Enviar(1, false, true));
    SefazTeste::Roteiro r;
    r.eventosInvertidos = true;
    // The Id in the answer contains folder steps. File names are built from event type, key and
    // sequence number, so the file must still end up under the test's folder.
    r.idRespostaEvento = QStringLiteral("ID../../../fora");
    // One event is registered with 135 and the other refused with 573.
    r.cStatEventos = { 135, 573 };
    sefaz->roteirizar(r);
    // Two corrections for one key differ in nothing but sequence number and text, so the sequence
    // number is what tells their answers apart.
    for (int seq = 1; seq <= 2; ++seq) {
        TInfEvento& e = m_nfe.EventoNFe().Evento.New().InfEvento;
        e.chNFe = n.NumID();
        e.CNPJ = n.NFe.Emit.CNPJCPF;
        e.tpEvento = TdfxTpEvento::teCCe;
        e.nSeqEvento = seq;
        e.dhEvento = HoraNaUF(QDateTime::currentDateTime(), QStringLiteral("SP"));
        e.detEvento.xCorrecao = QStringLiteral("Correcao numero %1 do endereco de entrega").arg(seq);
        e.detEvento.setXCondUso({});
    }
    ASSERT_TRUE(m_nfe.EnviarEvento(2));
    // Each answer went to its own event: the first was registered, the second refused.
    const TInfEventoCollectionItem& primeiro = m_nfe.EventoNFe().Evento[0];
    const TInfEventoCollectionItem& segundo = m_nfe.EventoNFe().Evento[1];
    EXPECT_EQ(primeiro.RetInfEvento.cStat, 135);
    EXPECT_EQ(segundo.RetInfEvento.cStat, 573);
    // A refused event gets no file, which is also why the events folder holds exactly one at the
    // end.
    EXPECT_TRUE(segundo.RetInfEvento.NomeArquivo.isEmpty());
    EXPECT_EQ(QFileInfo(primeiro.RetInfEvento.NomeArquivo).fileName(),
        QStringLiteral("110110") + n.NumID() + QStringLiteral("01-procEventoNFe.xml"));
    EXPECT_TRUE(primeiro.RetInfEvento.NomeArquivo.startsWith(m_pasta.path()));
    // The stored XML must belong to sequence 1, proof that the request was joined with its own
    // answer.
    EXPECT_TRUE(primeiro.RetInfEvento.XML.contains(QLatin1String("<nSeqEvento>1</nSeqEvento>")));
    EXPECT_EQ(arquivos(QStringLiteral("eventos")).size(), 1);
}

// A cancellation needs data from its note, so an event for a key that is not loaded is refused
// before any call.
TEST_F(WebServicesNFe, EventoDeChaveNaoCarregadaRecusado)
{
    carregar(2);
    // Marks the error as handled; the exception must come all the same.
    m_nfe.OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
    TInfEvento& e = m_nfe.EventoNFe().Evento.New().InfEvento;
    // Built for number 999, while the loaded note has another one, so the key is well formed but
    // unknown to the list.
    e.chNFe = teste::chaveTeste(55, 1, 999);
    e.tpEvento = TdfxTpEvento::teCancelamento;
    const QString texto = falha([&] { m_nfe.EnviarEvento(1); });
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não existe NFe com a chave ["))) << texto.toStdString();
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
}

} // namespace
} // namespace pellurix::dfe::nfe

namespace pellurix::dfe::nfe {
namespace {

TEST_F(WebServicesNFe, ConsultaDeChaveNFCeUsaASecaoDaNFCe)
{
    NotaFiscal& n = carregar(0);
    ASSERT_TRUE(m_nfe.Enviar(1, false, true));
    const QString chave = n.NumID();
    // The NF-e section has no consultation: a key of model 65 must be looked up in the NFC-e one.
    QByteArray tabela = sefaz->tabelaServicos();
    const qsizetype linha = tabela.indexOf("NfeConsultaProtocolo_4.00=");
    tabela.remove(linha, tabela.indexOf('\n', linha) + 1 - linha);
    QFile arquivo(m_pasta.filePath(QStringLiteral("servicos.ini")));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(tabela);
    arquivo.close();
    TDfxNFe outro;
    configurar(outro, QStringLiteral("empresa.pfx"));
    outro.Configuracoes().Arquivos().setIniServicos(arquivo.fileName());
    outro.Configuracoes().Geral().SetModeloDF(TdfxModeloDF::moNFe);
    // The component has no notes loaded, so the key alone drives this query.
    ASSERT_TRUE(outro.Consultar(chave));
    EXPECT_EQ(outro.WebServices().Consulta.cStat, 100);
    EXPECT_EQ(outro.WebServices().Consulta.Protocolo, n.NFe.procNFe.nProt);
}

// The type of the event decides who receives it: the recipient's acknowledgement goes to the
// national service, the cancellation to the state's.
TEST_F(WebServicesNFe, EventosRoteadosPorTipo)
{
    NotaFiscal& n = carregar(2);
    ASSERT_TRUE(m_nfe.Enviar(1, false, true));
    TInfEvento& ciencia = m_nfe.EventoNFe().Evento.New().InfEvento;
    ciencia.chNFe = n.NumID();
    ciencia.CNPJ = QStringLiteral("11222333000181");
    // 91 is the code of the national environment, used as the receiving body in place of a state
    // code.
    ciencia.cOrgaoInformado = 91;
    ciencia.tpEvento = TdfxTpEvento::teManifDestCiencia;
    ciencia.dhEvento = HoraNaUF(QDateTime::currentDateTime(), QStringLiteral("SP"));
    ASSERT_TRUE(m_nfe.EnviarEvento(3));
    // The double puts "AN:" before calls that arrive at its national addresses.
    EXPECT_EQ(sefaz->chamadas().last(), QStringLiteral("AN:NFeRecepcaoEvento4"));
    EXPECT_EQ(m_nfe.EventoNFe().Evento[0].RetInfEvento.cStat, 135);

    // Without this the second batch would contain the acknowledgement again, and events of two
    // destinations would be mixed.
    m_nfe.EventoNFe().Evento.Clear();
    TInfEvento& cancelamento = m_nfe.EventoNFe().Evento.New().InfEvento;
    cancelamento.chNFe = n.NumID();
    cancelamento.tpEvento = TdfxTpEvento::teCancelamento;
    cancelamento.dhEvento = HoraNaUF(QDateTime::currentDateTime(), QStringLiteral("SP"));
    cancelamento.detEvento.xJust = QStringLiteral("Mercadoria devolvida antes da saida");
    ASSERT_TRUE(m_nfe.EnviarEvento(4));
    EXPECT_EQ(sefaz->chamadas().last(), QStringLiteral("NFeRecepcaoEvento4"));
}

// Queries the distribution service twice with the same arguments: first there is nothing to
// deliver, then there are two summaries.
TEST_F(WebServicesNFe, DistribuicaoNadaEncontradoEDocumentos)
{
    const QString chave = teste::chaveTeste(55, 1, 321);
    m_nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = pasta(QStringLiteral("baixados"));
    ASSERT_TRUE(m_nfe.DistribuicaoDFe(35, QStringLiteral("11222333000181"), QStringLiteral("0"), {}));
    // 137 means that no document was found. It is a valid answer, so the call returns true with an
    // empty list.
    EXPECT_EQ(m_nfe.WebServices().DistribuicaoDFe.retDistDFeInt->cStat, 137);
    EXPECT_TRUE(m_nfe.WebServices().DistribuicaoDFe.ListaArqs.isEmpty());
    EXPECT_EQ(sefaz->chamadas().last(), QStringLiteral("AN:NFeDistribuicaoDFe"));

    SefazTeste::Roteiro r;
    const QByteArray ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    // Pairs of schema name and document. The schema name tells what kind of summary follows: one
    // of a note and one of an event.
    r.documentosDistribuicao = { { QStringLiteral("resNFe_v1.01.xsd"),
                                     "<resNFe versao=\"1.01\" " + ns + "><chNFe>" + chave.toUtf8()
                                         + "</chNFe><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome><IE>111111111111</IE>"
                                           "<dhEmi>2024-05-02T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>10.00</vNF>"
                                           "<digVal>YWJj</digVal><dhRecbto>2024-05-02T10:00:01-03:00</dhRecbto>"
                                           "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>" },
        { QStringLiteral("resEvento_v1.01.xsd"),
            "<resEvento versao=\"1.01\" " + ns + "><cOrgao>35</cOrgao><CNPJ>11222333000181</CNPJ><chNFe>" + chave.toUtf8()
                + "</chNFe><dhEvento>2024-05-03T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
                  "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>2024-05-03T10:00:01-03:00</dhRecbto>"
                  "<nProt>135240000000002</nProt></resEvento>" } };
    sefaz->roteirizar(r);
    ASSERT_TRUE(m_nfe.DistribuicaoDFe(35, QStringLiteral("11222333000181"), QStringLiteral("0"), {}));
    const TDistribuicaoDFe& d = m_nfe.WebServices().DistribuicaoDFe;
    EXPECT_EQ(d.retDistDFeInt->cStat, 138);
    ASSERT_EQ(d.ListaArqs.size(), 2);
    EXPECT_TRUE(d.ListaArqs[0].endsWith(chave + QStringLiteral("-resNFe.xml")));
    // Named like the stored events: type, key and a two-digit sequence number.
    EXPECT_TRUE(d.ListaArqs[1].endsWith(QStringLiteral("110111") + chave + QStringLiteral("01-resEventoNFe.xml")));
    // Event summaries are written only when asked.
    EXPECT_TRUE(QFile::exists(d.ListaArqs[0]));
    // The list gives the name a file would have, so an entry in it does not prove that the file
    // exists.
    EXPECT_FALSE(QFile::exists(d.ListaArqs[1]));
}

} // namespace
} // namespace pellurix::dfe::nfe

namespace pellurix::dfe::nfe {
namespace {

// The two plain queries, neither of which needs a note to be loaded.
TEST_F(WebServicesNFe, StatusECadastro)
{
    TNFeStatusServico& status = m_nfe.WebServices().StatusServico;
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.cStat, 107);
    // The message ends with a line break that belongs to the value, so a caller that compares it
    // must allow for that.
    EXPECT_EQ(status.Msg, QStringLiteral("Servico em Operacao\r\n"));
    EXPECT_TRUE(arquivos(QStringLiteral("docs")).join(QLatin1Char(' ')).contains(QLatin1String("-ped-sta.xml")));

    TNFeConsultaCadastro& cadastro = m_nfe.WebServices().ConsultaCadastro;
    cadastro.UF = QStringLiteral("SP");
    cadastro.CNPJ = QStringLiteral("11222333000181");
    ASSERT_TRUE(cadastro.Executar());
    // 111 is the answer for a registry query that found one taxpayer.
    EXPECT_EQ(cadastro.cStat, 111);
    // The component must be back at rest after its services have run.
    EXPECT_EQ(m_nfe.Status(), TStatusNFe::stIdle);
}

} // namespace
} // namespace pellurix::dfe::nfe

namespace pellurix::dfe::nfe {
namespace {

// The double is only worth its checks: a note changed after signing, or a message outside its schema,
// is refused and reported.
TEST_F(WebServicesNFe, DuploRecusaPedidoAdulteradoOuForaDoLeiaute)
{
    NotaFiscal& n = carregar(0);
    n.Assinar();
    QString nota = n.XMLAssinado();
    // Cuts off whatever precedes the element, such as an XML declaration, which is not allowed
    // inside another document.
    nota = nota.mid(nota.indexOf(QLatin1String("<NFe")));
    // Builds the envelope by hand and sends it through the SSL layer, since the component's own
    // checks would stop such a message. tomarErros empties the double's list as it returns it, so
    // TearDown does not fail the test for faults caused on purpose.
    const auto enviar = [&](const QString& mensagem) {
        const QString servico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4");
        const QByteArray envelope = (QStringLiteral("<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                                                    "<soap12:Body><nfeDadosMsg xmlns=\"")
            + servico + QStringLiteral("\">") + mensagem + QStringLiteral("</nfeDadosMsg></soap12:Body></soap12:Envelope>"))
                                        .toUtf8();
        EXPECT_THROW(m_nfe.SSL().Enviar(envelope, sefaz->url(QStringLiteral("NFeAutorizacao4")),
                         servico + QStringLiteral("/nfeAutorizacaoLote")),
            EDfxDFeException);
        return sefaz->tomarErros().join(QLatin1Char('\n'));
    };
    const QString lote = QStringLiteral("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                        "<idLote>1</idLote><indSinc>1</indSinc>%1</enviNFe>");
    QString adulterada = nota;
    // Puts a digit before the total after signing, so that 10.00 would read 110.00. The message
    // stays well formed, but the signed digest no longer fits.
    adulterada.replace(QStringLiteral("<vNF>"), QStringLiteral("<vNF>1"));
    EXPECT_TRUE(enviar(lote.arg(adulterada)).contains(QLatin1String("assinatura de infNFe recusada")));
    QString semLote = lote.arg(nota);
    // Here the note is intact and the batch lacks a required element, so the schema has to catch
    // it and not the signature.
    semLote.remove(QStringLiteral("<idLote>1</idLote>"));
    EXPECT_TRUE(enviar(semLote).contains(QLatin1String("enviNFe_v4.00.xsd")));
    // 0 means that the double knows no such note: neither attempt was registered.
    EXPECT_TRUE(sefaz->situacao(n.NumID()) == 0);
}

} // namespace
} // namespace pellurix::dfe::nfe

namespace pellurix::dfe::nfe {
namespace {

// Above 500 KB a batch is refused before it goes; packed, the same note goes through.
TEST_F(WebServicesNFe, LoteAcimaDe500KBSoCompactado)
{
    auto documento = teste::documentoBase(55);
    // Many items with long descriptions make one valid note large enough; adding more notes would
    // test the count of the batch instead.
    for (int i = 0; i < 800; ++i)
        teste::novoItem(*documento, QStringLiteral("PRODUTO DE TESTE COM UMA DESCRICAO LONGA PARA OCUPAR ESPACO %1").arg(i));
    // The totals have to follow the last item, or the note would not agree with its own sums.
    teste::fecharTotais(*documento);
    NotaFiscal& n = m_nfe.NotasFiscais().Add();
    n.LerXML(teste::escrever(*documento).xml);
    teste::emitidaAgora(n.NFe);
    m_nfe.Configuracoes().Geral().SetModeloDF(TdfxModeloDF::moNFe);
    const QString texto = falha([&] { m_nfe.Enviar(1, false, true); });
    // Only the start is compared, because the message goes on with the actual size.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")))
        << texto.toStdString();
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
    // The same loaded note is sent again, this time compressed, which shows that the refusal left
    // it usable.
    EXPECT_TRUE(m_nfe.Enviar(2, false, true, true));
    EXPECT_EQ(n.cStat(), 100);
}

} // namespace
} // namespace pellurix::dfe::nfe
