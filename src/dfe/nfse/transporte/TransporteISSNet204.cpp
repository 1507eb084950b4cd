/*
 * Sends the service operations over SOAP 1.1 and reads their answers. Each public method only
 * pairs a SOAP operation name with its answer element and hands both to Chamar, which wraps header
 * and message in the operation's element and passes the result to the inherited Executar.
 * TratarRetorno works the other way, turning an answer, escaped or not, into XML without
 * declarations. Both directions use the same stripping helper, since a declaration is legal only
 * at the very start of a document.
 */
#include "dfe/nfse/transporte/TransporteISSNet204.h"

#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/xml/XmlBase.h"
#include "dfe/nfse/provedor/ProvedorABRASFv2.h"

#include <QRegularExpression>

namespace pellurix::dfe::nfse {

namespace {

// A declaration inside a SOAP body (of the message, or of an answer that came escaped) makes the XML
// unreadable.
QString issnetSemDeclaracoes(const QString& texto)
{
    // Built once and reused by later calls. Every declaration found is removed, not just a leading
    // one, and a text without any comes back unchanged.
    static const QRegularExpression declaracao(QStringLiteral("<\\?xml[^>]*\\?>"));
    return QString(texto).remove(declaracao);
}

} // namespace

QString TDfxNFSeXWebserviceISSNet204::Chamar(
    const QString& operacao, const QString& elementoResposta, const QString& cabecalho, const QString& mensagem)
{
    // Keeps the message as the caller gave it, with any declaration; only the copy placed in the
    // body is stripped.
    DadosMensagem = mensagem;
    // A single arg call with three texts fills the places in one pass, so a "%1" or "%2" inside
    // the message stays as it is, where chained calls would replace it. Header and message go in
    // as markup, not as escaped text.
    const QString corpo
        = QStringLiteral("<nfse:%1><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%3</nfseDadosMsg></nfse:%1>")
              .arg(operacao, issnetSemDeclaracoes(cabecalho), issnetSemDeclaracoes(mensagem));
    // For GerarNfse the action is the service namespace followed by "/GerarNfse". The nfse prefix
    // used in the body is bound by the declaration passed here.
    return Executar(kNameSpaceServicoAbrasf + QLatin1Char('/') + operacao, corpo, { elementoResposta },
        { QStringLiteral("xmlns:nfse=\"%1\"").arg(kNameSpaceServicoAbrasf) });
}

QString TDfxNFSeXWebserviceISSNet204::Recepcionar(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("RecepcionarLoteRps"), QStringLiteral("EnviarLoteRpsResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::RecepcionarSincrono(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("RecepcionarLoteRpsSincrono"), QStringLiteral("EnviarLoteRpsSincronoResposta"),
        cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::GerarNFSe(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("GerarNfse"), QStringLiteral("GerarNfseResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::ConsultarLote(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("ConsultarLoteRps"), QStringLiteral("ConsultarLoteRpsResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::ConsultarNFSePorRps(const QString& cabecalho, const QString& mensagem)
{
    // The answer element is not the operation name plus "Resposta": "Por" is dropped, so the two
    // names are given apart.
    return Chamar(
        QStringLiteral("ConsultarNfsePorRps"), QStringLiteral("ConsultarNfseRpsResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::ConsultarNFSePorFaixa(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(
        QStringLiteral("ConsultarNfsePorFaixa"), QStringLiteral("ConsultarNfseFaixaResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::ConsultarNFSeServicoPrestado(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("ConsultarNfseServicoPrestado"),
        QStringLiteral("ConsultarNfseServicoPrestadoResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::ConsultarNFSeServicoTomado(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("ConsultarNfseServicoTomado"), QStringLiteral("ConsultarNfseServicoTomadoResposta"),
        cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::ConsultarLinkNFSe(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("ConsultarUrlNfse"), QStringLiteral("ConsultarUrlNfseResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::Cancelar(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("CancelarNfse"), QStringLiteral("CancelarNfseResposta"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::SubstituirNFSe(const QString& cabecalho, const QString& mensagem)
{
    return Chamar(QStringLiteral("SubstituirNfse"), QStringLiteral("SubstituirNfseResult"), cabecalho, mensagem);
}

QString TDfxNFSeXWebserviceISSNet204::TratarRetorno(const QString& resposta)
{
    // The service may return its answer escaped as the text of the operation's element: decoded, with
    // every "&" escaped again, it is XML the extraction can walk.
    QString corpo = DecodificarEntidadesXml(ExtrairCorpo(resposta));
    corpo.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    // Has to follow the decoding: in an escaped answer the declaration's "<" is still an entity
    // and the pattern would miss it.
    corpo = RemoverIdentacao(issnetSemDeclaracoes(corpo));
    return NormatizarXmlRetorno(corpo);
}

} // namespace pellurix::dfe::nfse
