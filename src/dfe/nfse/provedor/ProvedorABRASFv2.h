#pragma once

#include "dfe/nfse/provedor/ProvedorBase.h"

// The provider of the ABRASF version 2 family: the messages of its operations and the reading of its
// answers. Heirs (the ISSNet 2.04 provider) change the configuration and a few message builders.
namespace pellurix::dfe {
class TDfxXmlNode;
}

namespace pellurix::dfe::nfse {

// The NFS-e schema namespace and the web-service target namespace the ABRASF standard fixes.
extern const QString kNameSpaceAbrasf;
extern const QString kNameSpaceServicoAbrasf;

class TDfxNFSeProviderABRASFv2 : public TDfxNFSeXProvider {
public:
    using TDfxNFSeXProvider::TDfxNFSeXProvider;

    void Configuracao() override;

    // A message with text whose code contains "L000" is an alert; any other message with text an error.
    virtual bool EhAlerta(const QString& codigo, const QString& mensagem) const;
    virtual bool EhErro(const QString& codigo, const QString& mensagem) const;
    // The message lists below the node into the answer's errors and alerts.
    void LerMensagens(const TDfxXmlNode* no, const QString& elementoMensagem, const QString& elementoLista,
        TNFSeWebserviceResponse& resposta) const;

protected:
    void PrepararEmitir(TNFSeEmiteResponse& resposta) override;
    virtual void MontarMsgEmitir(TNFSeEmiteResponse& resposta, const TNFSeParamsResponse& params);
    void TratarRetornoEmitir(TNFSeEmiteResponse& resposta) override;

    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& resposta) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& resposta) override;

    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& resposta) override;
    virtual void MontarMsgConsultaLoteRps(TNFSeConsultaLoteRpsResponse& resposta, const TNFSeParamsResponse& params);
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& resposta) override;

    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& resposta) override;
    virtual void MontarMsgConsultaNFSeporRps(
        TNFSeConsultaNFSeporRpsResponse& resposta, const TNFSeParamsResponse& params);
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& resposta) override;

    // By the query kind: range, services rendered, services taken; the others are not offered.
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& resposta) override;
    void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& resposta) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& resposta) override;

    virtual void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& resposta);
    virtual void MontarMsgConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& resposta, const TNFSeParamsResponse& params);
    virtual void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& resposta);
    virtual void MontarMsgConsultaNFSeServicoPrestado(
        TNFSeConsultaNFSeResponse& resposta, const TNFSeParamsResponse& params);
    virtual void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& resposta);
    virtual void MontarMsgConsultaNFSeServicoTomado(
        TNFSeConsultaNFSeResponse& resposta, const TNFSeParamsResponse& params);

    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& resposta) override;

    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& resposta) override;
    virtual void MontarMsgCancelarNFSe(TNFSeCancelaNFSeResponse& resposta, const TNFSeParamsResponse& params);
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& resposta) override;

    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& resposta) override;
    virtual void MontarMsgSubstituirNFSe(TNFSeSubstituiNFSeResponse& resposta, const TNFSeParamsResponse& params);
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& resposta) override;

    void PrepararGerarToken(TNFSeGerarTokenResponse& resposta) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& resposta) override;
    void PrepararConsultarEvento(TNFSeConsultarEventoResponse& resposta) override;
    void PrepararConsultarDFe(TNFSeConsultarDFeResponse& resposta) override;
    void PrepararConsultarParam(TNFSeConsultarParamResponse& resposta) override;
    void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& resposta) override;

    // The root's declarations, the message prefix and the inner prefix by the namespace rule; without
    // the RPS part the declaration of the operation's namespace alone.
    void DefinirNamespaces(const QString& nameSpace, TNFSeParamsResponse& params, bool comRps = true);
    // "<P root decl>" + content + "</P root>".
    static QString ElementoRaiz(const TNFSeParamsResponse& params, const QString& conteudo);
    // The issuer's CNPJ and registration in the element named (Prestador, Consulente).
    QString GrupoEmitente(const QString& elemento, const QString& prefixo, const QString& prefixoTipos) const;
    // The NFS-e query: the issuer in its element, the query's groups and the page.
    QString MensagemConsultaNFSe(const TNFSeConsultaNFSeResponse& resposta, const TNFSeParamsResponse& params,
        const QString& elementoEmitente) const;
    // The cancellation request with the municipality code given.
    QString MensagemCancelamento(const TNFSeCancelaNFSeResponse& resposta, const TNFSeParamsResponse& params,
        const QString& codigoMunicipio) const;
    // The RPS of the note written, signed when asked, saved and made ready for a message (bare "<Rps>").
    // Empty with "X801" in the answer when the signing fails.
    QString RpsParaMensagem(TNotaFiscal& nota, bool assinar, TNFSeWebserviceResponse& resposta);
    // Reads one returned NFS-e (its Nfse element and its CompNfse) into a summary entry and a note, and
    // saves the note's file; false when the NFS-e or its declaration is incomplete.
    bool LerNfseRetornada(const TDfxXmlNode* nfse, const TDfxXmlNode* compNfse, TNFSeWebserviceResponse& resposta,
        QString& codigoVerificacao);
    // The status back to idle, then the refusal of an operation this provider does not offer.
    [[noreturn]] void NaoOferecido();

private:
    // The NFS-e of the lists of the range, services and batch queries; `loteRps` for the batch query.
    void LerListaNfse(TNFSeWebserviceResponse& resposta, QString& codigoVerificacao, bool loteRps, bool listaOpcional);
    void LerRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& resposta, bool listaOpcional);
    QString LerGrupoSubstituicao(const TDfxXmlNode* grupo, TNFSeSubstituiNFSeResponse& resposta);
    QString IdentificadorAssinatura();
};

} // namespace pellurix::dfe::nfse
