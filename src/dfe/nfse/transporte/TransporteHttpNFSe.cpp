/*
 * Sends one NFS-e request over the component's HTTP object and gives back the answer element a
 * provider's client asked for. The public Executar picks a virtual operation by kind; a client's
 * override is expected to call the protected Executar, which builds the envelope, logs it, checks
 * the certificate, posts, logs the answer and extracts the result. Request, answer and the HTTP
 * pointer live in members that the steps share, so the steps depend on their order and one object
 * handles one call at a time. Answers are turned into UTF-8 text before anything parses them, and
 * failures leave as exceptions, not as return values.
 */
#include "dfe/nfse/transporte/TransporteHttpNFSe.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/core/transporte/SSLHttpClass.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ComponenteNFSe.h"
#include "dfe/nfse/provedor/RetornoXmlNFSe.h"
#include "platform/Caminhos.h"
#include "platform/Esperas.h"
#include "platform/Relogio.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <tuple>

namespace pellurix::dfe::nfse {

namespace {

// 38 characters long, so it fits whole in the first 50 characters that VerificarRespostaHttp and
// SalvarLog test with declaraUTF8.
const QString kTranspDeclaracaoUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// A cheap test, not a parse: one "<" and one ">" anywhere are enough. It keeps plain-text answers
// away from the XML parser, both in ExecutarHttp and in ExtrairRetorno.
bool transpPareceXml(const QString& texto)
{
    return texto.contains(QLatin1Char('<')) && texto.contains(QLatin1Char('>'));
}

// An answer in ISO-8859-1, or without a declared encoding near its start, is made UTF-8 text with a UTF-8
// declaration; a UTF-8 lead byte means it is UTF-8 already. The declaration it had is always dropped:
// two declarations would make the answer unreadable.
// An answer read as UTF-8 must be UTF-8: invalid bytes make it malformed, never text with replacement marks (a
// number or a message silently changed).
QString transpUtf8(const QByteArray& bruto)
{
    // The decoder decodes when its result is converted to QString, so hasError() means something
    // only after the assignment to a QString; holding the result in an auto variable would test
    // too early.
    QStringDecoder decodificador(QStringDecoder::Utf8);
    QString texto = decodificador.decode(bruto);
    if (decodificador.hasError())
        throw EDfxXmlException(QStringLiteral("WebService retornou um XML malformado (bytes inválidos em UTF-8)."));
    return texto;
}

QString transpNormalizarCodificacao(const QByteArray& bruto)
{
    // Lower case is for the searches alone; the bytes decoded further down are the untouched ones.
    const QByteArray minusculo = bruto.toLower();
    const qsizetype encoding = minusculo.indexOf("encoding");
    // In a usual declaration "encoding" starts at byte 20, below 40, so a UTF-8 answer is not
    // converted. At byte 40 or later the word is taken as content, not as a declaration.
    // "iso-8859-1" counts wherever it stands in the answer.
    const bool converter = minusculo.contains("iso-8859-1") || encoding < 0 || encoding >= 40;
    // Without both brackets the answer is not XML: it is decoded as UTF-8 and gets no declaration,
    // so a plain message reaches the caller as it came.
    if (!converter || !(bruto.contains('<') && bruto.contains('>')))
        return transpUtf8(bruto);
    // 0xC3 leads the UTF-8 form of the accented Latin letters: "ã" is C3 A3 in UTF-8 but the
    // single byte E3 in ISO-8859-1. The Latin-1 path maps byte to character and cannot fail; the
    // UTF-8 path can throw.
    const QString texto = bruto.contains('\xC3') ? transpUtf8(bruto) : QString::fromLatin1(bruto);
    return kTranspDeclaracaoUtf8 + semDeclaracaoInicialXml(texto);
}

} // namespace

// The suffixes become part of the log-file names built by SalvarLog. Sending and consulting an
// event share the answer suffix "eve"; their request suffixes differ.
std::pair<QString, QString> SufixosDoMetodo(TMetodo metodo)
{
    switch (metodo) {
    case tmRecepcionar:
        return { QStringLiteral("env-lot"), QStringLiteral("rec") };
    case tmConsultarSituacao:
        return { QStringLiteral("con-sit"), QStringLiteral("sit") };
    case tmConsultarLote:
        return { QStringLiteral("con-lot"), QStringLiteral("lista-nfse-con-lot") };
    case tmConsultarNFSePorRps:
        return { QStringLiteral("con-nfse-rps"), QStringLiteral("comp-nfse") };
    case tmConsultarNFSe:
        return { QStringLiteral("con-nfse"), QStringLiteral("lista-nfse-con") };
    case tmConsultarNFSePorFaixa:
        return { QStringLiteral("con-nfse-fai"), QStringLiteral("lista-nfse-fai") };
    case tmConsultarNFSeServicoPrestado:
        return { QStringLiteral("con-nfse-ser-pres"), QStringLiteral("lista-nfse-ser-pres") };
    case tmConsultarNFSeServicoTomado:
        return { QStringLiteral("con-nfse-ser-tom"), QStringLiteral("lista-nfse-ser-tom") };
    case tmCancelarNFSe:
        return { QStringLiteral("ped-can"), QStringLiteral("can") };
    case tmGerar:
        return { QStringLiteral("ger-nfse"), QStringLiteral("lista-nfse-ger") };
    case tmRecepcionarSincrono:
        return { QStringLiteral("env-lot-sinc"), QStringLiteral("lista-nfse-sinc") };
    case tmSubstituirNFSe:
        return { QStringLiteral("ped-sub"), QStringLiteral("sub") };
    case tmAbrirSessao:
        return { QStringLiteral("abr-ses"), QStringLiteral("ret-abr") };
    case tmFecharSessao:
        return { QStringLiteral("fec-ses"), QStringLiteral("ret-fec") };
    case tmTeste:
        return { QStringLiteral("env-lot-teste"), QStringLiteral("rec-teste") };
    case tmGerarToken:
        return { QStringLiteral("ped-token"), QStringLiteral("ret-token") };
    case tmEnviarEvento:
        return { QStringLiteral("env-eve"), QStringLiteral("eve") };
    case tmConsultarEvento:
        return { QStringLiteral("con-eve"), QStringLiteral("eve") };
    case tmConsultarDFe:
        return { QStringLiteral("con-dfe"), QStringLiteral("dfe") };
    case tmConsultarParam:
        return { QStringLiteral("con-param"), QStringLiteral("param") };
    case tmConsultarSeqRps:
        return { QStringLiteral("con-seqrps"), QStringLiteral("seqrps") };
    case tmConsultarLinkNFSe:
        return { QStringLiteral("con-link"), QStringLiteral("link") };
    case tmConsultarNFSePorChave:
        return { QStringLiteral("con-nfse-chv"), QStringLiteral("lista-nfse-chv") };
    case tmGerarLote:
    case tmTodos:
        break;
    }
    // Two empty suffixes make SalvarEnvio, SalvarRetornoSoap and SalvarRetornoDados skip their
    // files.
    return {};
}

// The kind is not kept: it serves here just to choose the log suffixes, and Executar receives it
// again. Both must be the same kind, or the files are named after another operation.
TDfxNFSeXWebserviceHttp::TDfxNFSeXWebserviceHttp(IComponenteNFSe& componente, const TConfigGeral& geral, QString url,
    QString metodoHttp, TMetodo metodo, QString tipoConteudo)
    : m_componente(componente)
    , m_geral(geral)
    , m_url(std::move(url))
    , m_metodoHttp(std::move(metodoHttp))
    , m_tipoConteudo(std::move(tipoConteudo))
{
    std::tie(m_sufixoEnvio, m_sufixoRetorno) = SufixosDoMetodo(metodo);
}

// Dispatches to a virtual method, so a provider's client overrides the operations it offers and
// leaves this switch alone. A new kind needs a case here, a virtual method and a pair in
// SufixosDoMetodo.
QString TDfxNFSeXWebserviceHttp::Executar(TMetodo metodo, const QString& cabecalho, const QString& mensagem)
{
    switch (metodo) {
    case tmRecepcionar:
        return Recepcionar(cabecalho, mensagem);
    case tmConsultarSituacao:
        return ConsultarSituacao(cabecalho, mensagem);
    case tmConsultarLote:
        return ConsultarLote(cabecalho, mensagem);
    case tmConsultarNFSePorRps:
        return ConsultarNFSePorRps(cabecalho, mensagem);
    case tmConsultarNFSe:
        return ConsultarNFSe(cabecalho, mensagem);
    case tmConsultarNFSePorFaixa:
        return ConsultarNFSePorFaixa(cabecalho, mensagem);
    case tmConsultarNFSeServicoPrestado:
        return ConsultarNFSeServicoPrestado(cabecalho, mensagem);
    case tmConsultarNFSeServicoTomado:
        return ConsultarNFSeServicoTomado(cabecalho, mensagem);
    case tmCancelarNFSe:
        return Cancelar(cabecalho, mensagem);
    case tmGerar:
        return GerarNFSe(cabecalho, mensagem);
    case tmRecepcionarSincrono:
        return RecepcionarSincrono(cabecalho, mensagem);
    case tmSubstituirNFSe:
        return SubstituirNFSe(cabecalho, mensagem);
    case tmAbrirSessao:
        return AbrirSessao(cabecalho, mensagem);
    case tmFecharSessao:
        return FecharSessao(cabecalho, mensagem);
    case tmTeste:
        return TesteEnvio(cabecalho, mensagem);
    case tmGerarToken:
        return GerarToken(cabecalho, mensagem);
    case tmEnviarEvento:
        return EnviarEvento(cabecalho, mensagem);
    case tmConsultarEvento:
        return ConsultarEvento(cabecalho, mensagem);
    case tmConsultarDFe:
        return ConsultarDFe(cabecalho, mensagem);
    case tmConsultarParam:
        return ConsultarParam(cabecalho, mensagem);
    case tmConsultarSeqRps:
        return ConsultarSeqRps(cabecalho, mensagem);
    case tmConsultarLinkNFSe:
        return ConsultarLinkNFSe(cabecalho, mensagem);
    case tmConsultarNFSePorChave:
        return ConsultarNFSePorChave(cabecalho, mensagem);
    case tmGerarLote:
    case tmTodos:
        break;
    }
    // Reached by the two kinds without an operation of their own, and by a value outside the
    // enumeration.
    return ServicoNaoImplementado();
}

// Declared [[noreturn]] yet typed QString, so that the operations can write it as their return
// expression.
QString TDfxNFSeXWebserviceHttp::ServicoNaoImplementado()
{
    throw EDfxDFeException(QStringLiteral("Serviço não implementado para este provedor."));
}

// clang-format off
QString TDfxNFSeXWebserviceHttp::Recepcionar(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarLote(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarSituacao(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarNFSePorRps(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarNFSe(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarNFSePorChave(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarNFSePorFaixa(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarNFSeServicoPrestado(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarNFSeServicoTomado(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarLinkNFSe(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::Cancelar(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::GerarNFSe(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::RecepcionarSincrono(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::SubstituirNFSe(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::GerarToken(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::AbrirSessao(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::FecharSessao(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::TesteEnvio(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::EnviarEvento(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarEvento(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarDFe(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarParam(const QString&, const QString&) { return ServicoNaoImplementado(); }
QString TDfxNFSeXWebserviceHttp::ConsultarSeqRps(const QString&, const QString&) { return ServicoNaoImplementado(); }
// clang-format on

QString TDfxNFSeXWebserviceHttp::UrlBase() const
{
    if (m_url.isEmpty())
        return {};
    // The search for the path starts after the "//", or the scheme's own slashes would end the
    // base. With "https:" the "//" is at index 6 and the search starts at 8. An address without a
    // scheme is cut at its first "/".
    const qsizetype duasBarras = m_url.indexOf(QLatin1String("//"));
    const qsizetype barra
        = duasBarras >= 0 ? m_url.indexOf(QLatin1Char('/'), duasBarras + 2) : m_url.indexOf(QLatin1Char('/'));
    return barra < 0 ? m_url : m_url.left(barra + 1);
}

// Searches the raw answer for the exact, unescaped tag in lower case; without it the result is
// empty. An element that is never closed is taken up to the end of the answer.
QString TDfxNFSeXWebserviceHttp::ExtrairHtml(const QString& resposta)
{
    const QLatin1String abre("<codigo_html>");
    const qsizetype inicio = resposta.indexOf(abre);
    if (inicio < 0)
        return {};
    const qsizetype fim = resposta.indexOf(QLatin1String("</codigo_html>"), inicio);
    // The slice stops before the closing tag in both cases, so the tag is added once here and the
    // result ends with it even when the answer was cut short.
    QString html
        = (fim < 0 ? resposta.mid(inicio) : resposta.mid(inicio, fim - inicio)) + QStringLiteral("</codigo_html>");
    // Three entities are decoded and the others, "&amp;" among them, stay as they came.
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return html.replace(QLatin1String("&quot;"), QLatin1String("\""));
}

QString TDfxNFSeXWebserviceHttp::Executar(
    const QString& acao, const QString& corpo, const QStringList& tagsRetorno, const QStringList& namespaces)
{
    return ExecutarComCabecalhoSoap(acao, corpo, tagsRetorno, namespaces, {});
}

// Runs the whole call. MontarEnvelope comes first because it clears the HTTP object and sets the
// variant's headers; a clear after that would lose them. The client must have filled DadosMensagem
// by then, since the request file is written from it.
QString TDfxNFSeXWebserviceHttp::ExecutarComCabecalhoSoap(const QString& acao, const QString& corpo,
    const QStringList& tagsRetorno, const QStringList& namespaces, const QString& cabecalhoSoap)
{
    m_requisicao = MontarEnvelope(corpo, acao, namespaces, cabecalhoSoap);
    EnvelopeEnvio = m_requisicao;
    // Saved before the certificate check and the post, so a call that fails in either still leaves
    // its request on disk.
    SalvarEnvio(m_requisicao, DadosMensagem);
    // Must precede Transmitir: it also sets UseCertificateHTTP, which ExecutarHttp reads.
    VerificarCertificado();
    Transmitir(acao);
    EnvelopeRetorno = m_resposta;
    // The raw answer and its HTML are kept before the extraction, which throws on a SOAP fault or
    // unreadable XML; the answer can then still be examined.
    SalvarRetornoSoap(m_resposta);
    HtmlRetorno = ExtrairHtml(m_resposta);
    const QString retorno = ExtrairRetorno(m_resposta, tagsRetorno);
    SalvarRetornoDados(retorno);
    return retorno;
}

TDFeSSLHttpClass& TDfxNFSeXWebserviceHttp::NovaRequisicaoHttp()
{
    // The object belongs to the component, so clearing it drops whatever an earlier call left
    // there, headers included.
    m_http = &m_componente.SSL().SSLHttpClass();
    m_http->Clear();
    return *m_http;
}

void TDfxNFSeXWebserviceHttp::AdicionarCabecalhoHttp(const QByteArray& nome, const QString& valor)
{
    // Clears just when no HTTP object was taken yet; afterwards headers accumulate on the same
    // request. A variant that wants a fresh request calls NovaRequisicaoHttp before adding its
    // headers.
    if (!m_http)
        NovaRequisicaoHttp();
    m_http->HeaderReq.append({ nome, valor.toUtf8() });
}

// Called by ConfigurarHttp. The configured key goes out exactly as written, with no scheme word
// added, so the setting must hold the complete header value. An override that does not call this
// one loses the Authorization header.
void TDfxNFSeXWebserviceHttp::DefinirCabecalhosHttp()
{
    if (m_geral.UsarCabecalhoAutorizacao)
        AdicionarCabecalhoHttp(
            QByteArrayLiteral("Authorization"), m_componente.Configuracoes().Geral.Emitente.WSChaveAutoriz);
}

void TDfxNFSeXWebserviceHttp::VerificarCertificado()
{
    TDFeSSL& ssl = m_componente.SSL();
    // Set before the early return, since the SSL object is the component's and could still hold
    // the choice of another provider.
    ssl.UseCertificateHTTP = m_geral.UsarCertificadoHTTP;
    // One source is enough: a serial number, PFX data or a PFX file. With none there is no expiry
    // date to check.
    const bool configurado = !ssl.NumeroSerie().isEmpty() || !ssl.DadosPFX().isEmpty() || !ssl.ArquivoPFX().isEmpty();
    if (!ssl.UseCertificateHTTP || !configurado || !m_componente.Configuracoes().Certificados.VerificarValidade)
        return;
    // The certificate has to be loaded before its expiry date can be read.
    ssl.CarregarCertificadoSeNecessario();
    const QDateTime vencimento = ssl.CertDataVenc();
    // An invalid date, one that could not be read, does not block the call. The comparison
    // includes the time of day, and a certificate expiring at this very moment still passes.
    if (vencimento.isValid() && vencimento < plataforma::agora())
        throw EDfxDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ")
            + vencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

// The action is ignored here; the parameter serves variants that need it when sending.
void TDfxNFSeXWebserviceHttp::Transmitir(const QString&)
{
    // Cleared first, so that a failed post does not leave the answer of an earlier call in the
    // member.
    m_resposta.clear();
    ExecutarHttp();
}

void TDfxNFSeXWebserviceHttp::ConfigurarHttp()
{
    // Covers a variant whose MontarEnvelope never took the HTTP object; otherwise the headers it
    // set there must survive.
    if (!m_http)
        NovaRequisicaoHttp();
    m_http->URL = m_url;
    m_http->Method = m_metodoHttp;
    m_http->MimeType = m_tipoConteudo;
    DefinirCabecalhosHttp();
    // Other methods, GET for example, send no body: the request text is then logged but not
    // transmitted.
    if (m_metodoHttp.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0)
        m_http->DataReq = m_requisicao.toUtf8();
}

// Posts the prepared request and leaves the answer in m_resposta as UTF-8 text. Whatever
// std::exception is thrown between the configuration and the fault check leaves as an
// EDfxDFeException with the connection details, except EDfxXmlException, which passes unchanged.
void TDfxNFSeXWebserviceHttp::ExecutarHttp()
{
    TDFeSSL& ssl = m_componente.SSL();
    try {
        ConfigurarHttp();
        if (ssl.UseCertificateHTTP)
            ssl.CarregarCertificadoSeNecessario();
        {
            // The inner block limits this object's life to the HTTP call; it ends before the
            // answer is converted and checked, also when Execute throws.
            const plataforma::Esperando resposta(plataforma::Espera::Par);
            m_http->Execute();
        }
        const QByteArray bruto = m_http->DataResp;
        if (bruto.isEmpty())
            throw EDfxDFeException(QStringLiteral("WebService retornou um XML vazio."));
        m_resposta = transpNormalizarCodificacao(bruto);
        if (transpPareceXml(m_resposta))
            VerificarRespostaHttp();
    } catch (const EDfxXmlException&) {
        // An answer came and cannot be read: the caller tells it as such, not as a failed connection.
        throw;
    } catch (const std::exception& erro) {
        // The HTTP class's own failure already carries these lines.
        const QString texto = QString::fromUtf8(erro.what());
        // Tested by its first words, so the details are not wrapped a second time. Changing the
        // prefix in the message below or in the HTTP class breaks this test.
        if (texto.startsWith(QLatin1String("Erro Interno: ")))
            throw EDfxDFeException(texto);
        // m_http is still null when the failure came before the object was obtained; the codes are
        // then reported as 0 and the description as empty.
        const int interno = m_http ? m_http->InternalErrorCode : 0;
        const int http = m_http ? m_http->HTTPResultCode : 0;
        const QString descricao = m_http ? m_http->GetLastErrorDesc() : QString();
        // The address is the last arg(), and the description and text are joined by "+": a percent
        // sequence in them, such as "%20" in an address, would otherwise be taken as a placeholder
        // by a later arg().
        throw EDfxDFeException(
            QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3").arg(interno).arg(http).arg(m_url)
            + QStringLiteral("\r\n") + descricao + QStringLiteral("\r\n") + texto);
    }
}

// Looks for a fault in answers with a status outside 200 to 202. An error status without a Fault
// element does not throw here: the answer goes on to ExtrairRetorno, so the provider's own error
// XML can be read. A fault sent with status 200 is raised there as well.
void TDfxNFSeXWebserviceHttp::VerificarRespostaHttp()
{
    const int codigo = m_http->HTTPResultCode;
    if (!declaraUTF8(m_resposta.left(50).toUtf8()) || (codigo >= 200 && codigo <= 202))
        return;
    TDfxXmlDocument documento;
    CarregarRetornoNFSe(documento, m_resposta);
    VerificarFalhaSoap(documento.DocElement());
}

void TDfxNFSeXWebserviceHttp::VerificarFalhaSoap(const TDfxXmlNode* raiz) const
{
    if (!raiz)
        return;
    // The root is tested first because ExtrairRetorno passes the body's content, where the Fault
    // itself is the root; VerificarRespostaHttp passes the whole envelope.
    const TDfxXmlNode* falha
        = raiz->LocalName() == QLatin1String("Fault") ? raiz : raiz->Children().FindNode(QStringLiteral("Fault"));
    if (!falha)
        return;
    // A missing child gives an empty text, so the fallbacks below need no null tests.
    const auto texto = [falha](const char* nome) {
        const TDfxXmlNode* no = falha->Children().FindNode(QLatin1String(nome));
        return no ? no->Content().trimmed() : QString();
    };
    // The SOAP 1.1 names. Either one is enough: a text "X" without a code gives "999 - X", and a
    // code "7" without a text gives "7 - Erro Desconhecido."
    const QString codigo = texto("faultcode");
    const QString mensagem = texto("faultstring");
    if (!codigo.isEmpty() || !mensagem.isEmpty())
        throw EDfxDFeException((codigo.isEmpty() ? QStringLiteral("999") : codigo) + QStringLiteral(" - ")
            + (mensagem.isEmpty() ? QStringLiteral("Erro Desconhecido.") : mensagem));
    // The SOAP 1.2 names. With none of the three present the message is just separators, but a
    // Fault still raises.
    throw EDfxDFeException(
        texto("Code") + QStringLiteral(" - ") + texto("Reason") + QStringLiteral(" - ") + texto("Detail"));
}

// Cuts the SOAP body's content out by text search, without parsing, so it also works on an
// envelope that is not well formed. An answer without a body element is returned whole.
QString TDfxNFSeXWebserviceHttp::ExtrairCorpo(const QString& resposta)
{
    // Group 1 is the prefix, group 2 the attributes and group 3 the slash of a self-closed
    // element. After "body" there must be a blank, "/" or ">", so "<bodyText>" does not match.
    static const QRegularExpression abre(
        QStringLiteral("<(?:([\\w.-]+):)?body(\\s[^>]*?)?(/?)>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch inicio = abre.match(resposta);
    if (!inicio.hasMatch())
        return resposta;
    // A self-closed body has no content; ExtrairRetorno then returns an empty result.
    if (!inicio.captured(3).isEmpty())
        return {};
    const QString prefixo = inicio.captured(1);
    // The closing tag must carry the opening's prefix, so "</body>" of embedded HTML does not end
    // a "soap:Body". The prefix is escaped because it may hold a ".", which has a meaning in the
    // pattern.
    const QRegularExpression fecha(
        QStringLiteral("</%1body\\s*>")
            .arg(prefixo.isEmpty() ? QString() : QRegularExpression::escape(prefixo) + QLatin1Char(':')),
        QRegularExpression::CaseInsensitiveOption);
    // The last closing tag wins: when the content holds a body element of the same name, stopping
    // at the first would cut it short. With no closing tag the rest of the answer is taken.
    qsizetype fim = -1;
    for (auto it = fecha.globalMatch(resposta, inicio.capturedEnd()); it.hasNext();)
        fim = it.next().capturedStart();
    const qsizetype desde = inicio.capturedEnd();
    return fim < 0 ? resposta.mid(desde) : resposta.mid(desde, fim - desde);
}

QString TDfxNFSeXWebserviceHttp::TratarRetorno(const QString& resposta)
{
    return ExtrairCorpo(resposta);
}

QString TDfxNFSeXWebserviceHttp::ExtrairRetorno(const QString& resposta, const QStringList& tagsRetorno)
{
    // Trimmed so that a body of blanks counts as empty and is not handed to the parser.
    const QString corpo = TratarRetorno(resposta).trimmed();
    if (corpo.isEmpty())
        return {};
    // Plain text, or a call that names no answer tags, gets the body back unparsed; faults are
    // then not looked for here.
    if (!transpPareceXml(corpo) || tagsRetorno.isEmpty())
        return corpo;
    TDfxXmlDocument documento;
    CarregarRetornoNFSe(documento, corpo);
    const TDfxXmlNode* raiz = documento.DocElement();
    VerificarFalhaSoap(raiz);
    // The answer element below the operation's element; a service that answers otherwise gives its whole
    // element, so the provider's reader reports what it did not find.
    const TDfxXmlNode* no = raiz;
    // A root named "a" is returned whole, without following the tags.
    if (raiz->LocalName() != QLatin1String("a")) {
        // The tags form a path, each sought below the one found before, starting below the root.
        // For the path A, B: with both present B is returned, with A alone A is returned, and
        // without A the root is.
        for (const QString& tag : tagsRetorno) {
            no = no->Children().FindNode(tag);
            if (!no)
                break;
        }
        if (!no)
            no = raiz->Children().FindNode(tagsRetorno.first());
        if (!no)
            no = raiz;
    }
    return XmlDoElementoNFSe(no);
}

// PrefixoDosArquivos looks for earlier files in this folder and SalvarLog writes to it; both must
// use the same one, or the check for taken names is worthless.
QString TDfxNFSeXWebserviceHttp::PastaDosLogs() const
{
    return PastaLog.isEmpty() ? m_componente.Configuracoes().Arquivos.PathSalvar : PastaLog;
}

// The prefix the caller set, without blanks, brackets, commas, hyphens, points and bars; without one, the
// moment of the first file, with a suffix when another call of the same second left files in the folder
// (their logs would be overwritten).
QString TDfxNFSeXWebserviceHttp::PrefixoDosArquivos()
{
    static const QRegularExpression proibidos(QStringLiteral("[ (),\\-./]"));
    if (PrefixoArquivo.isEmpty()) {
        const QString base = plataforma::agora().toString(QStringLiteral("yyyyMMddHHmmss"));
        const QDir pasta(plataforma::caminhoLocal(PastaDosLogs()));
        QString candidato = base;
        // The pattern ends in "-*" because SalvarLog puts a hyphen after the prefix. If the moment
        // is taken the candidates are base_1, base_2 and so on, up to the first without files.
        for (int n = 1; !pasta.entryList({ candidato + QStringLiteral("-*") }, QDir::Files).isEmpty(); ++n)
            candidato = base + QLatin1Char('_') + QString::number(n);
        // Kept in the member, so the answer's files get the same prefix as the request's even when
        // the clock has moved on.
        PrefixoArquivo = candidato;
    }
    // A caller's "NF 12/34-A" becomes "NF1234A". The underscore is not in the set, so the suffix
    // of a generated prefix survives.
    PrefixoArquivo.remove(proibidos);
    return PrefixoArquivo;
}

void TDfxNFSeXWebserviceHttp::SalvarLog(const QString& sufixo, bool soap, TFormatoArq formato, const QString& conteudo)
{
    // With prefix P and suffix "env-lot" the name is "P-env-lot" for the data and "P-env-lot-soap"
    // for the envelope, plus the extension, so the two do not overwrite each other.
    const QString nome = PrefixoDosArquivos() + QLatin1Char('-') + sufixo + (soap ? QStringLiteral("-soap") : QString())
        + ExtensaoDoFormato(formato);
    // Logs are read by people and kept: no password or key goes into them.
    const TEmitenteConfNFSe& emitente = m_componente.Configuracoes().Geral.Emitente;
    // Masking works on a copy: the text sent and the result returned to the caller keep their
    // values. A new credential in the configuration must be added to this list.
    QString texto = MascararCredenciaisNFSe(
        conteudo, { emitente.WSSenha, emitente.WSChaveAcesso, emitente.WSChaveAutoriz, emitente.WSFraseSecr });
    if (formato == tfaXml) {
        if (!declaraUTF8(texto.left(50).toUtf8()))
            texto = semDeclaracaoInicialXml(texto);
        m_componente.Gravar(nome, texto, PastaDosLogs(), true);
    } else {
        texto.remove(QStringLiteral("<-><->"));
        m_componente.Gravar(nome, texto, PastaDosLogs(), false);
    }
}

// Two independent switches: one saves the data message, the other the whole envelope. With both
// on, a request leaves two files.
void TDfxNFSeXWebserviceHttp::SalvarEnvio(const QString& requisicao, const QString& mensagem)
{
    if (m_sufixoEnvio.isEmpty())
        return;
    const TConfiguracoesNFSe& conf = m_componente.Configuracoes();
    if (conf.Arquivos.Salvar)
        SalvarLog(m_sufixoEnvio, false, m_geral.FormatoArqEnvio, mensagem);
    if (conf.WebServices.Salvar)
        SalvarLog(m_sufixoEnvio, true, m_geral.FormatoArqEnvioSoap, requisicao);
}

void TDfxNFSeXWebserviceHttp::SalvarRetornoSoap(const QString& resposta)
{
    if (!m_sufixoRetorno.isEmpty() && m_componente.Configuracoes().WebServices.Salvar)
        SalvarLog(m_sufixoRetorno, true, m_geral.FormatoArqRetornoSoap, resposta);
}

// Runs after the extraction, so a call ended by a fault has no data file for its answer.
void TDfxNFSeXWebserviceHttp::SalvarRetornoDados(const QString& retorno)
{
    if (!m_sufixoRetorno.isEmpty() && m_componente.Configuracoes().Arquivos.Salvar)
        SalvarLog(m_sufixoRetorno, false, m_geral.FormatoArqRetorno, retorno);
}

} // namespace pellurix::dfe::nfse
