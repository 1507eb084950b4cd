/*
 * Plays the municipality's NFS-e web service over HTTPS for tests, keeping the notes it issues in
 * memory. Each request reaches atender, which takes the next Passo of the script, checks the HTTP
 * headers, the SOAP envelope and the schema, and passes the message to Impl::processar, which
 * picks the operation. The Passo can replace the answer, bend its content or spoil its bytes on
 * the way out. A broken rule is added to erros and answered with a SOAP fault, while a business
 * refusal is a normal answer. Impl holds the state shared by the handler and the test's queries,
 * under one mutex.
 */
#include "testsupport/nfse/PrefeituraTeste.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"
#include "dfe/core/xml/XmlDocument.h"
#include "testsupport/nfse/LeiauteRpsISSNet.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <mutex>
#include <utility>

namespace pellurix::teste {

using dfe::TDfxXmlDocument;
using dfe::TDfxXmlNode;
using dfe::teste::PedidoRecebido;
using dfe::teste::RespostaTeste;

namespace {

// The operation elements, the SOAPAction and the response wrapper use the first namespace, the
// messages and their answers the second, the envelope the third.
const QString kPrefNsServico = QStringLiteral("http://nfse.abrasf.org.br");
const QString kPrefNsNfse = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kPrefNsSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The answer element of each operation the platform offers.
const QMap<QString, QString>& prefRespostas()
{
    static const QMap<QString, QString> respostas = {
        { QStringLiteral("RecepcionarLoteRpsSincrono"), QStringLiteral("EnviarLoteRpsSincronoResposta") },
        { QStringLiteral("ConsultarNfsePorRps"), QStringLiteral("ConsultarNfseRpsResposta") },
        { QStringLiteral("CancelarNfse"), QStringLiteral("CancelarNfseResposta") },
        { QStringLiteral("ConsultarUrlNfse"), QStringLiteral("ConsultarUrlNfseResposta") },
    };
    return respostas;
}

// The root element each operation's message must have. The keys must match those of prefRespostas:
// atender admits an operation by that table, and one absent here would have every message refused
// by processar, since the lookup would give an empty name.
const QMap<QString, QString>& prefMensagens()
{
    static const QMap<QString, QString> mensagens = {
        { QStringLiteral("RecepcionarLoteRpsSincrono"), QStringLiteral("EnviarLoteRpsSincronoEnvio") },
        { QStringLiteral("ConsultarNfsePorRps"), QStringLiteral("ConsultarNfseRpsEnvio") },
        { QStringLiteral("CancelarNfse"), QStringLiteral("CancelarNfseEnvio") },
        { QStringLiteral("ConsultarUrlNfse"), QStringLiteral("ConsultarUrlNfseEnvio") },
    };
    return mensagens;
}

QString prefNamespace(const TDfxXmlNode* no)
{
    // In libxml2 a node outside any namespace has a null ns, so that case comes back as an empty
    // string.
    const xmlNode* motor = no->motor();
    return motor->ns && motor->ns->href ? QString::fromUtf8(reinterpret_cast<const char*>(motor->ns->href)) : QString();
}

const TDfxXmlNode* prefFilho(const TDfxXmlNode* no, const char* nome)
{
    // A null parent gives a null child, which lets lookups be nested over several levels with a
    // single test at the end.
    return no ? no->Children().FindNode(QLatin1String(nome)) : nullptr;
}

QString prefTexto(const TDfxXmlNode* no, const char* nome)
{
    const TDfxXmlNode* filho = prefFilho(no, nome);
    // An absent element and an empty one both give an empty string; callers that must tell them
    // apart use prefFilho.
    return filho ? filho->Content().trimmed() : QString();
}

// The delay is only data in the reply. atender has returned, and released the mutex, before it can
// take effect.
RespostaTeste prefResposta(int status, const QByteArray& corpo, int atrasoMs = 0)
{
    RespostaTeste r;
    r.status = status;
    r.corpo = corpo;
    r.atrasoMs = atrasoMs;
    return r;
}

QString prefAgora()
{
    // Local time, written without a zone offset.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString prefEscapar(const QString& texto)
{
    QString r = texto;
    // The ampersand has to go first. Done after the others, a "<" already turned into "&lt;" would
    // end up as "&amp;lt;".
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return r.replace(QLatin1Char('>'), QStringLiteral("&gt;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// Both texts go in as they are, without escaping, so they must already be fit for XML content.
QString prefMensagem(const QString& codigo, const QString& mensagem)
{
    return QStringLiteral("<MensagemRetorno><Codigo>%1</Codigo><Mensagem>%2</Mensagem><Correcao/></MensagemRetorno>")
        .arg(codigo, mensagem);
}

// The header value of a raw request, by its name in any case; null when absent.
QString prefCabecalho(const QByteArray& bruto, const QByteArray& nome)
{
    // Only the part before the blank line is searched, so the body cannot supply a header.
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> linhas = bruto.left(bruto.indexOf("\r\n\r\n")).split('\n');
    for (const QByteArray& linha : linhas) {
        const qsizetype doisPontos = linha.indexOf(':');
        // A position of -1 (no colon) or 0 (no name) is passed over; the first line that matches
        // wins.
        if (doisPontos > 0 && linha.left(doisPontos).trimmed().toLower() == nome.toLower())
            return QString::fromUtf8(linha.mid(doisPontos + 1).trimmed());
    }
    return {};
}

} // namespace

struct PrefeituraTeste::Impl {
    // The parsed schema is a libxml2 object owned by Impl and lives until here, because it is
    // reused for each message.
    ~Impl()
    {
        if (esquema)
            xmlSchemaFree(esquema);
    }

    // Empty when the message is valid against the model's published schema (parsed at the first message); the
    // platform's own link query is not part of the model and is checked by its rules alone.
    QString validarEsquema(const QString& operacao, const QString& texto)
    {
        if (operacao == QLatin1String("ConsultarUrlNfse"))
            return {};
        // The flag is set before the attempt, so a schema that fails to load is not tried again;
        // each later message that needs it then gets the error below.
        if (!esquemaLido) {
            esquemaLido = true;
            const QByteArray caminho = QFile::encodeName(QStringLiteral(PELLURIX_ESQUEMA_NFSE));
            if (QFile::exists(QStringLiteral(PELLURIX_ESQUEMA_NFSE))) {
                xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(caminho.constData());
                esquema = xmlSchemaParse(p);
                xmlSchemaFreeParserCtxt(p);
            }
        }
        if (!esquema)
            return QStringLiteral("esquema nfse.xsd não encontrado ou ilegível: ") + QStringLiteral(PELLURIX_ESQUEMA_NFSE);
        const QByteArray bytes = texto.toUtf8();
        // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it parses.
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET);
        if (!doc)
            return QStringLiteral("mensagem ilegível");
        QString mensagens;
        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
        // libxml2 takes a plain function pointer, so the lambda cannot capture; the string that
        // collects the errors travels through the context pointer instead. It must outlive the
        // validation call.
        xmlSchemaSetValidStructuredErrors(
            v,
            [](void* ctx, xmlErrorPtr e) {
                *static_cast<QString*>(ctx) += QString::fromUtf8(e->message).trimmed() + QLatin1Char(';');
            },
            &mensagens);
        // libxml2 returns 0 for a valid document, a positive code for an invalid one and -1 for an
        // internal error, so both other outcomes count as a refusal.
        const int resultado = xmlSchemaValidateDoc(v, doc);
        xmlSchemaFreeValidCtxt(v);
        xmlFreeDoc(doc);
        return resultado == 0 ? QString() : QStringLiteral("mensagem fora do esquema nfse.xsd: ") + mensagens;
    }

    // Guards the fields below. The methods of Impl do not lock it themselves: they expect the
    // caller to hold it, and locking this mutex twice in one thread is not allowed.
    mutable std::mutex trava;
    xmlSchemaPtr esquema = nullptr;
    bool esquemaLido = false;
    QString municipioCancelamento;
    // One step is used up per request, from the front. An empty queue means a default Passo.
    std::deque<Passo> roteiro;
    QStringList erros;
    // Names of the operations asked for, in order of arrival, including ones that are refused
    // afterwards.
    QStringList chamadas;
    // The message texts as UTF-8, stored before the schema check, so rejected messages are here
    // too.
    QList<QByteArray> mensagens;
    struct Nota {
        QString numeroRps;
        QString serieRps;
        QString tipoRps;
        QString numero;
        QString codigoVerificacao;
        QString dataEmissao;
        QString declaracao; // InfDeclaracaoPrestacaoServico and its Signature, as received
        QString pedidoCancelamento; // InfPedidoCancelamento and its Signature, once cancelled
        // Empty means not cancelled. compNfse, cancelar and cancelada go by this field alone, so
        // it must be set whenever a cancellation is recorded.
        QString dataCancelamento;
    };
    // Notes are appended in order of issue and not removed. Pointers from porNumero and porRps
    // point into this list and must not be kept across an append.
    QList<Nota> notas;
    // The number of the last note issued; it is raised before use, so the first note is 1.
    int sequencia = 0;
    dfe::TDFeSSL verificador;

    // The platform reads the number as a number: "000000001" is note 1.
    Nota* porNumero(const QString& numero)
    {
        bool ok = false;
        // A text that is not a number converts to 0, so ok must be tested too; such a text can
        // then match only as text.
        const qint64 procurado = numero.toLongLong(&ok);
        for (Nota& n : notas)
            if (n.numero == numero || (ok && n.numero.toLongLong() == procurado))
                return &n;
        return nullptr;
    }

    Nota* porRps(const QString& numero, const QString& serie)
    {
        // Number and series are compared as exact text, and the type is left out: the same number
        // in another series is another RPS.
        for (Nota& n : notas)
            if (n.numeroRps == numero && n.serieRps == serie)
                return &n;
        return nullptr;
    }

    QString verificar(const QString& xml, const QString& elemento, const QString& documento)
    {
        // Returns an empty text when the signature holds. Two things are required: the signature
        // itself must verify, and its certificate must chain to the test authority, so a correct
        // signature by a foreign certificate is still refused.
        QString erro;
        dfe::VerificacaoAssinatura v;
        v.docElement = documento;
        if (!verificador.ValidarAssinatura(xml.toUtf8(), erro, elemento, v))
            return QStringLiteral("assinatura de ") + (elemento.isEmpty() ? documento : elemento)
                + QStringLiteral(" recusada: ") + erro;
        if (!v.cadeiaConfiavel)
            return QStringLiteral("certificado da assinatura de ") + documento + QStringLiteral(" fora da AC de teste");
        return {};
    }

    QString compNfse(const Nota& n) const
    {
        // The values go in with one arg call, which replaces the markers in a single pass. With
        // chained calls, a "%1" inside the sender's own declaration would be taken for a marker.
        QString comp
            = QStringLiteral("<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"NFSe%1\"><Numero>%1</Numero>"
                             "<CodigoVerificacao>%2</CodigoVerificacao><DataEmissao>%3</DataEmissao>"
                             "<OrgaoGerador><CodigoMunicipio>5300108</CodigoMunicipio><Uf>DF</Uf></OrgaoGerador>"
                             "<DeclaracaoPrestacaoServico>%4</DeclaracaoPrestacaoServico></InfNfse></Nfse>")
                  .arg(n.numero, n.codigoVerificacao, n.dataEmissao, n.declaracao);
        // A cancelled note carries its cancellation in each later query, built from the request
        // that was stored at the time.
        if (!n.dataCancelamento.isEmpty())
            comp += QStringLiteral("<NfseCancelamento><Confirmacao><Pedido>%1</Pedido><DataHora>%2</DataHora>"
                                   "</Confirmacao></NfseCancelamento>")
                        .arg(n.pedidoCancelamento, n.dataCancelamento);
        return comp + QStringLiteral("</CompNfse>");
    }

    // The answer of the operation, by what its message asks; an empty text with `erro` set when the
    // message breaks the platform's rules.
    QString processar(
        const QString& operacao, const TDfxXmlNode* mensagem, const QString& texto, const Passo& passo, QString& erro);
    QString emitir(const TDfxXmlNode* mensagem, const QString& texto, const Passo& passo, QString& erro);
    QString consultarPorRps(const TDfxXmlNode* mensagem, const QString& texto, QString& erro);
    QString cancelar(const TDfxXmlNode* mensagem, const QString& texto, const Passo& passo, QString& erro);
    QString consultarLink(const TDfxXmlNode* mensagem, const QString& texto, QString& erro);
};

// Checks the whole batch before a note is issued: its attributes and counts, both signatures, then
// the layout of each RPS. The first problem found is put in erro and the answer is empty. After
// that, the step decides between a false answer, which stores nothing, and the issue of real
// notes.
QString PrefeituraTeste::Impl::emitir(const TDfxXmlNode* envio, const QString& texto, const Passo& passo, QString& erro)
{
    const TDfxXmlNode* lote = prefFilho(envio, "LoteRps");
    const TDfxXmlNode* lista = prefFilho(lote, "ListaRps");
    if (!lista) {
        erro = QStringLiteral("LoteRps/ListaRps ausente");
        return {};
    }
    const QString numeroLote = prefTexto(lote, "NumeroLote");
    const auto atributo = [lote](const char* nome) {
        const dfe::TDfxXmlAttribute* a = lote->Attributes().FindAttribute(QLatin1String(nome));
        return a ? a->Content() : QString();
    };
    // Batch number 12 needs the Id "Lote_12". An absent attribute reads as empty and so fails in
    // the same way.
    if (atributo("Id") != QStringLiteral("Lote_") + numeroLote || atributo("versao") != QLatin1String("2.04"))
        erro = QStringLiteral("LoteRps sem Id \"Lote_%1\" ou versao \"2.04\"").arg(numeroLote);
    else if (prefTexto(lote, "QuantidadeRps").toInt() != lista->Children().Count())
        erro = QStringLiteral("QuantidadeRps não confere com ListaRps");
    else if (!prefFilho(prefFilho(lote, "Prestador"), "CpfCnpj"))
        erro = QStringLiteral("LoteRps sem Prestador/CpfCnpj");
    // The signatures are checked on the received text, not on a tree written out again, because a
    // change in the bytes could break them. They wait until the cheaper checks have passed.
    if (erro.isEmpty())
        erro = verificar(texto, QStringLiteral("LoteRps"), QStringLiteral("EnviarLoteRpsSincronoEnvio"));
    if (erro.isEmpty())
        erro = verificar(texto, QStringLiteral("InfDeclaracaoPrestacaoServico"), QStringLiteral("Rps"));
    // Candidates stay in this list until the loop has passed them all, so a faulty RPS at the end
    // leaves no notes from those before it.
    QList<Nota> novas;
    for (const auto& rps : lista->Children()) {
        if (!erro.isEmpty())
            break;
        const TDfxXmlNode* inf = prefFilho(rps.get(), "InfDeclaracaoPrestacaoServico");
        const TDfxXmlNode* assinatura = prefFilho(rps.get(), "Signature");
        if (rps->LocalName() != QLatin1String("Rps") || !inf || !assinatura) {
            erro = QStringLiteral("ListaRps com elemento que não é um Rps assinado");
            break;
        }
        // Only the declaration is wrapped for the check. The layout knows no Signature under Rps,
        // so passing the received element whole would report it as unknown.
        const QStringList falhas
            = FalhasDoLeiauteRpsISSNet(QStringLiteral("<Rps>") + inf->OuterXml() + QStringLiteral("</Rps>"));
        if (!falhas.isEmpty()) {
            erro = QStringLiteral("RPS fora do leiaute: ") + falhas.join(QStringLiteral("; "));
            break;
        }
        const TDfxXmlNode* identificacao = prefFilho(prefFilho(inf, "Rps"), "IdentificacaoRps");
        Nota n;
        n.numeroRps = prefTexto(identificacao, "Numero");
        n.serieRps = prefTexto(identificacao, "Serie");
        n.tipoRps = prefTexto(identificacao, "Tipo");
        // The declaration and its signature are kept side by side as XML, ready for compNfse to
        // place in the note.
        n.declaracao = inf->OuterXml() + assinatura->OuterXml();
        novas << n;
    }
    if (!erro.isEmpty())
        return {};

    // The batch number is used twice: batch 12 is answered with NumeroLote 12 and protocol PROT12.
    const QString inicio = QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><NumeroLote>%2</NumeroLote>"
                                          "<DataRecebimento>%3</DataRecebimento><Protocolo>PROT%2</Protocolo>")
                               .arg(kPrefNsNfse, numeroLote, prefAgora());
    const QString fim = QStringLiteral("</EnviarLoteRpsSincronoResposta>");
    // Answers with a message and no note. Nothing is stored, so a later query for the RPS does not
    // find it.
    if (passo.tipo == Tipo::AlertaSemLista)
        return inicio + QStringLiteral("<ListaMensagemRetorno>") + prefMensagem(QStringLiteral("L000"), passo.mensagem)
            + QStringLiteral("</ListaMensagemRetorno>") + fim;
    // Returns a note that belongs to some other RPS: the number in the declaration is raised by
    // 1000, so RPS 5 comes back as 1005 in note 777. The false note is not stored and sequencia
    // does not move.
    if (passo.tipo == Tipo::NotaDeOutroRps && !novas.isEmpty()) {
        Nota outra = novas.first();
        outra.numero = QStringLiteral("777");
        outra.codigoVerificacao = QStringLiteral("CV777");
        outra.dataEmissao = prefAgora();
        const QString numero = QStringLiteral("<Numero>") + outra.numeroRps + QStringLiteral("</Numero>");
        // The search starts at the identification group, so an equal number earlier in the
        // declaration is left alone.
        const qsizetype posicao = outra.declaracao.indexOf(numero, outra.declaracao.indexOf(u"IdentificacaoRps>"));
        if (posicao >= 0)
            outra.declaracao.replace(posicao, numero.size(),
                QStringLiteral("<Numero>%1</Numero>").arg(outra.numeroRps.toLongLong() + 1000));
        return inicio + QStringLiteral("<ListaNfse>") + compNfse(outra) + QStringLiteral("</ListaNfse>") + fim;
    }
    QString lista2;
    for (Nota& n : novas) {
        // Each note is stored before the next is looked up, so the same RPS twice in one batch is
        // caught here as well.
        if (Nota* anterior = porRps(n.numeroRps, n.serieRps)) {
            // A second send of an authorised RPS is refused, as the platform does.
            return inicio + QStringLiteral("<ListaMensagemRetorno>")
                + prefMensagem(
                    QStringLiteral("E010"), QStringLiteral("RPS já informado (NFS-e %1).").arg(anterior->numero))
                + QStringLiteral("</ListaMensagemRetorno>") + fim;
        }
        n.numero = QString::number(++sequencia);
        // Padded to six digits: note 1 gets CV000001X.
        n.codigoVerificacao = QStringLiteral("CV%1X").arg(sequencia, 6, 10, QLatin1Char('0'));
        n.dataEmissao = prefAgora();
        notas << n;
        lista2 += compNfse(n);
    }
    QString alerta;
    // The accented text is what makes these two steps worthwhile: its letters have different bytes
    // in Latin-1 and in UTF-8, so a reader that picks the wrong encoding shows it.
    if (passo.tipo == Tipo::Iso88591 || passo.tipo == Tipo::Utf8Invalido)
        alerta = QStringLiteral("<ListaMensagemAlertaRetorno>")
            + prefMensagem(QStringLiteral("L000"), QStringLiteral("Atenção: serviço em homologação"))
            + QStringLiteral("</ListaMensagemAlertaRetorno>");
    return inicio + QStringLiteral("<ListaNfse>") + lista2 + alerta + QStringLiteral("</ListaNfse>") + fim;
}

QString PrefeituraTeste::Impl::consultarPorRps(const TDfxXmlNode* envio, const QString& texto, QString& erro)
{
    // The model's message: the RPS and the provider, unsigned (the schema has no signature in it).
    Q_UNUSED(texto);
    const TDfxXmlNode* identificacao = prefFilho(envio, "IdentificacaoRps");
    if (!identificacao || !prefFilho(prefFilho(envio, "Prestador"), "CpfCnpj")) {
        erro = QStringLiteral("ConsultarNfseRpsEnvio sem IdentificacaoRps ou Prestador");
        return {};
    }
    const QString inicio = QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(kPrefNsNfse);
    const QString fim = QStringLiteral("</ConsultarNfseRpsResposta>");
    const Nota* n = porRps(prefTexto(identificacao, "Numero"), prefTexto(identificacao, "Serie"));
    // An unknown RPS is an ordinary answer with a message. erro stays empty, so it is sent with
    // status 200 and is not counted among the test's errors.
    if (!n)
        return inicio + QStringLiteral("<ListaMensagemRetorno>")
            + prefMensagem(QStringLiteral("E090"), QStringLiteral("RPS não encontrado."))
            + QStringLiteral("</ListaMensagemRetorno>") + fim;
    return inicio + compNfse(*n) + fim;
}

// Checks the signature, the structure and the municipality first, and these set erro. An unknown
// or already cancelled note is a refusal in the answer. Of the scripted answers, two return before
// the note is touched and one after it, which decides what later queries show.
QString PrefeituraTeste::Impl::cancelar(
    const TDfxXmlNode* envio, const QString& texto, const Passo& passo, QString& erro)
{
    erro = verificar(texto, QStringLiteral("InfPedidoCancelamento"), QStringLiteral("Pedido"));
    const TDfxXmlNode* inf = prefFilho(prefFilho(envio, "Pedido"), "InfPedidoCancelamento");
    const TDfxXmlNode* identificacao = prefFilho(inf, "IdentificacaoNfse");
    if (erro.isEmpty() && !identificacao)
        erro = QStringLiteral("CancelarNfseEnvio sem Pedido/InfPedidoCancelamento/IdentificacaoNfse");
    // Compared with the value given to the constructor, not with the municipality written into the
    // notes.
    if (erro.isEmpty() && prefTexto(identificacao, "CodigoMunicipio") != municipioCancelamento)
        erro = QStringLiteral("CodigoMunicipio do cancelamento diferente de ") + municipioCancelamento;
    if (!erro.isEmpty())
        return {};
    const QString inicio = QStringLiteral("<CancelarNfseResposta xmlns=\"%1\">").arg(kPrefNsNfse);
    const QString fim = QStringLiteral("</CancelarNfseResposta>");
    // Builds a business refusal. erro is left empty, so the caller gets a regular answer and the
    // test's error list does not grow.
    const auto recusa = [&](const char* codigo, const QString& texto2) {
        return inicio + QStringLiteral("<ListaMensagemRetorno>") + prefMensagem(QLatin1String(codigo), texto2)
            + QStringLiteral("</ListaMensagemRetorno>") + fim;
    };
    // Found by numeric value, so leading zeros in the request do not matter.
    Nota* n = porNumero(prefTexto(identificacao, "Numero"));
    if (!n)
        return recusa("E078", QStringLiteral("NFS-e não encontrada."));
    if (!n->dataCancelamento.isEmpty())
        return recusa("E079", QStringLiteral("NFS-e já está cancelada."));
    const TDfxXmlNode* assinatura = prefFilho(prefFilho(envio, "Pedido"), "Signature");
    const QString pedido = inf->OuterXml() + (assinatura ? assinatura->OuterXml() : QString());
    // Confirms the cancellation of note 999 instead of the one asked for. The real note stays
    // uncancelled, because the return comes before its fields are set.
    if (passo.tipo == Tipo::CancelamentoDeOutraNota) {
        QString outro = pedido;
        outro.replace(QRegularExpression(QStringLiteral("<Numero>[^<]*</Numero>")), QStringLiteral("<Numero>999</Numero>"));
        return inicio
            + QStringLiteral("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>%1</Pedido>"
                             "<DataHora>%2</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>")
                  .arg(outro, prefAgora())
            + fim;
    }
    // The confirmation lacks its date, and again the note is left as it was.
    if (passo.tipo == Tipo::CancelamentoSemDataHora)
        return inicio
            + QStringLiteral("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>%1</Pedido></Confirmacao>"
                             "</NfseCancelamento></RetCancelamento>")
                  .arg(pedido)
            + fim;
    // From here on the note is cancelled, and a repeated request is refused with E079.
    n->pedidoCancelamento = pedido;
    n->dataCancelamento = prefAgora();
    // The cancellation has been recorded, but the answer leaves out the Confirmacao element around
    // the request and the date. A sender that then asks by RPS sees the note as cancelled.
    if (passo.tipo == Tipo::CancelamentoSemConfirmacao)
        return inicio
            + QStringLiteral("<RetCancelamento><NfseCancelamento><Pedido>%1</Pedido><DataHora>%2</DataHora>"
                             "</NfseCancelamento></RetCancelamento>")
                  .arg(pedido, n->dataCancelamento)
            + fim;
    return inicio
        + QStringLiteral("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido>%1</Pedido>"
                         "<DataHora>%2</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>")
              .arg(pedido, n->dataCancelamento)
        + fim;
}

QString PrefeituraTeste::Impl::consultarLink(const TDfxXmlNode* envio, const QString& texto, QString& erro)
{
    // With no element name given, verificar uses the document's name in its error text.
    erro = verificar(texto, {}, QStringLiteral("ConsultarUrlNfseEnvio"));
    const TDfxXmlNode* pedido = prefFilho(envio, "Pedido");
    if (erro.isEmpty() && !prefFilho(pedido, "Pagina"))
        erro = QStringLiteral("ConsultarUrlNfseEnvio sem Pagina");
    if (!erro.isEmpty())
        return {};
    QString links;
    for (const Nota& n : std::as_const(notas)) {
        // Without NumeroNfse all notes are listed, cancelled ones included. With it only the note
        // of that exact number is, and no match gives an empty list, not an error.
        if (prefFilho(pedido, "NumeroNfse") && n.numero != prefTexto(pedido, "NumeroNfse"))
            continue;
        links += QStringLiteral("<Links><IdentificacaoNfse><Numero>%1</Numero></IdentificacaoNfse><IdentificacaoRps>"
                                "<Numero>%2</Numero><Serie>%3</Serie><Tipo>%4</Tipo></IdentificacaoRps>"
                                "<UrlVisualizacaoNfse>https://nfse.teste/nota?n=%1</UrlVisualizacaoNfse></Links>")
                     .arg(n.numero, n.numeroRps, n.serieRps, n.tipoRps);
    }
    return QStringLiteral(
        "<ConsultarUrlNfseResposta xmlns=\"%1\"><ListaLinks>%2</ListaLinks></ConsultarUrlNfseResposta>")
        .arg(kPrefNsNfse, links);
}

QString PrefeituraTeste::Impl::processar(
    const QString& operacao, const TDfxXmlNode* mensagem, const QString& texto, const Passo& passo, QString& erro)
{
    // Checked ahead of the scripted answers, so a wrong message is reported even when the step
    // would have replaced the answer.
    if (mensagem->LocalName() != prefMensagens().value(operacao) || prefNamespace(mensagem) != kPrefNsNfse) {
        erro = QStringLiteral("mensagem %1 em %2 não é a da operação %3")
                   .arg(mensagem->LocalName(), prefNamespace(mensagem), operacao);
        return {};
    }
    const QString raiz = prefRespostas().value(operacao);
    const auto soMensagens = [&](const QString& conteudo) {
        return QStringLiteral("<%1 xmlns=\"%2\"><ListaMensagemRetorno>%3</ListaMensagemRetorno></%1>")
            .arg(raiz, kPrefNsNfse, conteudo);
    };
    // These steps answer in place of the operation: no signature is checked and no note is issued
    // or cancelled.
    switch (passo.tipo) {
    case Tipo::Mensagem:
        return soMensagens(prefMensagem(passo.codigo, passo.mensagem));
    // A message with no text comes first and the real one second, so a reader that stops at the
    // first finds nothing to show.
    case Tipo::MensagemVazia:
        return soMensagens(prefMensagem(passo.codigo, {}) + prefMensagem(passo.codigo, passo.mensagem));
    // Code and text stand directly in the list, without the MensagemRetorno element that normally
    // holds them.
    case Tipo::ListaSemFilhos:
        return soMensagens(
            QStringLiteral("<Codigo>%1</Codigo><Mensagem>%2</Mensagem>").arg(passo.codigo, passo.mensagem));
    // The remaining steps take effect inside the operations or in atender.
    default:
        break;
    }
    if (operacao == QLatin1String("RecepcionarLoteRpsSincrono"))
        return emitir(mensagem, texto, passo, erro);
    if (operacao == QLatin1String("ConsultarNfsePorRps"))
        return consultarPorRps(mensagem, texto, erro);
    if (operacao == QLatin1String("CancelarNfse"))
        return cancelar(mensagem, texto, passo, erro);
    // No test is needed for the last operation: atender lets through only the four names of
    // prefRespostas.
    return consultarLink(mensagem, texto, erro);
}

PrefeituraTeste::PrefeituraTeste(const QString& certificado, const QString& chave, const QString& ca, int porta,
    const QString& municipioCancelamento)
    : m_impl(std::make_unique<Impl>())
{
    // libxml2 asks for its set-up to be done before several threads use the parser.
    xmlInitParser();
    m_impl->municipioCancelamento = municipioCancelamento;
    // The verifier must be ready before the handler is installed below, since the first request
    // may already need it.
    m_impl->verificador.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    m_impl->verificador.setSSLXmlSignLib(dfe::TSSLXmlSignLib::xsLibXml2);
    m_impl->verificador.ArquivoCAs = ca;
    m_servidor = std::make_unique<dfe::teste::ServidorHttpsTeste>(certificado, chave, ca, true, porta);
    // A real authority keeps its connections between requests.
    m_servidor->manterConexoes(true);
    // The handler keeps a pointer to this object, so the object must stay in place for as long as
    // the server runs.
    m_servidor->tratar([this](const PedidoRecebido& p) { return atender(p); });
}

PrefeituraTeste::~PrefeituraTeste()
{
    // Waiting replies are released first, so that the delay of Tipo::Travar does not hold up the
    // shutdown. The server then goes while m_impl still exists, because its handler works on that
    // state.
    m_servidor->interromperAtrasos();
    m_servidor.reset();
}

QString PrefeituraTeste::url() const
{
    return m_servidor->url(QStringLiteral("/issnet/nfse.asmx"));
}

int PrefeituraTeste::porta() const
{
    return m_servidor->porta();
}

bool PrefeituraTeste::escutando() const
{
    return m_servidor->escutando();
}

QString PrefeituraTeste::servicosIni() const
{
    // Both address keys get the same URL, so either environment leads to this double. The section
    // name is the municipality code that compNfse writes into its notes.
    return QStringLiteral("[5300108]\nNome=Brasília\nUF=DF\nProvedor=ISSNet\nVersao=2.04\nProRecepcionar=%1\n"
                          "HomRecepcionar=%1\n\n[ISSNet]\nNameSpace=%2\nXMLNameSpace=%3\n")
        .arg(url(), kPrefNsServico, kPrefNsNfse);
}

void PrefeituraTeste::roteirizar(std::deque<Passo> passos)
{
    const std::lock_guard trava(m_impl->trava);
    // Replaces what is left of the earlier script instead of adding to it. With two steps, the
    // next two requests use them and the third gets the default.
    m_impl->roteiro = std::move(passos);
}

QStringList PrefeituraTeste::erros() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->erros;
}

QStringList PrefeituraTeste::tomarErros()
{
    const std::lock_guard trava(m_impl->trava);
    // Reading and emptying happen under one lock, so an error recorded by a request in progress is
    // either returned now or kept for the next call.
    return std::exchange(m_impl->erros, {});
}

QStringList PrefeituraTeste::chamadas() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->chamadas;
}

QList<PedidoRecebido> PrefeituraTeste::pedidos() const
{
    // The server keeps the raw requests itself, so the mutex of Impl is not involved.
    return m_servidor->pedidos();
}

QList<QByteArray> PrefeituraTeste::mensagens() const
{
    const std::lock_guard trava(m_impl->trava);
    return m_impl->mensagens;
}

QString PrefeituraTeste::nfseDoRps(const QString& numeroRps) const
{
    const std::lock_guard trava(m_impl->trava);
    // The series is not looked at: if two series share the number, the note issued first is
    // returned. No note gives an empty string.
    for (const Impl::Nota& n : std::as_const(m_impl->notas))
        if (n.numeroRps == numeroRps)
            return n.numero;
    return {};
}

QList<std::pair<QString, QString>> PrefeituraTeste::rpsAutorizados() const
{
    const std::lock_guard trava(m_impl->trava);
    QList<std::pair<QString, QString>> autorizados;
    // In order of issue, with cancelled notes included.
    for (const Impl::Nota& n : std::as_const(m_impl->notas))
        autorizados.append({ n.numeroRps, n.numero });
    return autorizados;
}

bool PrefeituraTeste::cancelada(const QString& numeroNfse) const
{
    const std::lock_guard trava(m_impl->trava);
    // Goes through porNumero, so leading zeros are accepted; an unknown number gives false.
    const Impl::Nota* n = m_impl->porNumero(numeroNfse);
    return n && !n->dataCancelamento.isEmpty();
}

RespostaTeste PrefeituraTeste::atender(const PedidoRecebido& pedido)
{
    // Held for the whole request, so requests are handled one at a time and a query from the test
    // sees the state before or after one, not halfway.
    const std::lock_guard trava(m_impl->trava);
    // The step is taken before anything is checked, so a request that is refused uses up its step
    // too.
    const Passo passo = m_impl->roteiro.empty() ? Passo() : m_impl->roteiro.front();
    if (!m_impl->roteiro.empty())
        m_impl->roteiro.pop_front();

    const QString falhaModelo
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"%1\"><soap:Body>"
                         "<soap:Fault>%2</soap:Fault></soap:Body></soap:Envelope>");
    // The one way out for a broken rule: it records the text for the test and sends it as a client
    // fault with status 500. The text is escaped because it can quote parts of the request.
    const auto falha = [&](const QString& texto) {
        m_impl->erros << texto;
        return prefResposta(500,
            falhaModelo
                .arg(kPrefNsSoap,
                    QStringLiteral("<faultcode>soap:Client</faultcode><faultstring>%1</faultstring>")
                        .arg(prefEscapar(texto)))
                .toUtf8());
    };

    const QByteArray& bruto = pedido.bruto;
    const QString corpoTexto = QString::fromUtf8(bruto.mid(bruto.indexOf("\r\n\r\n") + 4));
    if (!bruto.startsWith("POST "))
        return falha(QStringLiteral("método não é POST"));
    // The value must match exactly, so a charset parameter after the type is refused.
    if (prefCabecalho(bruto, "Content-Type") != QLatin1String("text/xml"))
        return falha(QStringLiteral("Content-Type não é text/xml: ") + prefCabecalho(bruto, "Content-Type"));
    // Read here but compared further down, once the body has told which operation is meant.
    const QString acao = prefCabecalho(bruto, "SOAPAction");

    TDfxXmlDocument envelope;
    try {
        envelope.LoadFromXml(corpoTexto);
    } catch (const std::exception& e) {
        return falha(QStringLiteral("envelope ilegível: ") + QString::fromUtf8(e.what()));
    }
    const TDfxXmlNode* raiz = envelope.DocElement();
    const TDfxXmlNode* cabecalhoSoap = prefFilho(raiz, "Header");
    const TDfxXmlNode* corpo = prefFilho(raiz, "Body");
    if (raiz->LocalName() != QLatin1String("Envelope") || prefNamespace(raiz) != kPrefNsSoap || !cabecalhoSoap
        || cabecalhoSoap->Children().Count() != 0 || !corpo || corpo->Children().Count() != 1)
        return falha(QStringLiteral("envelope fora do SOAP 1.1 (Envelope, Header vazio, Body com uma operação)"));
    const TDfxXmlNode* operacaoNo = corpo->Children().Items(0);
    const QString operacao = operacaoNo->LocalName();
    // Noted before the name is checked, so the list also shows operations that do not exist here.
    m_impl->chamadas << operacao;
    if (prefNamespace(operacaoNo) != kPrefNsServico || !prefRespostas().contains(operacao))
        return falha(QStringLiteral("operação desconhecida: ") + operacaoNo->Name());
    // Must equal the service namespace, a slash and the operation name, character for character; a
    // value in quotes fails.
    if (acao != kPrefNsServico + QLatin1Char('/') + operacao)
        return falha(QStringLiteral("SOAPAction inesperada (sem aspas, namespace/operação): ") + acao);
    const TDfxXmlNode* cabecalho = prefFilho(prefFilho(operacaoNo, "nfseCabecMsg"), "cabecalho");
    const TDfxXmlNode* dados = prefFilho(operacaoNo, "nfseDadosMsg");
    const dfe::TDfxXmlAttribute* versao
        = cabecalho ? cabecalho->Attributes().FindAttribute(QStringLiteral("versao")) : nullptr;
    if (!cabecalho || prefNamespace(cabecalho) != kPrefNsNfse || !versao || versao->Content() != QLatin1String("1.00")
        || prefTexto(cabecalho, "versaoDados") != QLatin1String("2.04"))
        return falha(QStringLiteral("cabecalho ausente ou fora da versão 1.00 / dados 2.04"));
    // processar is given the first child as the message, so there must be exactly one.
    if (!dados || dados->Children().Count() != 1)
        return falha(QStringLiteral("nfseDadosMsg não traz uma mensagem XML"));

    // The message as its bytes arrived: the signatures are checked on them.
    const qsizetype inicio = corpoTexto.indexOf(QLatin1String("<nfseDadosMsg>")) + 14;
    const QString texto = corpoTexto.mid(inicio, corpoTexto.lastIndexOf(QLatin1String("</nfseDadosMsg>")) - inicio);
    m_impl->mensagens << texto.toUtf8();
    // Comes before the scripted failures below, so an invalid message is reported even when the
    // step would have simulated an outage.
    if (const QString foraDoEsquema = m_impl->validarEsquema(operacao, texto); !foraDoEsquema.isEmpty())
        return falha(foraDoEsquema);

    if (passo.tipo == Tipo::Vazio)
        return prefResposta(200, QByteArray());
    // Far past any time-out a test sets; stopping the double ends the wait.
    if (passo.tipo == Tipo::Travar)
        return prefResposta(200, QByteArrayLiteral("<a/>"), 20000);
    // This and the next failure return before processar, so nothing is issued or cancelled and a
    // repeat of the request starts afresh.
    if (passo.tipo == Tipo::FalhaSoap)
        return prefResposta(500,
            falhaModelo
                .arg(kPrefNsSoap,
                    QStringLiteral("<faultcode>soap:Server</faultcode><faultstring>Serviço "
                                   "indisponível</faultstring>"))
                .toUtf8());
    if (passo.tipo == Tipo::FalhaSoapVazia)
        return prefResposta(500, falhaModelo.arg(kPrefNsSoap, QStringLiteral("<faultcode/><faultstring/>")).toUtf8());

    QString erro;
    // The operation runs here. The steps handled below only change how its result is delivered, so
    // a note issued now exists whatever the sender receives.
    const QString resposta = m_impl->processar(operacao, dados->Children().Items(0), texto, passo, erro);
    if (!erro.isEmpty())
        return falha(erro);

    // Escaped, the answer travels as text inside the response element, and the reader has to parse
    // it a second time.
    const QString conteudo = passo.tipo == Tipo::Escapado ? prefEscapar(resposta) : resposta;
    const QString corpoResposta = passo.tipo == Tipo::CorpoVazio
        ? QStringLiteral("<soap:Body/>")
        : QStringLiteral("<soap:Body><%1Response xmlns=\"%2\">%3</%1Response></soap:Body>")
              .arg(operacao, kPrefNsServico, conteudo);
    const QString declaracao = passo.tipo == Tipo::Iso88591
        ? QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
        : QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    const QString envelopeResposta = declaracao + QStringLiteral("<soap:Envelope xmlns:soap=\"%1\">").arg(kPrefNsSoap)
        + corpoResposta + QStringLiteral("</soap:Envelope>");
    // The body is the regular answer without a fault; only the status says error.
    const int status = passo.tipo == Tipo::Erro500SemFalha ? 500 : 200;
    // Carried out, but the sender only hears of a lost connection: the note exists all the same.
    if (passo.tipo == Tipo::ProcessarSemResposta)
        return prefResposta(500,
            falhaModelo
                .arg(kPrefNsSoap,
                    QStringLiteral("<faultcode>soap:Server</faultcode><faultstring>Timeout na conexão"
                                   "</faultstring>"))
                .toUtf8());
    // Both steps send Latin-1 bytes, but only Iso88591 declares them. With Utf8Invalido the header
    // still says utf-8, and "çã" goes out as E7 E3, which is not a valid UTF-8 sequence.
    const bool latin1 = passo.tipo == Tipo::Iso88591 || passo.tipo == Tipo::Utf8Invalido;
    const QByteArray bytes = latin1 ? envelopeResposta.toLatin1() : envelopeResposta.toUtf8();
    // Cuts the finished bytes in half, so the XML ends partway through: 1001 bytes become 500.
    return prefResposta(status, passo.tipo == Tipo::Truncado ? bytes.left(bytes.size() / 2) : bytes);
}

} // namespace pellurix::teste
