#pragma once

#include "dfe/core/modelo/ListaDfx.h"
#include "dfe/nfse/conversao/Enumeracoes.h"
#include "dfe/nfse/modelo/Partes.h"
#include "dfe/nfse/webservice/RequisicoesNFSe.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

// The result of each NFS-e operation: what the service answered (or the provider found before sending),
// its errors, alerts and the notes returned. The same answer serves every call of its operation, so
// Clear is what separates one result from the next.
namespace pellurix::dfe::nfse {

struct TNFSeEventoCollectionItem {
    QString Codigo; // the service's code ("L000") or the component's own ("X001")
    QString Descricao;
    QString Correcao;
};
using TNFSeEventoCollection = TDfxObjectList<TNFSeEventoCollectionItem>;

struct TNFSeResumoCollectionItem {
    QString NumeroNota;
    QString CodigoVerificacao;
    QString NumeroRps;
    QString SerieRps;
    QDateTime Data;
    QString NomeArq; // the file the NFS-e was saved in
    QString Link; // the public address of the NFS-e, of a link query
};
using TNFSeResumoCollection = TDfxObjectList<TNFSeResumoCollectionItem>;

class TNFSeWebserviceResponse {
public:
    TNFSeWebserviceResponse() = default;
    virtual ~TNFSeWebserviceResponse() = default;
    TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = delete;
    TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = delete;

    QString Situacao;
    QString DescSituacao;
    QString NumeroLote;
    QString NumeroNota;
    QDateTime Data;
    QDateTime DataCanc; // null when the note found is not cancelled
    QString Link;
    QString Protocolo;
    QString NumeroRps;
    QString SerieRps;
    TNFSeEventoCollection Alertas;
    TNFSeEventoCollection Erros;
    TNFSeResumoCollection Resumos;
    QString EnvelopeEnvio;
    QString EnvelopeRetorno;
    QString HtmlRetorno;
    uint8_t tpEvento = 0; // the event kind of an event query

    // True only when the operation ended and no error was recorded: an error recorded after success was
    // set still makes the answer a failure.
    bool Sucesso() const { return m_sucesso && Erros.isEmpty(); }
    void SetSucesso(bool sucesso) { m_sucesso = sucesso; }

    const QString& XmlEnvio() const { return m_xmlEnvio; }
    void SetXmlEnvio(const QString& xml) { m_xmlEnvio = xml; }
    const QString& XmlRetorno() const { return m_xmlRetorno; }
    void SetXmlRetorno(const QString& xml) { m_xmlRetorno = xml; }

    // Every text emptied, dates null, lists emptied, success false; each answer then resets its own.
    virtual void Clear();

private:
    bool m_sucesso = false;
    QString m_xmlEnvio;
    QString m_xmlRetorno;
};

class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
public:
    int MaxRps = 0;
    int MinRps = 0;
    TmodoEnvio ModoEnvio = meLoteAssincrono;
    QString CodigoVerificacao;
    QString NomeArq; // the batch written, "...-env-lot.xml"
    void Clear() override;
};

class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse { };

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaLoteRpsResponse() { Clear(); }
    QString SituacaoLote;
    QString CodigoVerificacao; // of the last NFS-e read
    void Clear() override;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaNFSeporRpsResponse() { Clear(); }
    QString NumeroRpsConsulta;
    QString SerieRpsConsulta;
    QString TipoRpsConsulta;
    QString CodigoVerificacao; // the caller's, replaced by the answer's
    QString NfseSubstituidora;
    TConfirmacaoCancelamento Cancelamento;
    void Clear() override;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaNFSeResponse() { Clear(); }
    TMetodo Metodo = tmConsultarNFSe;
    TInfConsultaNFSe InfConsultaNFSe;
    QString CodigoVerificacao; // of the last NFS-e read
    void Clear() override;
};

class TNFSeConsultaLinkNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaLinkNFSeResponse() { Clear(); }
    TMetodo Metodo = tmConsultarLinkNFSe;
    TInfConsultaLinkNFSe InfConsultaLinkNFSe;
    void Clear() override;
};

struct TNotaCanceladaCollectionItem {
    QString Numero;
    QString CodigoVerificacao;
    QString NumeroRps;
    QString SerieRps;
};
using TNotasCanceladasCollection = TDfxObjectList<TNotaCanceladaCollectionItem>;

struct TRetCancelamento {
    QString Situacao;
    QDateTime DataHora;
    QString MsgCanc;
    QString Sucesso;
    QString Link;
    TPedidoCancelamento Pedido;
    TNotasCanceladasCollection NotasCanceladas;
};

class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeCancelaNFSeResponse() { Clear(); }
    // Made anew by Clear, so a request or answer never outlives its call.
    std::unique_ptr<TInfCancelamento> InfCancelamento;
    std::unique_ptr<TRetCancelamento> RetCancelamento;
    void Clear() override;
};

class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
public:
    TNFSeSubstituiNFSeResponse() { Clear(); }
    QString PedidoCancelamento; // the signed cancellation request of the note replaced
    QString NumeroNfseSubstituida;
    QString NumeroNfseSubstituidora;
    QString CodigoVerificacao; // of the NFS-e replaced
    void Clear() override;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
public:
    QString Token;
    QDateTime DataExpiracao;
    void Clear() override;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
public:
    QString idEvento;
    QDateTime DataEvento;
    TInfEvento InfEvento;
    void Clear() override;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
public:
    QString ChaveNFSe;
    void Clear() override;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
public:
    int NSU = -1; // the sequence number asked
    QString ChaveNFSe;
    void Clear() override;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
public:
    TParamMunic tpParamMunic = pmConvenio;
    int CodigoServico = 0; // the reference asked; none
    QString Competencia;
    QString NumeroBeneficio;
    QDateTime DataParametro;
    QStringList Parametros;
    void Clear() override;
};

class TNFSeConsultarSeqRpsResponse : public TNFSeWebserviceResponse {
public:
    QString CodigoVerificacao;
    QString SerieRps;
    QString UltimoNumero;
    int Sequencia = 0;
    void Clear() override;
};

// The eleven texts a provider fills to build one request message.
struct TNFSeParamsResponse {
    QString Xml;
    QString TagEnvio;
    QString Prefixo;
    QString Prefixo2;
    QString NameSpace;
    QString NameSpace2;
    QString IdAttr;
    QString Versao;
    QString Serie;
    QString Motivo;
    QString CodigoVerificacao;
    void Clear() { *this = TNFSeParamsResponse(); }
};

} // namespace pellurix::dfe::nfse
