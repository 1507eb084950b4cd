/*
 * Plays the tax authority for tests: an HTTPS server whose handler, atender, takes a SOAP request,
 * checks its form, schema and signatures, and answers from the notes, receipts, events and voided
 * numbers registered so far. The shared state sits in Impl under one mutex, which atender holds
 * for the whole request. A test calls tabelaServicos to get the addresses for the program, which
 * also sets the state's time offset and QR code address, and roteirizar to force failures or
 * codes. Faults found in requests, rule refusals and answers that break their own layout pile up
 * in erros() for the test to inspect.
 */
#include "SefazTeste.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"
#include "dfe/nfe/distribuicao/RetDistDFeInt.h"
#include "dfe/nfe/servicos/Gzip.h"
#include "platform/Relogio.h"
#include "testsupport/sefaz/CfopSefaz.h"
#include "testsupport/sefaz/TotaisSefaz.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <tuple>
#include <utility>

namespace pellurix::teste {

using dfe::teste::PedidoRecebido;
using dfe::teste::RespostaTeste;

namespace {

const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// The addresses each state publishes for its NFC-e (the QR code's and the consultation's), by environment.
struct EnderecosNFCe {
    const char* uf;
    const char* ambiente;
    const char* qrCode;
    const char* consulta;
};
// A state needs one row per environment even when the addresses are equal, as DF shows, because
// enderecosNFCe matches both fields exactly.
constexpr EnderecosNFCe kEnderecosNFCe[] = {
    { "DF", "H", "http://www.fazenda.df.gov.br/nfce/qrcode", "www.fazenda.df.gov.br/nfce/consulta" },
    { "DF", "P", "http://www.fazenda.df.gov.br/nfce/qrcode", "www.fazenda.df.gov.br/nfce/consulta" },
    { "SP", "H", "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode",
        "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta" },
    { "SP", "P", "https://www.nfce.fazenda.sp.gov.br/qrcode", "https://www.nfce.fazenda.sp.gov.br/consulta" },
};

// The result points into the static table, so nobody frees it. It is null when the pair has no
// row, and tabelaServicos then leaves the QR code lines out.
const EnderecosNFCe* enderecosNFCe(const QString& uf, const QString& ambiente)
{
    for (const EnderecosNFCe& e : kEnderecosNFCe)
        if (uf == QLatin1String(e.uf) && ambiente == QLatin1String(e.ambiente))
            return &e;
    return nullptr;
}
// With the service name appended this is the namespace expected on nfeDadosMsg, the start of the
// SOAPAction and the namespace of the nfeResultMsg sent back.
const QString kWsdl = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/");
const QByteArray kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// Each service with its operation and the schema of its message by the message's root element.
struct Servico {
    const char* nome;
    const char* operacao;
};
// The name is matched against the last segment of the request path and the operation ends the
// SOAPAction: NFeAutorizacao4 expects an action ending in NFeAutorizacao4/nfeAutorizacaoLote, with
// ZIP added for a packed body. A service without a row here is answered with a SOAP fault.
constexpr Servico kServicos[]
    = { { "NFeStatusServico4", "nfeStatusServicoNF" }, { "NFeAutorizacao4", "nfeAutorizacaoLote" },
          { "NFeRetAutorizacao4", "nfeRetAutorizacaoLote" }, { "NFeConsultaProtocolo4", "nfeConsultaNF" },
          { "NFeInutilizacao4", "nfeInutilizacaoNF" }, { "NFeRecepcaoEvento4", "nfeRecepcaoEvento" },
          { "CadConsultaCadastro4", "consultaCadastro" }, { "NFeDistribuicaoDFe", "nfeDistDFeInteresse" } };

// Finds the first `tag` from `desde` on by pattern rather than by parsing, so the text comes back
// raw, with its entities still escaped. An absent tag gives an empty string, and an element that
// holds child elements does not match.
QString valor(const QString& xml, const QString& tag, qsizetype desde = 0)
{
    const QRegularExpression r(
        QStringLiteral("<") + tag + QStringLiteral("(?:\\s[^>]*)?>([^<]*)</") + tag + QLatin1Char('>'));
    return r.match(xml, desde).captured(1);
}

// Every element `nome` of the text with its tags.
QStringList elementos(const QString& xml, const QString& nome)
{
    QStringList lista;
    // The character after the name must be a space or the closing bracket, so looking for NFe does
    // not stop at a longer tag that begins with the same letters.
    const QRegularExpression abre(QStringLiteral("<") + nome + QStringLiteral("[\\s>]"));
    const QString fecha = QStringLiteral("</") + nome + QLatin1Char('>');
    qsizetype pos = 0;
    QRegularExpressionMatch m;
    // The first closing tag after an opening ends the element and the search resumes behind it,
    // which relies on these elements not nesting inside their own kind.
    while ((m = abre.match(xml, pos)).hasMatch()) {
        const qsizetype fim = xml.indexOf(fecha, m.capturedStart());
        // An opening without its closing tag ends the scan; the elements found before it are still
        // returned.
        if (fim < 0)
            break;
        lista << xml.mid(m.capturedStart(), fim + fecha.size() - m.capturedStart());
        pos = fim + fecha.size();
    }
    return lista;
}

// The state's offset from UTC in seconds: Brazil keeps no summer time since 2019; Acre is at -05:00, the western
// states (Amazonas, Rondônia, Roraima, Mato Grosso, Mato Grosso do Sul) at -04:00, the others at -03:00.
int desvioDaUF(const QString& uf)
{
    // Normalising first lets "ac " count as AC. A state not named below, or an empty one, falls
    // through to -03:00, that is -10800 seconds.
    const QString u = uf.trimmed().toUpper();
    if (u == QLatin1String("AC"))
        return -5 * 3600;
    for (const char* oeste : { "AM", "RO", "RR", "MT", "MS" })
        if (u == QLatin1String(oeste))
            return -4 * 3600;
    return -3 * 3600;
}

QString escapar(const QString& texto)
{
    QString r = texto;
    // The ampersand must be replaced first: done later, it would escape the ampersands of the
    // other entities and turn &lt; into &amp;lt;.
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return r.replace(QLatin1Char('>'), QStringLiteral("&gt;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

} // namespace

// What the double remembers between requests. The helper methods here do not lock; atender calls
// them with trava already held, and locking the same std::mutex again in that thread would not
// work.
struct SefazTeste::Impl {
    // Mutable because const readers such as contextless queries on the state must still be able to
    // lock it.
    mutable std::mutex trava;
    QString pastaEsquemas;
    // The script is used up as it plays: atender pops its queues, so each queued code serves a
    // single batch, note, receipt query, consultation or event.
    Roteiro roteiro;
    // Holds three kinds of entry: faults in the form of a request, refusals by the authority's
    // rules, and answers of the double that fail their own schema.
    QStringList erros;
    // One entry per request that reaches atender, written before any check or scripted failure. A
    // call to another authority carries its name in front, as in "AN:NFeRecepcaoEvento4".
    QStringList chamadas;
    // Message bodies as they came, recorded before trimming and unpacking, so a zipped message is
    // still packed here.
    QList<QByteArray> mensagens;
    struct Autorizacao {
        // 0 stands for a key not held, because QMap::value returns a default Autorizacao for an
        // absent key. Stored notes have another code, and a registered cancellation changes it to
        // 101.
        int cStat = 0;
        // The protocol exactly as answered at authorisation; the consultation by key sends it
        // again, after a cancellation too.
        QString protNFe;
        QString evento; // the procEventoNFe of its cancellation
        QString cartas; // the procEventoNFe of its correction letters, listed after it
        NotaNaSefaz nota; // what the event rules ask of it
    };
    // By access key. Only notes answered with 100, 110, 150 or 301 to 303 enter, so a note refused
    // by a rule is not held and its key can be sent again.
    QMap<QString, Autorizacao> notas;
    QMap<QString, QStringList> recibos; // receipt -> protNFe texts
    QSet<QString> cartas; // correction letters registered: "<key>|<sequence>"
    // Voided numbers: "<cnpj>|<model>|<series>|<number>".
    QSet<QString> inutilizados;
    int falhasDadas = 0; // requests the scripted failure has hit
    // Numbers (protocols, receipts) go on from the clock's milliseconds, so a double started again never gives a
    // number an earlier run gave.
    qint64 sequencia = QDateTime::currentMSecsSinceEpoch();
    // The state's offset its answers are stamped with (the services table's state; Brasília's until then).
    std::atomic<int> desvio { desvioDaUF(QStringLiteral("DF")) };
    dfe::TDFeSSL verificador;
    // Parsed schemas by file path, so that each file is parsed once. A file that failed to parse
    // is stored as null: it is not tried again, and validar reports it for each message that needs
    // it.
    QMap<QString, xmlSchemaPtr> esquemas;
    // While this is empty, relogioDoDuplo falls back on the platform's clock.
    std::function<QDateTime()> relogio;
    // Kept from request to request: the CSCs and QR code addresses accumulate, while contextoAgora
    // overwrites the time and the authority.
    ContextoSefaz contexto;

    // The one clock of the double: its rules read it and its answers are stamped by it.
    QDateTime relogioDoDuplo() const { return relogio ? relogio() : plataforma::agora(); }

    // What the rules know at a receipt: the clock read now, and the authority that received it.
    const ContextoSefaz& contextoAgora(const QString& autorizador)
    {
        // The caller gets a reference to the member, so these values hold until the next call.
        // atender calls once per request under the lock, which gives all the rules of that request
        // the same instant.
        contexto.agora = relogioDoDuplo();
        contexto.autorizador = autorizador;
        return contexto;
    }

    // The map holds raw libxml2 pointers that nothing else frees; the null test covers files that
    // did not parse.
    ~Impl()
    {
        for (xmlSchemaPtr e : std::as_const(esquemas))
            if (e)
                xmlSchemaFree(e);
    }

    // The double's clock, in the state's time zone.
    QString agora() const
    {
        // The time is shifted first and the offset then written behind it, so both parts describe
        // the same instant: 12:00:00 UTC with -10800 seconds gives 180 minutes and the text
        // 09:00:00-03:00. Taking the absolute value keeps the sign out of the digits.
        const int segundos = desvio.load();
        const int minutos = std::abs(segundos) / 60;
        const QDateTime utc = relogioDoDuplo().toUTC();
        return utc.addSecs(segundos).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
            + (segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            + QStringLiteral("%1:%2")
                  .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                  .arg(minutos % 60, 2, 10, QLatin1Char('0'));
    }

    // Puts 35 before the advanced counter and pads with zeros on the left: a 13-digit counter
    // gives exactly the 15 digits the callers ask for. A smaller `tamanho` would not shorten the
    // number, since rightJustified does not truncate by default. Numbers may have gaps, as atender
    // draws one for refused notes and events too.
    QString numero(int tamanho)
    {
        return (QStringLiteral("35") + QString::number(++sequencia)).rightJustified(tamanho, QLatin1Char('0'));
    }

    // Empty when valid; the files missing from a series are skipped, but one series must have it.
    QString validar(const QString& xml, const QString& arquivo)
    {
        QString erro;
        bool algum = false;
        // A message has to pass in each series that has the file, so the errors of both are
        // joined, each under the name of its series.
        for (const QString& serie : { QStringLiteral("PL_009_V4"), QStringLiteral("PL_010") }) {
            const QString caminho = QDir(pastaEsquemas).filePath(serie + QLatin1Char('/') + arquivo);
            if (!QFile::exists(caminho))
                continue;
            algum = true;
            // The parse result goes into the map even when it is null, and the parser context can
            // be freed at once because the schema does not depend on it.
            if (!esquemas.contains(caminho)) {
                xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(QFile::encodeName(caminho).constData());
                esquemas.insert(caminho, xmlSchemaParse(p));
                xmlSchemaFreeParserCtxt(p);
            }
            xmlSchemaPtr esquema = esquemas.value(caminho);
            const QByteArray bytes = xml.toUtf8();
            // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it reads
            // the document.
            xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
            if (!esquema || !doc) {
                erro += serie + QStringLiteral(": documento ou esquema ilegível\n");
            } else {
                QString mensagens;
                xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
                // libxml2 calls this for each error it finds and hands back the pointer given
                // last, so `mensagens` must live until the validation ends. The lambda captures
                // nothing because it has to convert to a plain C function pointer.
                xmlSchemaSetValidStructuredErrors(
                    v,
                    [](void* ctx, xmlErrorPtr e) {
                        *static_cast<QString*>(ctx) += QString::fromUtf8(e->message).trimmed() + QLatin1Char(';');
                    },
                    &mensagens);
                // The result is positive for an invalid document and -1 for an internal error;
                // both count as a failure.
                if (xmlSchemaValidateDoc(v, doc) != 0)
                    erro += serie + QLatin1Char('/') + arquivo + QStringLiteral(": ") + mensagens + QLatin1Char('\n');
                xmlSchemaFreeValidCtxt(v);
            }
            // Freed outside the branch above, since the document may have been read although its
            // schema was not.
            if (doc)
                xmlFreeDoc(doc);
        }
        // Without this, a message whose schema is in neither series would come out as valid.
        if (!algum)
            erro = QStringLiteral("esquema ") + arquivo + QStringLiteral(" não encontrado");
        return erro;
    }

    // Returns an empty text for a good signature, otherwise the reason. `elemento` is the signed
    // element and `documento` the one that contains it, such as infNFe within NFe.
    QString verificar(const QString& xml, const QString& elemento, const QString& documento)
    {
        QString erro;
        dfe::VerificacaoAssinatura v;
        v.docElement = documento;
        if (!verificador.ValidarAssinatura(xml.toUtf8(), erro, elemento, v))
            return QStringLiteral("assinatura de ") + elemento + QStringLiteral(" recusada: ") + erro;
        // A signature can match its content and still come from a certificate outside the test CA,
        // so the chain is judged separately.
        if (!v.cadeiaConfiavel)
            return QStringLiteral("certificado da assinatura de ") + elemento + QStringLiteral(" fora da AC de teste");
        return {};
    }
};

SefazTeste::SefazTeste(
    const QString& certificado, const QString& chave, const QString& ca, const QString& pastaEsquemas, int porta)
    : m_impl(std::make_unique<Impl>())
{
    // libxml2 wants its global state initialised in one thread before several use it, so this
    // comes before the server is created.
    xmlInitParser();
    m_impl->pastaEsquemas = pastaEsquemas;
    // One CSC is known from the start; definirCSC registers further ones by their identifier.
    m_impl->contexto.cscs.insert(QString::fromLatin1(kIdCSCTeste).toInt(), QString::fromLatin1(kCSCTeste));
    m_impl->verificador.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    m_impl->verificador.setSSLXmlSignLib(dfe::TSSLXmlSignLib::xsLibXml2);
    m_impl->verificador.ArquivoCAs = ca;
    m_servidor = std::make_unique<dfe::teste::ServidorHttpsTeste>(certificado, chave, ca, true, porta);
    // A real authority keeps its connections between requests.
    m_servidor->manterConexoes(true);
    // The handler is installed last, when the schema folder, the CSC and the signature verifier it
    // depends on are ready. It captures `this`, so the object must stay at its address while the
    // server lives.
    m_servidor->tratar([this](const PedidoRecebido& p) { return atender(p); });
}

SefazTeste::~SefazTeste()
{
    m_servidor->interromperAtrasos();
    // The server goes explicitly here, while m_impl still exists, because its handler works on
    // m_impl.
    m_servidor.reset();
}

// The /ws/ prefix matters: atender takes a path that begins with it as a call to the state's own
// authority and reads the authority's name from the first segment of other paths.
QString SefazTeste::url(const QString& servico) const
{
    return m_servidor->url(QStringLiteral("/ws/") + servico);
}

int SefazTeste::porta() const
{
    return m_servidor->porta();
}

bool SefazTeste::escutando() const
{
    return m_servidor->escutando();
}

// Besides returning the table, this changes the double although it is const, since the state lives
// behind m_impl. For SP and H the sections are [NFe_SP_H], [NFe_AN_H], [NFCe_SP_H], [NFCe_AN_H],
// [NFe_SVC-AN_H] and [NFe_SVC-RS_H]. Calling it for a second state moves the offset of all later
// answers to that state.
QByteArray SefazTeste::tabelaServicos(const QString& uf, const QString& ambiente) const
{
    // The state is served from now on, and the address of its QR code is the one it publishes; a state this double
    // does not know the addresses of gets none (the program then cannot make an NFC-e for it).
    const EnderecosNFCe* enderecos = enderecosNFCe(uf, ambiente);
    if (enderecos) {
        // Requests may be reading the context meanwhile, so the address is added under the lock;
        // the lock ends with this block and does not cover the text building.
        const std::lock_guard trava(m_impl->trava);
        m_impl->contexto.urlsQRCode.insert(uf + QLatin1Char('_') + ambiente, QLatin1String(enderecos->qrCode));
    }
    // The offset is atomic, which is why it can be set outside the lock while a request is being
    // stamped.
    m_impl->desvio = desvioDaUF(uf);
    QByteArray t;
    for (const char* modelo : { "NFe", "NFCe" }) {
        t += QStringLiteral("[%1_%2_%3]\n").arg(QLatin1String(modelo), uf, ambiente).toUtf8();
        t += "NfeStatusServico_4.00=" + url(QStringLiteral("NFeStatusServico4")).toUtf8() + '\n';
        t += "NfeAutorizacao_4.00=" + url(QStringLiteral("NFeAutorizacao4")).toUtf8() + '\n';
        t += "NfeRetAutorizacao_4.00=" + url(QStringLiteral("NFeRetAutorizacao4")).toUtf8() + '\n';
        t += "NfeConsultaProtocolo_4.00=" + url(QStringLiteral("NFeConsultaProtocolo4")).toUtf8() + '\n';
        t += "NfeInutilizacao_4.00=" + url(QStringLiteral("NFeInutilizacao4")).toUtf8() + '\n';
        t += "RecepcaoEvento_4.00=" + url(QStringLiteral("NFeRecepcaoEvento4")).toUtf8() + '\n';
        t += "NfeConsultaCadastro_4.00=" + url(QStringLiteral("CadConsultaCadastro4")).toUtf8() + '\n';
        // Only the NFC-e section carries the QR code and consultation addresses, and only when the
        // table above has a row for the state and environment.
        if (QLatin1String(modelo) == QLatin1String("NFCe") && enderecos) {
            t += QByteArray("URL-QRCode_2.00=") + enderecos->qrCode + '\n';
            t += QByteArray("URL-ConsultaNFCe_2.00=") + enderecos->consulta + '\n';
        }
        t += '\n';
        // The national environment answers on its own path, so a test sees where a call went.
        t += QStringLiteral("[%1_AN_%2]\n").arg(QLatin1String(modelo), ambiente).toUtf8();
        t += "RecepcaoEvento_4.00=" + m_servidor->url(QStringLiteral("/an/ws/NFeRecepcaoEvento4")).toUtf8() + '\n';
        t += "NFeDistribuicaoDFe_1.01=" + m_servidor->url(QStringLiteral("/an/ws/NFeDistribuicaoDFe")).toUtf8()
            + "\n\n";
    }
    // The virtual contingency authorities of the NF-e, each on its own path too.
    for (const char* svc : { "SVC-AN", "SVC-RS" }) {
        // SVC-AN becomes /svc-an/ws/, and atender turns the first segment back into SVC-AN. The
        // SVC prefix is what later makes it reach the rules as the receiving authority.
        const QString raiz = QLatin1Char('/') + QString::fromLatin1(svc).toLower() + QStringLiteral("/ws/");
        t += QStringLiteral("[NFe_%1_%2]\n").arg(QLatin1String(svc), ambiente).toUtf8();
        // The contingency sections list five services; voiding and the registry consultation have
        // no address there.
        for (const auto& [chave, servico] : { std::pair { "NfeStatusServico_4.00", "NFeStatusServico4" },
                 std::pair { "NfeAutorizacao_4.00", "NFeAutorizacao4" },
                 std::pair { "NfeRetAutorizacao_4.00", "NFeRetAutorizacao4" },
                 std::pair { "NfeConsultaProtocolo_4.00", "NFeConsultaProtocolo4" },
                 std::pair { "RecepcaoEvento_4.00", "NFeRecepcaoEvento4" } })
            t += QByteArray(chave) + '=' + m_servidor->url(raiz + QLatin1String(servico)).toUtf8() + '\n';
        t += '\n';
    }
    return t;
}

// Replaces the whole script, so codes still queued in the earlier one are dropped and the failure
// count starts again. Registered notes, voided numbers, calls and errors are kept.
void SefazTeste::roteirizar(const Roteiro& roteiro)
{
    const std::lock_guard trava(m_impl->trava);
    m_impl->roteiro = roteiro;
    m_impl->falhasDadas = 0;
    // Refusal is set on the server because it acts on connections; atender has no case of its own
    // for it.
    m_servidor->recusarConexoes(roteiro.falha == Falha::Recusar);
    m_servidor->interromperAtrasos();
}

// An empty function brings the platform's clock back. atender calls the function with the lock
// held, so it must not call this object's locking methods, such as erros() or situacao(), or it
// would block itself.
void SefazTeste::definirRelogio(std::function<QDateTime()> relogio)
{
    const std::lock_guard trava(m_impl->trava);
    m_impl->relogio = std::move(relogio);
}

void SefazTeste::definirCSC(int identificador, const QString& csc)
{
    const std::lock_guard trava(m_impl->trava);
    m_impl->contexto.cscs.insert(identificador, csc);
}

QStringList SefazTeste::erros() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->erros;
}

QStringList SefazTeste::tomarErros()
{
    const std::lock_guard trava(m_impl->trava);
    // Reading and clearing happen under one lock, so an error recorded by a request in between
    // cannot be lost.
    return std::exchange(m_impl->erros, {});
}

QStringList SefazTeste::chamadas() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->chamadas;
}

QList<QByteArray> SefazTeste::mensagens() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->mensagens;
}

int SefazTeste::situacao(const QString& chave) const
{
    const std::lock_guard trava(m_impl->trava);
    // Gives 0 for a key not held, as value() then returns a default entry, and 101 once the note
    // is cancelled.
    return m_impl->notas.value(chave).cStat;
}

QMap<QString, int> SefazTeste::situacoes() const
{
    const std::lock_guard trava(m_impl->trava);
    // The codes are copied out under the lock, so the caller can walk the result while new
    // requests arrive.
    QMap<QString, int> todas;
    for (auto nota = m_impl->notas.cbegin(); nota != m_impl->notas.cend(); ++nota)
        todas.insert(nota.key(), nota->cStat);
    return todas;
}

namespace {

// Numbers enter as integers, which drops leading zeros: series "001" and "1" both give 1. Voided
// numbers and held keys pass through this same format, which is what makes them comparable as
// text.
QString numeroInutilizado(const QString& cnpj, int modelo, int serie, int numero)
{
    return QStringLiteral("%1|%2|%3|%4").arg(cnpj).arg(modelo).arg(serie).arg(numero);
}

// The issuer, model, series and number an access key carries.
QString numeroDaChave(const QString& chave)
{
    // Offsets count from 0 in the 44-digit key: issuer at 6, model at 20, series at 22, number at
    // 25. The first 6 and last 10 digits are left out, so keys that differ only there name the
    // same number, which is how atender finds a 539.
    return numeroInutilizado(
        chave.mid(6, 14), chave.mid(20, 2).toInt(), chave.mid(22, 3).toInt(), chave.mid(25, 9).toInt());
}

} // namespace

bool SefazTeste::inutilizado(const QString& cnpj, int modelo, int serie, int numero) const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->inutilizados.contains(numeroInutilizado(cnpj, modelo, serie, numero));
}

QSet<QString> SefazTeste::inutilizados() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->inutilizados;
}

namespace {

// Builds the protNFe of one note. The protocol number and digest appear only for codes under which
// the note is held; for a rejection the two arguments are ignored.
QString protocolo(const QString& tpAmb, const QString& chave, int cStat, const QString& nProt, const QString& digVal,
    const QString& motivoRoteirizado, const QString& recebido)
{
    // atender uses the same list of codes to decide whether to keep a note, so the two must change
    // together. Otherwise a note could be held without a protocol number, or get one without being
    // held.
    const bool comProtocolo = cStat == 100 || cStat == 110 || cStat == 150 || (cStat >= 301 && cStat <= 303);
    // A given reason wins over the fixed texts. A code without a text of its own, such as 206,
    // gets the generic last one when no reason is given.
    const QString motivo = !motivoRoteirizado.isEmpty() ? motivoRoteirizado
        : cStat == 100                                  ? QStringLiteral("Autorizado o uso da NF-e")
        : cStat == 110                                  ? QStringLiteral("Uso Denegado")
        : cStat == 150 ? QStringLiteral("Autorizado o uso da NF-e, autorizacao fora de prazo")
        : cStat == 204 ? QStringLiteral("Rejeicao: Duplicidade de NF-e")
                       : QStringLiteral("Rejeicao: situacao roteirizada");
    QString p = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>") + tpAmb
        + QStringLiteral("</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>") + chave
        + QStringLiteral("</chNFe><dhRecbto>") + recebido + QStringLiteral("</dhRecbto>");
    if (comProtocolo)
        p += QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt><digVal>") + digVal
            + QStringLiteral("</digVal>");
    // Reasons come from scripts and rules and may contain markup characters: a text such as
    // "idDest <> 3" would break the XML if it were not escaped.
    return p + QStringLiteral("<cStat>") + QString::number(cStat) + QStringLiteral("</cStat><xMotivo>")
        + motivo.toHtmlEscaped() + QStringLiteral("</xMotivo></infProt></protNFe>");
}

// The message is inserted as it stands, so it must be well-formed and have no XML declaration of
// its own.
QString soap(const QString& servico, const QString& mensagem)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"")
        + QString::fromLatin1(kSoap12) + QStringLiteral("\"><soap:Body><nfeResultMsg xmlns=\"") + kWsdl + servico
        + QStringLiteral("\">") + mensagem + QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>");
}

// Null marks a root element the double does not serve; atender turns that into a SOAP fault.
const char* esquemaDe(const QString& raiz, const QString& mensagem)
{
    if (raiz == QLatin1String("consStatServ"))
        return "consStatServ_v4.00.xsd";
    if (raiz == QLatin1String("enviNFe"))
        return "enviNFe_v4.00.xsd";
    if (raiz == QLatin1String("consReciNFe"))
        return "consReciNFe_v4.00.xsd";
    if (raiz == QLatin1String("consSitNFe"))
        return "consSitNFe_v4.00.xsd";
    if (raiz == QLatin1String("inutNFe"))
        return "inutNFe_v4.00.xsd";
    if (raiz == QLatin1String("ConsCad"))
        return "consCad_v2.00.xsd";
    if (raiz == QLatin1String("distDFeInt"))
        return "distDFeInt_v1.01.xsd";
    if (raiz == QLatin1String("envEvento")) {
        // Events share one root element, so the type chooses the schema. valor finds the first
        // tpEvento, which means that a batch is validated by the type of its first event.
        const QString tipo = valor(mensagem, QStringLiteral("tpEvento"));
        if (tipo == QLatin1String("110111"))
            return "envEventoCancNFe_v1.00.xsd";
        if (tipo == QLatin1String("110110"))
            return "envCCe_v1.00.xsd";
        // The manifestation types share this prefix, 210200 and 210210 for instance, and one
        // schema.
        if (tipo.startsWith(QLatin1String("2102")))
            return "envConfRecebto_v1.00.xsd";
        return "envEvento_v1.00.xsd";
    }
    return nullptr;
}

} // namespace

// The lock is held from here to the return, so requests are served one at a time and each sees the
// complete effect of the one before. The call is recorded first, then a scripted failure may end
// the request, then its form is checked. A request refused for its form registers nothing and uses
// up none of the queued codes.
RespostaTeste SefazTeste::atender(const PedidoRecebido& pedido)
{
    Impl& d = *m_impl;
    const std::lock_guard trava(d.trava);
    const qsizetype fimCabecalho = pedido.bruto.indexOf("\r\n\r\n");
    // The headers are lowered for the comparisons below, as header names ignore case; the body
    // keeps its bytes.
    const QByteArray cabecalhos = pedido.bruto.left(fimCabecalho).toLower();
    const QByteArray corpo = pedido.bruto.mid(fimCabecalho + 4);
    const QByteArray linha = cabecalhos.left(cabecalhos.indexOf("\r\n"));
    // The path comes from the original bytes, not from the lowered copy, because service names are
    // compared with their case.
    const QString caminho = QString::fromLatin1(pedido.bruto.left(pedido.bruto.indexOf("\r\n")).split(' ').value(1));
    // For /svc-an/ws/NFeAutorizacao4 the service is NFeAutorizacao4 and the authority SVC-AN; for
    // /ws/NFeAutorizacao4 the authority is empty.
    const QString servico = caminho.section(QLatin1Char('/'), -1);
    // Which authority was asked: the state's own (/ws/), the national environment or a virtual contingency one.
    const QString autorizador
        = caminho.startsWith(QLatin1String("/ws/")) ? QString() : caminho.section(QLatin1Char('/'), 1, 1).toUpper();
    d.chamadas << (autorizador.isEmpty() ? QString() : autorizador + QLatin1Char(':')) + servico;
    RespostaTeste resposta;
    // A failure scripted for a number of requests is over once they were hit.
    const bool falhar = d.roteiro.vezesFalha == 0 || d.falhasDadas < d.roteiro.vezesFalha;
    // With vezesFalha 2, two requests fail, with the count at 0 and at 1, and the third is
    // answered normally. With vezesFalha 0 the failure lasts until the script is replaced.
    if (falhar && d.roteiro.falha != Falha::Nenhuma)
        ++d.falhasDadas;
    const Falha falha = falhar ? d.roteiro.falha : Falha::Nenhuma;
    switch (falha) {
    // Returns before the message is read, so a note sent in a hung request is not registered. That
    // is the difference from ProcessarSemResponder, which withholds the answer after the work is
    // done.
    case Falha::Travar:
        resposta.atrasoMs = d.roteiro.atrasoTravarMs;
        resposta.semResposta = true;
        return resposta;
    case Falha::Erro500:
        resposta.status = 500;
        resposta.corpo = "Erro interno do servidor de teste";
        return resposta;
    case Falha::Vazio:
        resposta.corpo.clear();
        return resposta;
    case Falha::FalhaSoap:
        resposta.status = 500;
        resposta.corpo = "<soap:Envelope xmlns:soap=\"" + kSoap12
            + "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
              "<soap:Text xml:lang=\"pt\">Server did not recognize the value of HTTP Header SOAPAction</soap:Text>"
              "</soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
        return resposta;
    // ProcessarSemResponder continues from here as a normal request; it is looked at again just
    // before the return.
    default:
        break;
    }

    // Faults are gathered instead of stopping at the first, so a single run shows the test all
    // that is wrong with a request.
    QStringList problemas;
    const Servico* s = nullptr;
    for (const Servico& candidato : kServicos)
        if (servico == QLatin1String(candidato.nome))
            s = &candidato;
    if (!s)
        problemas << QStringLiteral("serviço desconhecido: ") + servico;
    // The request line comes from the lowered headers, hence the lower-case method.
    if (!linha.startsWith("post "))
        problemas << QStringLiteral("método diferente de POST");
    if (!cabecalhos.contains("content-type: application/soap+xml; charset=utf-8"))
        problemas << QStringLiteral("Content-Type do SOAP 1.2 ausente");

    // The envelope: SOAP 1.2, no header at 4.00, the body element in the service's namespace.
    QString nomeCorpo;
    // A body that is not well-formed leaves `doc` null and is reported below as a missing
    // envelope.
    xmlDocPtr doc = xmlReadMemory(corpo.constData(), int(corpo.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    const auto nomeNo = [](xmlNode* n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); };
    const auto nsNo
        = [](xmlNode* n) { return n->ns ? QString::fromUtf8(reinterpret_cast<const char*>(n->ns->href)) : QString(); };
    // Skips the whitespace and comments between elements. A null node gives null, so calls can
    // follow one another without a test in between.
    const auto primeiroFilho = [](xmlNode* n) {
        xmlNode* f = n ? n->children : nullptr;
        while (f && f->type != XML_ELEMENT_NODE)
            f = f->next;
        return f;
    };
    xmlNode* raiz = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!raiz || nomeNo(raiz) != QLatin1String("Envelope") || nsNo(raiz) != QString::fromLatin1(kSoap12)) {
        problemas << QStringLiteral("envelope SOAP 1.2 ausente");
    } else {
        // Only the first child element is looked at. A Header there gives two entries, one for the
        // header and one for the Body not found in its place.
        xmlNode* body = primeiroFilho(raiz);
        if (body && nomeNo(body) == QLatin1String("Header"))
            problemas << QStringLiteral("cabeçalho SOAP num envelope da versão 4.00");
        if (!body || nomeNo(body) != QLatin1String("Body")) {
            problemas << QStringLiteral("Body ausente");
        } else if (xmlNode* dados = primeiroFilho(body)) {
            nomeCorpo = nomeNo(dados);
            // The distribution wraps nfeDadosMsg in an element of its operation.
            if (nomeCorpo == QLatin1String("nfeDistDFeInteresse") && nsNo(dados) == kWsdl + servico) {
                // `dados` may become null here. The name is then empty and fails the name test
                // first, so the namespace test, which would read the null node, is not reached.
                dados = primeiroFilho(dados);
                nomeCorpo = dados ? nomeNo(dados) : QString();
            }
            if (nomeCorpo != QLatin1String("nfeDadosMsg") && nomeCorpo != QLatin1String("nfeDadosMsgZip"))
                problemas << QStringLiteral("elemento do corpo inesperado: ") + nomeCorpo;
            else if (nsNo(dados) != kWsdl + servico)
                problemas << QStringLiteral("namespace do corpo inesperado: ") + nsNo(dados);
        } else {
            problemas << QStringLiteral("Body vazio");
        }
    }
    // What is needed was copied into nomeCorpo; no node may be used after this.
    if (doc)
        xmlFreeDoc(doc);
    const bool zip = nomeCorpo == QLatin1String("nfeDadosMsgZip");
    if (s) {
        const QString acao = kWsdl + servico + QLatin1Char('/') + QLatin1String(s->operacao)
            + (zip ? QStringLiteral("ZIP") : QString());
        // Both sides are in lower case, since the headers were lowered as a whole. The quotes are
        // part of the match, so an unquoted action is reported.
        if (!cabecalhos.contains("soapaction: \"" + acao.toLower().toUtf8() + '"'))
            problemas << QStringLiteral("SOAPAction diferente de ") + acao;
    }

    // The message as sent (its signatures are checked on these bytes), unpacked when zipped.
    const QString texto = QString::fromUtf8(corpo);
    QString mensagem;
    if (!nomeCorpo.isEmpty()) {
        // The message is cut from the received text rather than written out again from the tree,
        // which could change what was signed. The cut runs from behind the bracket that ends the
        // opening tag to the last closing tag, and the element is searched for by its name without
        // a prefix.
        const qsizetype a = texto.indexOf(QLatin1Char('>'), texto.indexOf(QLatin1Char('<') + nomeCorpo)) + 1;
        const qsizetype b = texto.lastIndexOf(QStringLiteral("</") + nomeCorpo + QLatin1Char('>'));
        mensagem = texto.mid(a, b - a);
        d.mensagens << mensagem.toUtf8();
        mensagem = mensagem.trimmed();
    }
    // When unpacking throws, `mensagem` keeps the packed text. It has no root element, so an
    // unknown message is reported along with the unreadable one.
    if (zip) {
        try {
            mensagem = QString::fromUtf8(dfe::nfe::DescompactarDocZip(mensagem)).trimmed();
        } catch (const std::exception& e) {
            problemas << QStringLiteral("nfeDadosMsgZip ilegível: ") + QString::fromUtf8(e.what());
        }
    }
    // The declaration has to go, since the pattern below accepts only letters after the opening
    // bracket and would find no root.
    if (mensagem.startsWith(QLatin1String("<?xml")))
        mensagem = mensagem.mid(mensagem.indexOf(QLatin1String("?>")) + 2);
    static const QRegularExpression primeiroElemento(QStringLiteral("^\\s*<([A-Za-z]+)"));
    const QString raizMensagem = primeiroElemento.match(mensagem).captured(1);
    const char* esquema = esquemaDe(raizMensagem, mensagem);
    if (!esquema)
        problemas << QStringLiteral("mensagem desconhecida: ") + raizMensagem;
    // With verification off, the schema and the signatures are skipped, while the envelope, the
    // headers and the root element are still checked. The same switch governs the check of the
    // double's own answers at the end.
    if (m_verificar && esquema) {
        const QString erro = d.validar(mensagem, QLatin1String(esquema));
        if (!erro.isEmpty())
            problemas << erro;
        // A batch as it came: every note or event in it verified by its own signature.
        if (raizMensagem == QLatin1String("enviNFe"))
            problemas << d.verificar(mensagem, QStringLiteral("infNFe"), QStringLiteral("NFe"));
        if (raizMensagem == QLatin1String("envEvento"))
            problemas << d.verificar(mensagem, QStringLiteral("infEvento"), QStringLiteral("evento"));
        if (raizMensagem == QLatin1String("inutNFe"))
            problemas << d.verificar(mensagem, QStringLiteral("infInut"), QStringLiteral("inutNFe"));
        // verificar returns an empty text for a good signature and the operator adds it to the
        // list all the same. Left there, it would make each correctly signed batch look faulty.
        problemas.removeAll(QString());
    }
    // The same text goes to erros() for the test and into a Sender fault for the program under
    // test, escaped because it can quote parts of the request.
    if (!problemas.isEmpty()) {
        d.erros << servico + QStringLiteral(": ") + problemas.join(QStringLiteral("; "));
        resposta.status = 500;
        resposta.corpo = "<soap:Envelope xmlns:soap=\"" + kSoap12
            + "\"><soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code>"
              "<soap:Reason><soap:Text xml:lang=\"pt\">"
            + escapar(problemas.join(QStringLiteral("; "))).toUtf8()
            + "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
        return resposta;
    }

    // A reference, because the queues are popped from the script itself; with a copy each request
    // would get the first code again.
    Roteiro& r = d.roteiro;
    // Only the contingency authorities are named to the rules. The national environment counts
    // here like the state's own, with an empty name.
    const ContextoSefaz& contexto
        = d.contextoAgora(autorizador.startsWith(QLatin1String("SVC")) ? autorizador : QString());
    // A refusal by one of the authority's rules is also a fault of the sender's: the test sees it in erros().
    const auto recusa = [&](const RejeicaoSefaz& regra) {
        d.erros << servico + QStringLiteral(": ") + QString::number(regra.cStat) + QStringLiteral(" ") + regra.xMotivo;
    };
    // The answer repeats the environment of the request unless the script sets another, so a test
    // can have an answer come from a different environment than the one asked.
    const QString tpAmb
        = r.tpAmbResposta > 0 ? QString::number(r.tpAmbResposta) : valor(mensagem, QStringLiteral("tpAmb"));
    const QString cabecalho
        = QStringLiteral("<tpAmb>") + tpAmb + QStringLiteral("</tpAmb><verAplic>SEFAZ-TESTE</verAplic>");
    QString saida;
    // Only the environment and the time vary in this answer: the code is 107 and cUF is 35,
    // whichever state the table was made for.
    if (raizMensagem == QLatin1String("consStatServ")) {
        saida = QStringLiteral("<retConsStatServ versao=\"4.00\" xmlns=\"") + kNs + QStringLiteral("\">") + cabecalho
            + QStringLiteral("<cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>")
            + d.agora() + QStringLiteral("</dhRecbto><tMed>1</tMed></retConsStatServ>");
    } else if (raizMensagem == QLatin1String("enviNFe")) {
        // 0 means the batch is accepted and its notes are examined. Any other code refuses it
        // whole: no note is looked at or registered, and the codes queued for notes stay for a
        // later batch.
        int cStatLote = 0;
        QString motivoLote = r.xMotivoNotas.isEmpty() ? QStringLiteral("Rejeicao: Consumo Indevido") : r.xMotivoNotas;
        // A scripted code takes the place of the batch rules, so a scripted 0 lets the batch
        // through without them.
        if (!r.cStatLotes.empty()) {
            cStatLote = r.cStatLotes.front();
            r.cStatLotes.pop_front();
        } else if (const RejeicaoSefaz regra = Confere_Lote_NFe(mensagem)) {
            cStatLote = regra.cStat;
            motivoLote = regra.xMotivo;
            recusa(regra);
        }
        QStringList protocolos;
        for (const QString& nota : cStatLote ? QStringList() : elementos(mensagem, QStringLiteral("NFe"))) {
            static const QRegularExpression id(QStringLiteral("Id=\"NFe([0-9]{44})\""));
            const QString chave = id.match(nota).captured(1);
            int cStat = 100;
            // Each note takes one queued code, in the order of the batch. It is only a proposal:
            // the tests below replace it for a key already held, a number used by another key or a
            // voided number.
            if (!r.cStatNotas.empty()) {
                cStat = r.cStatNotas.front();
                r.cStatNotas.pop_front();
            }
            // By default the answer carries the digest of the note received; the script can put
            // another in its place to produce an answer that does not match the note.
            const QString digVal
                = r.digValResposta.isEmpty() ? valor(nota, QStringLiteral("DigestValue")) : r.digValResposta;
            // What the event rules will ask of the note once it is held.
            const auto naSefaz = [&](int situacao, const QString& nProt) {
                static const QRegularExpression emissao(QStringLiteral("<dhEmi>([^<]*)</dhEmi>"));
                return NotaNaSefaz { situacao, nProt,
                    QDateTime::fromString(emissao.match(nota).captured(1), Qt::ISODate), contexto.agora };
            };
            // A scripted 204 for a key not held registers the note as authorised first. The test
            // below then finds the key and answers 204, and a later consultation finds the note
            // with 100, as if an earlier sending had succeeded but its answer had been lost.
            if (cStat == 204 && d.notas.value(chave).cStat == 0) {
                const QString nProt = d.numero(15);
                d.notas[chave] = Impl::Autorizacao { 100, protocolo(tpAmb, chave, 100, nProt, digVal, {}, d.agora()),
                    {}, {}, naSefaz(100, nProt) };
            }
            // The authority refuses a key it already holds, a number held by another key, and a number voided.
            QString outraChave;
            // The key also encodes the month, the emission type and a random code, so one note
            // issued again can get a new key for the same number. The search stops at the first
            // such key.
            for (auto n = d.notas.cbegin(); outraChave.isEmpty() && n != d.notas.cend(); ++n)
                if (n.key() != chave && numeroDaChave(n.key()) == numeroDaChave(chave))
                    outraChave = n.key();
            QString motivo = r.xMotivoNotas;
            // These three tests win over a scripted code, so a held key gives 204 even when the
            // script says 100. The rules run only while the code is still 100, so any other
            // scripted code passes them by.
            if (d.notas.value(chave).cStat != 0) {
                cStat = 204;
            } else if (!outraChave.isEmpty()) {
                cStat = 539;
                motivo = QStringLiteral("Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe: ")
                    + outraChave + QLatin1Char(']');
            } else if (d.inutilizados.contains(numeroDaChave(chave))) {
                cStat = 206;
            } else if (cStat == 100) {
                // The note is refused by the first of the authority's rules it breaks.
                if (const RejeicaoSefaz regra = Confere_Regras_NFe(nota, contexto)) {
                    cStat = regra.cStat;
                    motivo = regra.xMotivo;
                    recusa(regra);
                } else {
                    // Authorised, out of time when it arrived late.
                    cStat = Autorizacao_No_Prazo_NFe(nota, contexto);
                }
            }
            const QString nProt = d.numero(15);
            // For 100 no reason is passed, so its fixed text appears even when the script sets
            // one. Other codes, 150 included, take the scripted or the rule's reason if there is
            // one.
            const QString p
                = protocolo(tpAmb, chave, cStat, nProt, digVal, cStat == 100 ? QString() : motivo, d.agora());
            // The same codes as in protocolo: authorised, late and denied notes are held. The rest
            // leave no entry, so the sender can correct the note and send it under the same key.
            if (cStat == 100 || cStat == 110 || cStat == 150 || (cStat >= 301 && cStat <= 303))
                d.notas[chave] = Impl::Autorizacao { cStat, p, {}, {}, naSefaz(cStat, nProt) };
            protocolos << p;
        }
        const bool sincrono = valor(mensagem, QStringLiteral("indSinc")) == QLatin1String("1");
        saida = QStringLiteral("<retEnviNFe versao=\"4.00\" xmlns=\"") + kNs + QStringLiteral("\">") + cabecalho;
        if (cStatLote) {
            saida += QStringLiteral("<cStat>") + QString::number(cStatLote) + QStringLiteral("</cStat><xMotivo>")
                + motivoLote.toHtmlEscaped() + QStringLiteral("</xMotivo><cUF>35</cUF><dhRecbto>") + d.agora()
                + QStringLiteral("</dhRecbto>");
        } else if (sincrono) {
            // A synchronous answer carries one protocol, that of the first note; value(0) is empty
            // when the batch yielded none.
            saida += QStringLiteral("<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>")
                + d.agora() + QStringLiteral("</dhRecbto>") + protocolos.value(0);
        } else {
            // The notes are already decided and registered at this point, so a consultation by key
            // finds them even before the receipt is asked for. The receipt only stores the
            // protocols for consReciNFe to hand out.
            const QString recibo = d.numero(15);
            d.recibos.insert(recibo, protocolos);
            saida += QStringLiteral("<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                                    "<dhRecbto>")
                + d.agora() + QStringLiteral("</dhRecbto><infRec><nRec>") + recibo
                + QStringLiteral("</nRec><tMed>1</tMed></infRec>");
        }
        saida += QStringLiteral("</retEnviNFe>");
    } else if (raizMensagem == QLatin1String("consReciNFe")) {
        const QString recibo = valor(mensagem, QStringLiteral("nRec"));
        int cStat = 104;
        // Scripted codes allow, for example, two answers of 105 before the real one. The receipt
        // is not looked up in that case, and a scripted 104 for an unknown receipt comes without
        // protocols.
        if (!r.cStatRecibos.empty()) {
            cStat = r.cStatRecibos.front();
            r.cStatRecibos.pop_front();
        } else if (!d.recibos.contains(recibo)) {
            cStat = 106;
        }
        saida = QStringLiteral("<retConsReciNFe versao=\"4.00\" xmlns=\"") + kNs + QStringLiteral("\">") + cabecalho
            + QStringLiteral("<nRec>") + recibo + QStringLiteral("</nRec><cStat>") + QString::number(cStat)
            + QStringLiteral("</cStat><xMotivo>")
            + (cStat == 104        ? QStringLiteral("Lote processado")
                    : cStat == 105 ? QStringLiteral("Lote em processamento")
                                   : QStringLiteral("Lote nao localizado"))
            + QStringLiteral("</xMotivo><cUF>35</cUF><dhRecbto>") + d.agora() + QStringLiteral("</dhRecbto>");
        // The receipt stays registered, so asking again gives the same protocols.
        if (cStat == 104)
            saida += d.recibos.value(recibo).join(QString());
        saida += QStringLiteral("</retConsReciNFe>");
    } else if (raizMensagem == QLatin1String("consSitNFe")) {
        const QString chave = valor(mensagem, QStringLiteral("chNFe"));
        // A copy, so that clearing it below empties this answer only and leaves the registered
        // note as it is.
        Impl::Autorizacao a = d.notas.value(chave);
        int cStat = a.cStat == 0 ? 217 : a.cStat;
        QString motivo = cStat == 217 ? QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ")
            : cStat == 101            ? QStringLiteral("Cancelamento de NF-e homologado")
                                      : QStringLiteral("Autorizado o uso da NF-e");
        // A scripted result replaces both code and reason. Unless it is 100 or 101, the protocol
        // and the events are withheld as well, so the answer does not carry an authorisation
        // beside a code that denies it.
        if (!r.consultas.empty()) {
            std::tie(cStat, motivo) = r.consultas.front();
            r.consultas.pop_front();
            if (cStat != 100 && cStat != 101)
                a = {};
        }
        saida = QStringLiteral("<retConsSitNFe versao=\"4.00\" xmlns=\"") + kNs + QStringLiteral("\">") + cabecalho
            + QStringLiteral("<cStat>") + QString::number(cStat) + QStringLiteral("</cStat><xMotivo>") + motivo
            + QStringLiteral("</xMotivo><cUF>35</cUF><dhRecbto>") + d.agora() + QStringLiteral("</dhRecbto><chNFe>")
            + chave + QStringLiteral("</chNFe>") + a.protNFe + a.evento + a.cartas + QStringLiteral("</retConsSitNFe>");
    } else if (raizMensagem == QLatin1String("inutNFe")) {
        int cStat = r.cStatInutilizacao;
        QString motivoRegra;
        // The rules, the search for used numbers and the registration all depend on 102, so a
        // scripted refusal voids nothing.
        if (cStat == 102) {
            if (const RejeicaoSefaz regra = Confere_Inutilizacao_NFe(mensagem, contexto)) {
                cStat = regra.cStat;
                motivoRegra = regra.xMotivo;
                recusa(regra);
            }
        }
        // The issuer, model and series are compared with those held in the access keys; toInt
        // gives 0 for an absent field.
        const QString cnpj = valor(mensagem, QStringLiteral("CNPJ"));
        const int modelo = valor(mensagem, QStringLiteral("mod")).toInt();
        const int serie = valor(mensagem, QStringLiteral("serie")).toInt();
        const int inicio = valor(mensagem, QStringLiteral("nNFIni")).toInt();
        const int fim = valor(mensagem, QStringLiteral("nNFFin")).toInt();
        // A number a note of this issuer already uses is never voided.
        for (auto n = d.notas.cbegin(); cStat == 102 && n != d.notas.cend(); ++n)
            for (int numero = inicio; numero <= fim; ++numero)
                if (numeroDaChave(n.key()) == numeroInutilizado(cnpj, modelo, serie, numero))
                    cStat = 241;
        // The range includes both ends: 10 to 12 voids 10, 11 and 12. It is taken whole or not at
        // all, since one used number has already turned the code into 241.
        if (cStat == 102)
            for (int numero = inicio; numero <= fim; ++numero)
                d.inutilizados.insert(numeroInutilizado(cnpj, modelo, serie, numero));
        saida = QStringLiteral("<retInutNFe versao=\"4.00\" xmlns=\"") + kNs + QStringLiteral("\"><infInut>")
            + cabecalho + QStringLiteral("<cStat>") + QString::number(cStat) + QStringLiteral("</cStat><xMotivo>")
            + (!motivoRegra.isEmpty() ? motivoRegra
                    : cStat == 102    ? QStringLiteral("Inutilizacao de numero homologado")
                    : cStat == 241    ? QStringLiteral("Rejeicao: Um numero da faixa ja foi utilizado")
                                      : QStringLiteral("Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa"))
            + QStringLiteral("</xMotivo><cUF>35</cUF><ano>") + valor(mensagem, QStringLiteral("ano"))
            + QStringLiteral("</ano><CNPJ>") + valor(mensagem, QStringLiteral("CNPJ")) + QStringLiteral("</CNPJ><mod>")
            + valor(mensagem, QStringLiteral("mod")) + QStringLiteral("</mod><serie>")
            + valor(mensagem, QStringLiteral("serie")) + QStringLiteral("</serie><nNFIni>")
            + valor(mensagem, QStringLiteral("nNFIni")) + QStringLiteral("</nNFIni><nNFFin>")
            + valor(mensagem, QStringLiteral("nNFFin")) + QStringLiteral("</nNFFin><dhRecbto>") + d.agora()
            + QStringLiteral("</dhRecbto>")
            + (cStat == 102 ? QStringLiteral("<nProt>") + d.numero(15) + QStringLiteral("</nProt>") : QString())
            + QStringLiteral("</infInut></retInutNFe>");
    } else if (raizMensagem == QLatin1String("envEvento")) {
        QStringList respostas;
        // Events are judged in the order of the batch and each takes effect before the next is
        // read, so a later event sees the note as an earlier one left it.
        for (const QString& evento : elementos(mensagem, QStringLiteral("evento"))) {
            const QString chave = valor(evento, QStringLiteral("chNFe"));
            const QString tipo = valor(evento, QStringLiteral("tpEvento"));
            int cStat = 135;
            if (!r.cStatEventos.empty()) {
                cStat = r.cStatEventos.front();
                r.cStatEventos.pop_front();
            }
            const bool cancelamento = tipo == QLatin1String("110111");
            // This holds the outcome proposed so far and is not updated when a rule refuses the
            // event. The tests below therefore also look at motivoRegra or at the current cStat.
            const bool registrado = cStat == 135 || cStat == 155;
            QString motivoRegra;
            if (registrado) {
                NotaNaSefaz nota = d.notas.value(chave).nota;
                // `nota` was filled at authorisation and keeps the code of that moment, so the
                // current one is copied over it; without this a cancelled note would reach the
                // rules as still authorised.
                nota.cStat = d.notas.value(chave).cStat;
                if (const RejeicaoSefaz regra = Confere_Evento_NFe(evento, nota, contexto)) {
                    cStat = regra.cStat;
                    motivoRegra = regra.xMotivo;
                    recusa(regra);
                }
            }
            // A cancellation is refused for a key not held, by another issuer, or twice.
            if (cancelamento && motivoRegra.isEmpty() && registrado) {
                // The order fixes the code when several reasons apply: unknown key 494, other
                // issuer 574, already cancelled 573. The issuer is read from the key itself,
                // digits 7 to 20.
                const int situacao = d.notas.value(chave).cStat;
                if (situacao == 0)
                    cStat = 494;
                else if (valor(evento, QStringLiteral("CNPJ")) != chave.mid(6, 14))
                    cStat = 574;
                else if (situacao == 101)
                    cStat = 573;
            }
            // A correction letter needs an authorised note: for one held cancelled it is refused.
            const bool carta = tipo == QLatin1String("110110");
            if (carta && registrado && motivoRegra.isEmpty() && d.notas.value(chave).cStat == 101)
                cStat = 580;
            // A correction letter of a sequence registered before is a duplicate event.
            const QString cartaDaNota = chave + QLatin1Char('|') + valor(evento, QStringLiteral("nSeqEvento"));
            // Requiring 135 keeps a refusal given above from being replaced by the duplicate code.
            if (carta && cStat == 135 && d.cartas.contains(cartaDaNota))
                cStat = 573;
            const QString motivoEvento = !motivoRegra.isEmpty() ? motivoRegra
                : cStat == 580 ? QStringLiteral("Rejeicao: O evento exige uma NF-e autorizada")
                : cStat == 135 ? QStringLiteral("Evento registrado e vinculado a NF-e")
                : cStat == 155 ? QStringLiteral("Cancelamento homologado fora de prazo")
                : cStat == 494 ? QStringLiteral("Rejeicao: Chave de Acesso inexistente")
                : cStat == 574 ? QStringLiteral("Rejeicao: O autor do evento diverge do emissor da NF-e")
                               : QStringLiteral("Rejeicao: Duplicidade de Evento");
            // Taken from the final code and not from `registrado`, since the tests above may have
            // refused the event in the meantime.
            const bool comProtocolo = cStat == 135 || cStat == 155;
            const QString nProt = d.numero(15);
            // A scripted Id replaces the one built from the protocol number. It also turns off the
            // schema check of the answer at the end, which it may not pass.
            const QString id = r.idRespostaEvento.isEmpty() ? QStringLiteral("ID") + nProt : r.idRespostaEvento;
            // Inside this loop the name hides the HTTP answer of the same name; here it is the
            // retEvento text of one event.
            QString resposta = QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"") + id
                + QStringLiteral("\">") + cabecalho + QStringLiteral("<cOrgao>")
                + valor(evento, QStringLiteral("cOrgao")) + QStringLiteral("</cOrgao><cStat>") + QString::number(cStat)
                + QStringLiteral("</cStat><xMotivo>") + motivoEvento + QStringLiteral("</xMotivo><chNFe>") + chave
                + QStringLiteral("</chNFe><tpEvento>") + tipo
                + QStringLiteral("</tpEvento><xEvento>Evento</xEvento><nSeqEvento>")
                + valor(evento, QStringLiteral("nSeqEvento")) + QStringLiteral("</nSeqEvento><dhRegEvento>") + d.agora()
                + QStringLiteral("</dhRegEvento>")
                + (comProtocolo ? QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>") : QString())
                + QStringLiteral("</infEvento></retEvento>");
            if (comProtocolo && cancelamento && d.notas.contains(chave)) {
                // From here on the consultation by key answers 101 and a further letter is
                // refused. The note stays in the map, so its number remains taken.
                d.notas[chave].cStat = 101;
                d.notas[chave].evento = QStringLiteral("<procEventoNFe versao=\"1.00\">") + evento + resposta
                    + QStringLiteral("</procEventoNFe>");
            }
            // A registered letter stays with its note: the consultation by key lists it.
            if (comProtocolo && carta && d.notas.contains(chave)) {
                d.cartas.insert(cartaDaNota);
                // Appended, because a note can have several letters, each with its own sequence;
                // cancelling the note does not remove them.
                d.notas[chave].cartas += QStringLiteral("<procEventoNFe versao=\"1.00\">") + evento + resposta
                    + QStringLiteral("</procEventoNFe>");
            }
            respostas << resposta;
        }
        // Reversed only after all events took effect, so just the order of the answers changes.
        // This shows whether the sender pairs them by key or by position.
        if (r.eventosInvertidos)
            std::reverse(respostas.begin(), respostas.end());
        // The batch code is 128 whatever became of the single events; their results stand in each
        // retEvento.
        saida = QStringLiteral("<retEnvEvento versao=\"1.00\" xmlns=\"") + kNs + QStringLiteral("\"><idLote>")
            + valor(mensagem, QStringLiteral("idLote")) + QStringLiteral("</idLote>") + cabecalho
            + QStringLiteral("<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>")
            + respostas.join(QString()) + QStringLiteral("</retEnvEvento>");
    } else if (raizMensagem == QLatin1String("distDFeInt")) {
        // In this branch the name is a flag and hides the lambda declared above. A scripted
        // refusal wins over scripted documents; otherwise the code is 138 with documents and 137
        // without.
        const bool recusa = r.cStatDistribuicao != 0;
        const bool achou = !recusa && !r.documentosDistribuicao.isEmpty();
        // ultNSU and maxNSU are both the number of scripted documents, which tells the client that
        // nothing is left to fetch. The position in the request is not read, so asking again
        // brings the same documents.
        saida = QStringLiteral("<retDistDFeInt versao=\"1.01\" xmlns=\"") + kNs + QStringLiteral("\">") + cabecalho
            + QStringLiteral("<cStat>")
            + (recusa       ? QString::number(r.cStatDistribuicao)
                    : achou ? QStringLiteral("138")
                            : QStringLiteral("137"))
            + QStringLiteral("</cStat><xMotivo>")
            + (recusa       ? r.xMotivoDistribuicao
                    : achou ? QStringLiteral("Documento(s) localizado(s)")
                            : QStringLiteral("Nenhum documento localizado"))
            + QStringLiteral("</xMotivo><dhResp>") + d.agora() + QStringLiteral("</dhResp><ultNSU>")
            + QString::number(r.documentosDistribuicao.size()).rightJustified(15, QLatin1Char('0'))
            + QStringLiteral("</ultNSU><maxNSU>")
            + QString::number(r.documentosDistribuicao.size()).rightJustified(15, QLatin1Char('0'))
            + QStringLiteral("</maxNSU>");
        if (achou) {
            saida += QStringLiteral("<loteDistDFeInt>");
            int nsu = 0;
            // NSUs count from 1 in the order of the script, padded to 15 digits, so the last one
            // equals the ultNSU above. Each document is compressed with gzip and then written in
            // base64.
            for (const auto& [schema, documento] : std::as_const(r.documentosDistribuicao))
                saida += QStringLiteral("<docZip NSU=\"") + QString::number(++nsu).rightJustified(15, QLatin1Char('0'))
                    + QStringLiteral("\" schema=\"") + schema + QStringLiteral("\">")
                    + QString::fromLatin1(dfe::nfe::CompactarGzip(documento).toBase64()) + QStringLiteral("</docZip>");
            saida += QStringLiteral("</loteDistDFeInt>");
        }
        saida += QStringLiteral("</retDistDFeInt>");
    } else {
        // Only ConsCad can arrive here: esquemaDe knows no other root without a branch above, and
        // unknown roots were refused earlier.
        saida = QStringLiteral("<retConsCad versao=\"2.00\" xmlns=\"") + kNs
            + QStringLiteral("\"><infCons><verAplic>SEFAZ-TESTE</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro "
                             "com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>")
            + valor(mensagem, QStringLiteral("CNPJ")) + QStringLiteral("</CNPJ><dhCons>") + d.agora()
            + QStringLiteral("</dhCons><cUF>35</cUF></infCons></retConsCad>");
    }
    // The double's own answers follow the official layouts too (a deliberately broken Id aside).
    static const QMap<QString, QString> kRetornos { { QStringLiteral("consStatServ"),
                                                        QStringLiteral("retConsStatServ_v4.00.xsd") },
        { QStringLiteral("enviNFe"), QStringLiteral("retEnviNFe_v4.00.xsd") },
        { QStringLiteral("consReciNFe"), QStringLiteral("retConsReciNFe_v4.00.xsd") },
        { QStringLiteral("consSitNFe"), QStringLiteral("retConsSitNFe_v4.00.xsd") },
        { QStringLiteral("inutNFe"), QStringLiteral("retInutNFe_v4.00.xsd") },
        { QStringLiteral("envEvento"), QStringLiteral("retEnvEvento_v1.00.xsd") },
        { QStringLiteral("distDFeInt"), QStringLiteral("retDistDFeInt_v1.01.xsd") },
        { QStringLiteral("ConsCad"), QStringLiteral("retConsCad_v2.00.xsd") } };
    // An answer that breaks its layout is recorded in erros() but still sent, so the test learns
    // that the double is at fault while the program gets a reply.
    if (m_verificar && r.idRespostaEvento.isEmpty() && kRetornos.contains(raizMensagem)) {
        const QString erro = d.validar(saida, kRetornos.value(raizMensagem));
        if (!erro.isEmpty())
            d.erros << servico + QStringLiteral(": resposta do duplo fora do leiaute: ") + erro;
    }
    resposta.corpo = soap(servico, saida).toUtf8();
    // Notes, receipts and events are already registered by now, so a test gets a note the
    // authority holds while its sender saw no answer.
    if (falha == Falha::ProcessarSemResponder)
        resposta.semResposta = true;
    return resposta;
}

} // namespace pellurix::teste
