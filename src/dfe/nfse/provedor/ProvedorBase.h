#pragma once

#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ComponenteNFSe.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "dfe/nfse/provedor/TransporteNFSe.h"

#include <exception>
#include <functional>
#include <memory>

// The base of every NFS-e provider: its defaults and addresses, the element and id texts of its messages,
// schema validation, signing, file saving, the frame every web-service operation runs in and the default
// code tables. Heirs supply the writer, reader and transport of their layout and the steps that build
// and read each message. Make it with CriarProvedorNFSe, which runs the most derived Configuracao.
namespace pellurix::dfe::nfse {

class TNFSeWClass;
class TNFSeRClass;
class TNFSeWebserviceResponse;
class TNFSeEmiteResponse;
class TNFSeConsultaSituacaoResponse;
class TNFSeConsultaLoteRpsResponse;
class TNFSeConsultaNFSeporRpsResponse;
class TNFSeConsultaNFSeResponse;
class TNFSeConsultaLinkNFSeResponse;
class TNFSeCancelaNFSeResponse;
class TNFSeSubstituiNFSeResponse;
class TNFSeGerarTokenResponse;
class TNFSeEnviarEventoResponse;
class TNFSeConsultarEventoResponse;
class TNFSeConsultarDFeResponse;
class TNFSeConsultarParamResponse;
class TNFSeConsultarSeqRpsResponse;
struct TNFSeParamsResponse;

class TDfxNFSeXProvider : public IDfxNFSeXProvider {
public:
    explicit TDfxNFSeXProvider(IComponenteNFSe* componente);
    ~TDfxNFSeXProvider() override;
    TDfxNFSeXProvider(const TDfxNFSeXProvider&) = delete;
    TDfxNFSeXProvider& operator=(const TDfxNFSeXProvider&) = delete;

    TConfigGeral& GetConfigGeral() override { return m_geral; }
    TConfigWebServices& GetConfigWebServices() override { return m_webServices; }
    TConfigMsgDados& GetConfigMsgDados() override { return m_msgDados; }
    TConfigAssinar& GetConfigAssinar() override { return m_assinar; }
    TConfigSchemas& GetConfigSchemas() override { return m_schemas; }
    QString GetSchemaPath() override;

    // Defaults of the base, then the addresses of the services INI; heirs call it first.
    virtual void Configuracao();
    virtual void CarregarURL();

    QString GetCpfCnpj(const QString& documento, const QString& prefixo = {}) const;
    QString GetInscMunic(const QString& inscricao, const QString& prefixo = {}) const;
    // Production unless the environment is 2; raises for an environment that is neither 1 nor 2.
    QString GetWebServiceURL(TMetodo metodo);
    QString GerarCabecalho(const QString& nameSpace = {}) const;
    void SetXmlNameSpace(const QString& nameSpace);
    void SetSchema(const QString& arquivo);
    void DefinirNameSpaceURI(TMetodo metodo);
    virtual QString GetIdSignatureValue(const QString& xml, const QString& elemento, const QString& atributo);
    virtual QString GetIdLote(const QString& lote);
    virtual QString GetIdCancelamento(const QString& cnpj, const QString& inscMun, const QString& numero);
    virtual QString PrepararRpsParaLote(const QString& xmlRps);
    virtual void ValidarSchema(TNFSeWebserviceResponse& resposta, TMetodo metodo);

    TNotaFiscal& CarregarXmlNfse(TNotaFiscal* nota, const QString& xml);
    void SalvarXmlRps(TNotaFiscal& nota);
    void SalvarXmlNfse(TNotaFiscal& nota);
    void SalvarXmlEvento(const QString& nome, const QString& conteudo);
    void SalvarPdfNfse(const QString& nome, const QByteArray& conteudo);

    bool GerarXml(TNFSe& nfse, QString& xml, QString& alertas) override;
    bool LerXml(const QString& xml, TNFSe& nfse, int& tipoDocumento, QString& xmlLido) override;

    void GeraLote() override;
    void Emite() override;
    void ConsultaSituacao() override;
    void ConsultaLoteRps() override;
    void ConsultaNFSeporRps() override;
    void ConsultaNFSe() override;
    void ConsultaLinkNFSe() override;
    void CancelaNFSe() override;
    void SubstituiNFSe() override;
    void GerarToken() override;
    void EnviarEvento() override;
    void ConsultarEvento() override;
    void ConsultarDFe() override;
    void ConsultarParam() override;
    void ConsultarSeqRps() override;

    QString SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const QString& s) override;
    QString SituacaoLoteRpsDescricao(TSituacaoLoteRps t) override;
    QString SimNaoToStr(TnfseSimNao t) override;
    TnfseSimNao StrToSimNao(bool& ok, const QString& s) override;
    QString SimNaoDescricao(TnfseSimNao t) override;
    QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s) override;
    QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
    QString SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
    TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s) override;
    QString SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
    QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
    TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) override;
    QString ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;
    QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
    QString TipoPessoaToStr(TTipoPessoa t) override;
    TTipoPessoa StrToTipoPessoa(bool& ok, const QString& s) override;
    QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
    TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s) override;
    QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) override;
    QString TipoRPSToStr(TTipoRPS t) override;
    TTipoRPS StrToTipoRPS(bool& ok, const QString& s) override;
    QString SituacaoTribToStr(TSituacaoTrib t) override;
    TSituacaoTrib StrToSituacaoTrib(bool& ok, const QString& s) override;
    QString TributacaoToStr(TTributacao t) override;
    TTributacao StrToTributacao(bool& ok, const QString& s) override;
    QString TributacaoDescricao(TTributacao t) override;
    QString TipoDeducaoToStr(TTipoDeducao t) override;
    TTipoDeducao StrToTipoDeducao(bool& ok, const QString& s) override;
    QString TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const QString& s) override;
    QString CondicaoPagamentoToStr(TCondicao t) override;
    TCondicao StrToCondicaoPagamento(bool& ok, const QString& s) override;
    QString StatusRPSToStr(TStatusRPS t) override;
    TStatusRPS StrToStatusRPS(bool& ok, const QString& s) override;

protected:
    IComponenteNFSe& Componente() const { return *m_componente; }
    TConfiguracoesNFSe& ConfigComponente() const { return m_componente->Configuracoes(); }

    virtual std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) = 0;
    virtual std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) = 0;
    virtual std::unique_ptr<TDfxNFSeXWebservice> CriarClienteWebService(TMetodo metodo) = 0;

    // The message-building and reply steps of the heirs. The preparation fills XmlEnvio or adds errors;
    // the base's do nothing.
    virtual void PrepararEmitir(TNFSeEmiteResponse&) { }
    virtual void TratarRetornoEmitir(TNFSeEmiteResponse&) { }
    virtual void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse&) { }
    virtual void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) { }
    virtual void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) { }
    virtual void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) { }
    virtual void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) { }
    virtual void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) { }
    virtual void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse&) { }
    virtual void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse&) { }
    virtual void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) { }
    virtual void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) { }
    virtual void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse&) { }
    virtual void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse&) { }
    virtual void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse&) { }
    virtual void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) { }
    virtual void PrepararGerarToken(TNFSeGerarTokenResponse&) { }
    virtual void TratarRetornoGerarToken(TNFSeGerarTokenResponse&) { }
    virtual void PrepararEnviarEvento(TNFSeEnviarEventoResponse&) { }
    virtual void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse&) { }
    virtual void PrepararConsultarEvento(TNFSeConsultarEventoResponse&) { }
    virtual void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse&) { }
    virtual void PrepararConsultarDFe(TNFSeConsultarDFeResponse&) { }
    virtual void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse&) { }
    virtual void PrepararConsultarParam(TNFSeConsultarParamResponse&) { }
    virtual void TratarRetornoConsultarParam(TNFSeConsultarParamResponse&) { }
    virtual void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) { }
    virtual void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) { }

    // The signing steps: each signs XmlEnvio when its flag is on, or adds "X801".
    virtual void AssinarEmitir(TNFSeEmiteResponse& resposta);
    virtual void AssinarConsultaSituacao(TNFSeConsultaSituacaoResponse& resposta);
    virtual void AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& resposta);
    virtual void AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& resposta);
    virtual void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& resposta);
    virtual void AssinarConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& resposta);
    virtual void AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& resposta);
    virtual void AssinarSubstituiNFSe(TNFSeSubstituiNFSeResponse& resposta);
    virtual void AssinarGerarToken(TNFSeGerarTokenResponse& resposta);
    virtual void AssinarEnviarEvento(TNFSeEnviarEventoResponse& resposta);
    virtual void AssinarConsultarEvento(TNFSeConsultarEventoResponse& resposta);
    virtual void AssinarConsultarDFe(TNFSeConsultarDFeResponse& resposta);
    virtual void AssinarConsultarParam(TNFSeConsultarParamResponse& resposta);
    virtual void AssinarConsultarSeqRps(TNFSeConsultarSeqRpsResponse& resposta);

    // The text signed on the element `infElemento` inside `docElemento`, the Reference naming the id the
    // signed element carries; raises when the signer fails.
    QString AssinarXml(const QString& xml, const QString& docElemento, const QString& infElemento);
    // Signs XmlEnvio on the element `infElemento` of the message whose outermost element is
    // `docElemento`; a failure adds "X801" and leaves the request unsigned.
    void AssinarMensagem(
        TNFSeWebserviceResponse& resposta, bool assinar, const QString& docElemento, const QString& infElemento);

private:
    // What one frame sends after its steps; empty prefix leaves the transport's own.
    struct Envio {
        Envio(TMetodo m, QString p, QString pasta = {}, int status = stNFSeTransmissao, bool html = false)
            : metodo(m)
            , prefixo(std::move(p))
            , pastaLog(std::move(pasta))
            , statusEnvio(status)
            , copiarHtml(html)
        {
        }
        TMetodo metodo;
        QString prefixo;
        QString pastaLog;
        int statusEnvio;
        bool copiarHtml;
    };
    // The answer's lists emptied and the operation's status set.
    void IniciarFrame(TNFSeWebserviceResponse& resposta, int status);
    // Prepare, sign, validate, send and read, each only while no error was recorded; the status ends at 0
    // also when a step raises.
    void ExecutarFrame(TNFSeWebserviceResponse& resposta, int status, const std::function<void()>& preparar,
        const std::function<void()>& assinar, const std::function<Envio()>& envio,
        const std::function<void()>& tratarRetorno);
    void Enviar(TNFSeWebserviceResponse& resposta, const Envio& envio);
    const TDocElement& ElementoDoMetodo(TMetodo metodo) const;
    QString UrlDoMetodo(const TWebserviceInfo& info, TMetodo metodo) const;
    QString SchemaDoMetodo(TMetodo metodo) const;
    QString PastaEmitente(const std::function<QString(const QString&, const QString&)>& pasta) const;

    IComponenteNFSe* m_componente;
    TConfigGeral m_geral;
    TConfigWebServices m_webServices;
    TConfigMsgDados m_msgDados;
    TConfigAssinar m_assinar;
    TConfigSchemas m_schemas;
    QString m_nameSpacePadrao;
};

// A provider of the class with its defaults set (a constructor cannot reach the heir's Configuracao).
template <typename Provedor, typename... Args> std::shared_ptr<Provedor> CriarProvedorNFSe(Args&&... args)
{
    auto provedor = std::make_shared<Provedor>(std::forward<Args>(args)...);
    provedor->Configuracao();
    return provedor;
}

// Adds one error entry to the list of an answer.
void AdicionarErroNFSe(TNFSeWebserviceResponse& resposta, const QString& codigo, const QString& mensagem);
// The text of an exchange that failed: an answer whose XML could not be read is no lost connection (the municipality
// may have done what was asked, and is consulted).
QString TextoFalhaComunicacaoNFSe(const std::exception& erro);
// Keeps only letters, digits, "-" and "_" of a text that comes from a reply and becomes a file name.
QString NomeArquivoSeguro(const QString& texto);

} // namespace pellurix::dfe::nfse
