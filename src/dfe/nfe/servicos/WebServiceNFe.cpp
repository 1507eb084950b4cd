/*
 * Carries the steps that the NF-e services share around one SOAP call. The start saves the SSL
 * type and the header element and sets the component's status; the address step fills URL,
 * Servico, SoapAction and VersaoServico from the services table; the end restores what was saved
 * and returns the status to idle. The answer passes from RetornoWS through lerResultado into
 * RetWS, and textoResposta turns that into text for parsing. Two free functions cut elements and
 * fragments out of XML text without a parser.
 */
#include "dfe/nfe/servicos/WebServiceNFe.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/nfe/componente/DfxNFe.h"

#include <QRegularExpression>

namespace pellurix::dfe::nfe {

TNFeWebService::TNFeWebService(TDfxNFe& owner, TStatusNFe status, TLayOut layout)
    : TDFeWebService(owner)
    , Status(status)
    , Layout(layout)
    , m_nfe(owner)
{
}

TConfiguracoesNFe& TNFeWebService::conf() const
{
    return m_nfe.Configuracoes();
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    m_nfe.SSL().UseCertificateHTTP = true;
}

void TNFeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    // Saved before the derived class or the call can change it; FinalizarServico puts it back, so
    // each start needs its matching end.
    m_sslSalvo = m_nfe.SSL().SSLType;
    m_cabecalhoSalvo = ElementoCabecalho;
    if (conf().Geral().VersaoDF == TdfxVersaoDF::ve400)
        ElementoCabecalho.clear();
    m_nfe.SetStatus(Status);
}

void TNFeWebService::DefinirURL()
{
    // Emptied first so that values from an earlier call cannot survive a lookup that finds
    // nothing; servicoPadrao relies on this, as it fills only empty names.
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    double versao = 0;
    m_nfe.LerServicoDeParams(Layout, versao, URL, Servico, SoapAction);
    VersaoServico = m_nfe.VersaoDFToStr(versao);
}

void TNFeWebService::FinalizarServico()
{
    m_nfe.SSL().SSLType = m_sslSalvo;
    // A null text means that there was no header to save. An empty text that is not null is still
    // restored.
    if (!m_cabecalhoSalvo.isNull())
        ElementoCabecalho = m_cabecalhoSalvo;
    m_nfe.SetStatus(TStatusNFe::stIdle);
}

QString TNFeWebService::GerarVersaoDadosSoap()
{
    // The version found is kept in VersaoServico, so later uses in the same call see the same
    // value.
    if (VersaoServico.isEmpty())
        VersaoServico = m_nfe.LerVersaoDeParams(Layout);
    return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::lerEndereco(
    const QString& prefixo, const QString& uf, TdfxTipoAmbiente ambiente, double versao)
{
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    // The qualified name picks the general lookup of TDfxDFe, which takes prefix, state and
    // environment from the caller instead of from the configuration. versao is this method's own
    // copy, so the caller sees the resulting version only through VersaoServico.
    m_nfe.TDfxDFe::LerServicoDeParams(prefixo, uf, ambiente, LayOutToServico(Layout), versao, URL, &Servico, &SoapAction);
    VersaoServico = m_nfe.VersaoDFToStr(versao);
}

QString TNFeWebService::chaveUF(int cUF) const
{
    // In the two SVC contingencies the state is ignored, since the table lists those authorities
    // under keys of their own.
    switch (conf().Geral().FormaEmissao) {
    case TdfxTipoEmissao::teSVCAN:
        return QStringLiteral("SVC-AN");
    case TdfxTipoEmissao::teSVCRS:
        return QStringLiteral("SVC-RS");
    default:
        return CUFtoUF(cUF);
    }
}

dfe::TGeradorOpcoes TNFeWebService::opcoesGerador() const
{
    dfe::TGeradorOpcoes o;
    o.FormatoAlerta = conf().Geral().FormatoAlerta();
    o.RetirarAcentos = conf().Geral().RetirarAcentos;
    o.RetirarEspacos = conf().Geral().RetirarEspacos;
    o.IdentarXML = conf().Geral().IdentarXML;
    o.QuebraLinha = conf().WebServices().QuebradeLinha;
    return o;
}

void TNFeWebService::servicoPadrao(const QString& servico, const QString& acao)
{
    if (Servico.isEmpty())
        Servico = GetUrlWsd() + servico;
    // Comes after the service because the action is built on it: a service given by the table with
    // no action yields that service followed by acao.
    if (SoapAction.isEmpty())
        SoapAction = Servico + acao;
}

void TNFeWebService::lerResultado(const QStringList& elementos)
{
    // RetWS has to be set before the check that follows, which raises the error when there is no
    // content.
    RetWS = ConteudoElemento(RetornoWS, elementos);
    VerificarSemResposta();
}

QString TNFeWebService::textoResposta() const
{
    const QString texto = QString::fromUtf8(RetWS).trimmed();
    // Some authorities send the answer escaped inside the result element.
    if (!texto.contains(QLatin1Char('<')) && texto.contains(QLatin1String("&lt;")))
        return DecodificarTextoXML(texto);
    return texto;
}

QString TNFeWebService::prefixoSeguro(const QString& valor, int tamanho) const
{
    // Digits, and the capital letters of a key with an alphanumeric CNPJ: nothing that leaves the folder.
    static const QRegularExpression caracteres(QStringLiteral("^[0-9A-Z]+$"));
    // For a length of 44, a 44-digit key is returned as it is, while an empty value, a shorter one
    // or one with a slash gets the general prefix.
    if (valor.size() == tamanho && caracteres.match(valor).hasMatch())
        return valor;
    return TDFeWebService::GerarPrefixoArquivo();
}

QByteArray ConteudoElemento(const QByteArray& texto, const QStringList& nomes)
{
    const QString t = QString::fromUtf8(texto);
    // The order of the list decides, not the order in the text: the second name is tried only when
    // the first does not occur at all.
    for (const QString& nome : nomes) {
        const QString n = QRegularExpression::escape(nome);
        // The lookahead demands a blank, a slash or ">" after the name, so "nfeResult" does not
        // match the tag "nfeResultMsg".
        const QRegularExpression abre(QStringLiteral("<(?:[\\w.-]+:)?") + n + QStringLiteral("(?=[\\s/>])[^>]*>"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch a = abre.match(t);
        if (!a.hasMatch())
            continue;
        // A self-closing element has no content, and the search ends here without trying the
        // remaining names.
        if (a.captured().endsWith(QLatin1String("/>")))
            return {};
        const QRegularExpression fecha(
            QStringLiteral("</(?:[\\w.-]+:)?") + n + QStringLiteral("\\s*>"), QRegularExpression::CaseInsensitiveOption);
        // Searching from the end of the opening tag skips any closing tag that stands before it.
        // An element that is never closed gives an empty result.
        const QRegularExpressionMatch f = fecha.match(t, a.capturedEnd());
        if (!f.hasMatch())
            return {};
        return t.mid(a.capturedEnd(), f.capturedStart() - a.capturedEnd()).toUtf8();
    }
    return {};
}

QString TrechoXml(const QString& texto, const QString& inicio, const QString& fim, qsizetype desde)
{
    const qsizetype a = texto.indexOf(inicio, desde);
    if (a < 0)
        return {};
    const qsizetype b = texto.indexOf(fim, a);
    if (b < 0)
        return {};
    // In "x<a>1</a>y" with "<a>" and "</a>", a is 1 and b is 5, so 5 + 4 - 1 = 8 characters are
    // taken: "<a>1</a>".
    return texto.mid(a, b + fim.size() - a);
}

} // namespace pellurix::dfe::nfe
