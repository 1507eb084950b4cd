/*
 * Resets the answer objects so that one can serve several calls of its operation. Each override
 * calls its parent's Clear first and then sets its own fields, an order that matters where a
 * subclass gives an inherited field another value. Several constructors also call Clear, which
 * there runs the version of the class being built.
 */
#include "dfe/nfse/webservice/RespostasNFSe.h"

namespace pellurix::dfe::nfse {

void TNFSeWebserviceResponse::Clear()
{
    Situacao.clear();
    DescSituacao.clear();
    NumeroLote.clear();
    NumeroNota.clear();
    Data = {};
    DataCanc = {};
    Link.clear();
    Protocolo.clear();
    NumeroRps.clear();
    SerieRps.clear();
    Alertas.Clear();
    Erros.Clear();
    Resumos.Clear();
    EnvelopeEnvio.clear();
    EnvelopeRetorno.clear();
    HtmlRetorno.clear();
    tpEvento = 0;
    // Success has to be set again after a Clear, even though the error list is now empty.
    m_sucesso = false;
    m_xmlEnvio.clear();
    m_xmlRetorno.clear();
}

void TNFSeEmiteResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    MaxRps = 0;
    MinRps = 0;
    ModoEnvio = meLoteAssincrono;
    CodigoVerificacao.clear();
    NomeArq.clear();
}

void TNFSeConsultaLoteRpsResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    SituacaoLote.clear();
    CodigoVerificacao.clear();
}

void TNFSeConsultaNFSeporRpsResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    NumeroRpsConsulta.clear();
    SerieRpsConsulta.clear();
    TipoRpsConsulta.clear();
    CodigoVerificacao.clear();
    NfseSubstituidora.clear();
    Cancelamento = TConfirmacaoCancelamento();
}

void TNFSeConsultaNFSeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Metodo = tmConsultarNFSe;
    // Assigning a fresh request restores its defaults, so the query is again by number and starts
    // at page 1.
    InfConsultaNFSe = TInfConsultaNFSe();
    CodigoVerificacao.clear();
}

void TNFSeConsultaLinkNFSeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Metodo = tmConsultarLinkNFSe;
    // The page goes back to 0, so the caller has to set it after Clear, not before.
    InfConsultaLinkNFSe = TInfConsultaLinkNFSe();
}

void TNFSeCancelaNFSeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    // The former objects are destroyed here, so a pointer or reference taken from them before
    // Clear must not be used afterwards. As the constructor calls Clear, both pointers are set
    // from the start.
    InfCancelamento = std::make_unique<TInfCancelamento>();
    RetCancelamento = std::make_unique<TRetCancelamento>();
}

void TNFSeSubstituiNFSeResponse::Clear()
{
    // Goes through the cancellation answer, not straight to the root class, so that its request
    // and result are renewed too.
    TNFSeCancelaNFSeResponse::Clear();
    PedidoCancelamento.clear();
    NumeroNfseSubstituida.clear();
    NumeroNfseSubstituidora.clear();
    CodigoVerificacao.clear();
}

void TNFSeGerarTokenResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    Token.clear();
    DataExpiracao = {};
}

void TNFSeEnviarEventoResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    idEvento.clear();
    DataEvento = {};
}

void TNFSeConsultarEventoResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    ChaveNFSe.clear();
    // Must stay after the parent's Clear, which sets this same field to 0.
    tpEvento = 16;
}

void TNFSeConsultarDFeResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    // Returns to -1, its initial value, and not to 0.
    NSU = -1;
    ChaveNFSe.clear();
}

void TNFSeConsultarParamResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    tpParamMunic = pmConvenio;
    CodigoServico = 0;
    Competencia.clear();
    NumeroBeneficio.clear();
    DataParametro = {};
    Parametros.clear();
}

void TNFSeConsultarSeqRpsResponse::Clear()
{
    TNFSeWebserviceResponse::Clear();
    CodigoVerificacao.clear();
    // This is the field declared by this class, which hides the inherited one of the same name;
    // the parent's Clear has emptied that one.
    SerieRps.clear();
    UltimoNumero.clear();
    Sequencia = 0;
}

} // namespace pellurix::dfe::nfse
