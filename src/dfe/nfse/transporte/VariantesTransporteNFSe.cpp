/*
 * Builds the request text of the NFS-e transport variants and sets the HTTP headers that go with
 * it. Every MontarEnvelope here starts a new HTTP request before it sets a header or returns the
 * text, and the variants that need a user and password check them before that. The SOAP variants
 * share envelopeSoap and differ in where the action travels. The multipart ones share the form
 * helpers and fix their boundary at construction, because the content type and the body must name
 * the same one.
 */
#include "dfe/nfse/transporte/VariantesTransporteNFSe.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfse/provedor/ComponenteNFSe.h"

#include <QRandomGenerator>

namespace pellurix::dfe::nfse {

namespace {

const QString kEnvelopeSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEnvelopeSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kFimDeLinha = QStringLiteral("\r\n");

// Each entry of namespaces must be a whole declaration, such as xmlns:p="uri", because it is
// copied into the opening tag after a space. The body and the SOAP header are also copied as
// markup, without escaping.
QString envelopeSoap(
    const QString& nsEnvelope, const QString& corpo, const QStringList& namespaces, const QString& cabecalhoSoap)
{
    // The placeholder is filled before any caller text is appended, so a "%1" in the body is never
    // taken for one.
    QString envelope = QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\"").arg(nsEnvelope);
    for (const QString& ns : namespaces)
        envelope += QLatin1Char(' ') + ns;
    envelope += QLatin1Char('>');
    envelope += cabecalhoSoap.isEmpty()
        ? QStringLiteral("<soapenv:Header/>")
        : QStringLiteral("<soapenv:Header>") + cabecalhoSoap + QStringLiteral("</soapenv:Header>");
    return envelope + QStringLiteral("<soapenv:Body>") + corpo + QStringLiteral("</soapenv:Body></soapenv:Envelope>");
}

// Eight hexadecimal digits of a random number below 2147483647.
QString hexAleatorio()
{
    // The value 255 gives "ff", padded to "000000ff" and raised to "000000FF". The largest value,
    // 2147483646, is 7FFFFFFE, so the width is always eight.
    return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(2147483647), 8, 16, QLatin1Char('0')).toUpper();
}

// Prepares a text to stand between the quotes of a JSON string; the quotes themselves come from
// the caller's template.
QString textoJson(const QString& texto)
{
    QString r = texto;
    // A backslash is escaped too: left alone it would end the JSON text early or make it unreadable.
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Comes after the backslash step: in the other order the backslash added before each quote
    // would itself be doubled, and the quote would end the string.
    r.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // Line breaks are dropped rather than escaped, since a raw one is not allowed inside a JSON
    // string.
    r.remove(QLatin1Char('\n'));
    r.remove(QLatin1Char('\r'));
    return r;
}

QString parteFormulario(const QString& boundary, const QStringList& cabecalhos, const QString& conteudo)
{
    // The first line end after the joined headers closes the last of them and the second makes the
    // blank line that separates headers from content. The one after the content belongs to the
    // next delimiter, not to the data.
    return QStringLiteral("--") + boundary + kFimDeLinha + cabecalhos.join(kFimDeLinha) + kFimDeLinha + kFimDeLinha
        + conteudo + kFimDeLinha;
}

QString fimFormulario(const QString& boundary)
{
    // The two hyphens after the boundary mark the end of the whole form; with boundary "AB" the
    // line is "--AB--".
    return QStringLiteral("--") + boundary + QStringLiteral("--") + kFimDeLinha;
}

QString tipoMultipart(const QString& boundary)
{
    // The quotes are needed because a boundary may hold "=", as the one of
    // TDfxNFSeXWebserviceMulti2 does, and that character is not allowed in an unquoted parameter.
    return QStringLiteral("multipart/form-data; boundary=\"%1\"").arg(boundary);
}

// The user and password the form and JSON variants carry; both required.
void exigirCredenciais(IComponenteNFSe& componente)
{
    const TGeralConfNFSe& geral = componente.Configuracoes().Geral;
    const QString inicio = QStringLiteral("O provedor ") + geral.xProvedor
        + QStringLiteral(" necessita que a propriedade: Configuracoes.Geral.Emitente.");
    // A text of blanks alone counts as missing. The user is tested first, so when both are absent
    // the message names WSUser.
    if (geral.Emitente.WSUser.trimmed().isEmpty())
        throw EDfxDFeException(inicio + QStringLiteral("WSUser seja informada."));
    if (geral.Emitente.WSSenha.trimmed().isEmpty())
        throw EDfxDFeException(inicio + QStringLiteral("WSSenha seja informada."));
}

} // namespace

TDfxNFSeXWebserviceSoap11::TDfxNFSeXWebserviceSoap11(IComponenteNFSe& componente, const TConfigGeral& geral,
    const QString& tipoConteudo, const QString& metodoHttp, const QString& url, TMetodo metodo)
    : TDfxNFSeXWebserviceHttp(componente, geral, url, metodoHttp, metodo, tipoConteudo)
{
}

QString TDfxNFSeXWebserviceSoap11::MontarEnvelope(
    const QString& corpo, const QString& acao, const QStringList& namespaces, const QString& cabecalhoSoap)
{
    NovaRequisicaoHttp();
    // Unquoted: the services of this family compare the header's value as it is.
    AdicionarCabecalhoHttp(QByteArrayLiteral("SOAPAction"), acao);
    return envelopeSoap(kEnvelopeSoap11, corpo, namespaces, cabecalhoSoap);
}

TDfxNFSeXWebserviceSoap12::TDfxNFSeXWebserviceSoap12(IComponenteNFSe& componente, const TConfigGeral& geral,
    const QString& tipoConteudo, const QString& metodoHttp, const QString& url, TMetodo metodo)
    : TDfxNFSeXWebserviceHttp(componente, geral, url, metodoHttp, metodo, tipoConteudo)
    , m_tipoConteudoBase(tipoConteudo)
{
}

QString TDfxNFSeXWebserviceSoap12::MontarEnvelope(
    const QString& corpo, const QString& acao, const QStringList& namespaces, const QString& cabecalhoSoap)
{
    NovaRequisicaoHttp();
    // Rebuilt from the stored base on every call. Appending to the current content type would pile
    // up the actions of earlier calls; with base "text/xml" and action "a" the result is
    // text/xml;action="a".
    SetTipoConteudo(m_tipoConteudoBase + QStringLiteral(";action=\"") + acao + QLatin1Char('"'));
    return envelopeSoap(kEnvelopeSoap12, corpo, namespaces, cabecalhoSoap);
}

TDfxNFSeXWebserviceNoSoap::TDfxNFSeXWebserviceNoSoap(IComponenteNFSe& componente, const TConfigGeral& geral,
    const QString& tipoConteudo, const QString& metodoHttp, const QString& url, TMetodo metodo)
    : TDfxNFSeXWebserviceHttp(componente, geral, url, metodoHttp, metodo, tipoConteudo)
{
}

// The namespaces and the SOAP header are ignored, as there is no envelope to hold them.
QString TDfxNFSeXWebserviceNoSoap::MontarEnvelope(
    const QString& corpo, const QString& acao, const QStringList&, const QString&)
{
    NovaRequisicaoHttp();
    AdicionarCabecalhoHttp(QByteArrayLiteral("SOAPAction"), acao);
    return corpo;
}

// Unlike the parent class, it sends no SOAPAction header, so the action is ignored too.
QString TDfxNFSeXWebserviceRest::MontarEnvelope(
    const QString& corpo, const QString&, const QStringList&, const QString&)
{
    NovaRequisicaoHttp();
    return corpo;
}

QString TDfxNFSeXWebserviceRest2::MontarEnvelope(
    const QString& corpo, const QString&, const QStringList&, const QString&)
{
    // Checked first, so a missing user or password throws before a new request is started.
    exigirCredenciais(Componente());
    NovaRequisicaoHttp();
    const TEmitenteConfNFSe& emitente = Componente().Configuracoes().Geral.Emitente;
    // The three texts are filled in one pass, so a "%2" inside the XML is kept and not replaced by
    // the user. A fragment such as versao="2" arrives as versao=\"2\".
    return QStringLiteral("{\"xml\": \"%1\", \"usuario\": \"%2\", \"senha\": \"%3\"}")
        .arg(textoJson(corpo), textoJson(emitente.WSUser.trimmed()), textoJson(emitente.WSSenha.trimmed()));
}

TDfxNFSeXWebserviceMulti1::TDfxNFSeXWebserviceMulti1(IComponenteNFSe& componente, const TConfigGeral& geral,
    const QString& tipoConteudo, const QString& metodoHttp, const QString& url, TMetodo metodo)
    : TDfxNFSeXWebserviceNoSoap(componente, geral, tipoConteudo, metodoHttp, url, metodo)
    , m_boundary(hexAleatorio() + QStringLiteral("_Synapse_boundary"))
{
    // Replaces the content type given to the base class. The boundary is drawn once for each
    // object, so every request it builds matches this header.
    SetTipoConteudo(tipoMultipart(m_boundary));
}

QString TDfxNFSeXWebserviceMulti1::MontarEnvelope(
    const QString& corpo, const QString&, const QStringList&, const QString&)
{
    exigirCredenciais(Componente());
    NovaRequisicaoHttp();
    const TEmitenteConfNFSe& emitente = Componente().Configuracoes().Geral.Emitente;
    // With prefix "12" and suffix "env-lot" the file name is "12-env-lot.xml".
    const QString arquivo = PrefixoDosArquivos() + QLatin1Char('-') + SufixoEnvio() + QStringLiteral(".xml");
    return parteFormulario(
               m_boundary, { QStringLiteral("Content-Disposition: form-data; name=\"login\"") }, emitente.WSUser)
        + parteFormulario(
            m_boundary, { QStringLiteral("Content-Disposition: form-data; name=\"senha\"") }, emitente.WSSenha)
        + parteFormulario(m_boundary,
            { QStringLiteral("Content-Disposition: form-data; name=\"f1\"; filename=\"%1\"").arg(arquivo),
                QStringLiteral("Content-Type: text/xml") },
            corpo)
        + fimFormulario(m_boundary);
}

TDfxNFSeXWebserviceMulti2::TDfxNFSeXWebserviceMulti2(IComponenteNFSe& componente, const TConfigGeral& geral,
    const QString& tipoConteudo, const QString& metodoHttp, const QString& url, TMetodo metodo)
    : TDfxNFSeXWebserviceNoSoap(componente, geral, tipoConteudo, metodoHttp, url, metodo)
    , m_boundary(QStringLiteral("----=_Part_3_") + hexAleatorio())
{
    SetTipoConteudo(tipoMultipart(m_boundary));
}

QString TDfxNFSeXWebserviceMulti2::MontarEnvelope(
    const QString& corpo, const QString&, const QStringList&, const QString&)
{
    // No credentials are checked here, because this form carries only the file.
    NovaRequisicaoHttp();
    const QString arquivo = PrefixoDosArquivos() + QLatin1Char('-') + SufixoEnvio() + QStringLiteral(".xml");
    // The same name serves as the content type's name, the form field and the file name; the
    // single arg call fills both "%1" places.
    return parteFormulario(m_boundary,
               { QStringLiteral("Content-Type: text/xml; charset=Cp1252; name=") + arquivo,
                   QStringLiteral("Content-Transfer-Encoding: binary"),
                   QStringLiteral("Content-Disposition: form-data; name=\"%1\"; filename=\"%1\"").arg(arquivo) },
               corpo)
        + fimFormulario(m_boundary);
}

} // namespace pellurix::dfe::nfse
