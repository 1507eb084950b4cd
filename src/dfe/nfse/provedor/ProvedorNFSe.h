#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>
#include <memory>

// The provider as the component, the layout writers and the readers see it: its configuration, its
// operations and its code converters.
namespace pellurix::dfe::nfse {

class TNFSe;

class TConfigGeral;
class TConfigWebServices;
struct TConfigMsgDados;
struct TConfigAssinar;
struct TConfigSchemas;

class IDfxNFSeXProvider {
public:
    virtual ~IDfxNFSeXProvider() = default;
    virtual TConfigGeral& GetConfigGeral() = 0;
    virtual TConfigWebServices& GetConfigWebServices() = 0;
    virtual TConfigMsgDados& GetConfigMsgDados() = 0;
    virtual TConfigAssinar& GetConfigAssinar() = 0;
    virtual TConfigSchemas& GetConfigSchemas() = 0;
    virtual QString GetSchemaPath() = 0;

    virtual bool GerarXml(TNFSe& nfse, QString& xml, QString& alertas) = 0;
    virtual bool LerXml(const QString& xml, TNFSe& nfse, int& tipoDocumento, QString& xmlLido) = 0;
    virtual void GeraLote() = 0;
    virtual void Emite() = 0;
    virtual void ConsultaSituacao() = 0;
    virtual void ConsultaLoteRps() = 0;
    virtual void ConsultaNFSeporRps() = 0;
    virtual void ConsultaNFSe() = 0;
    virtual void ConsultaLinkNFSe() = 0;
    virtual void CancelaNFSe() = 0;
    virtual void SubstituiNFSe() = 0;
    virtual void GerarToken() = 0;
    virtual void EnviarEvento() = 0;
    virtual void ConsultarEvento() = 0;
    virtual void ConsultarDFe() = 0;
    virtual void ConsultarParam() = 0;
    virtual void ConsultarSeqRps() = 0;

    // Codes of the provider. Unknown codes give the table's first value with ok false; values without a
    // code give an empty text.
    virtual QString SituacaoLoteRpsToStr(TSituacaoLoteRps t) = 0;
    virtual TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const QString& s) = 0;
    virtual QString SituacaoLoteRpsDescricao(TSituacaoLoteRps t) = 0;
    virtual QString SimNaoToStr(TnfseSimNao t) = 0;
    virtual TnfseSimNao StrToSimNao(bool& ok, const QString& s) = 0;
    virtual QString SimNaoDescricao(TnfseSimNao t) = 0;
    virtual QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) = 0;
    virtual TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s) = 0;
    virtual QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) = 0;
    virtual QString SituacaoTributariaToStr(TnfseSituacaoTributaria t) = 0;
    virtual TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s) = 0;
    virtual QString SituacaoTributariaDescricao(TnfseSituacaoTributaria t) = 0;
    virtual QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) = 0;
    virtual TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) = 0;
    virtual QString ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) = 0;
    virtual QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) = 0;
    virtual QString TipoPessoaToStr(TTipoPessoa t) = 0;
    virtual TTipoPessoa StrToTipoPessoa(bool& ok, const QString& s) = 0;
    virtual QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t) = 0;
    virtual TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s) = 0;
    virtual QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) = 0;
    virtual QString TipoRPSToStr(TTipoRPS t) = 0;
    virtual TTipoRPS StrToTipoRPS(bool& ok, const QString& s) = 0;
    virtual QString SituacaoTribToStr(TSituacaoTrib t) = 0;
    virtual TSituacaoTrib StrToSituacaoTrib(bool& ok, const QString& s) = 0;
    virtual QString TributacaoToStr(TTributacao t) = 0;
    virtual TTributacao StrToTributacao(bool& ok, const QString& s) = 0;
    virtual QString TributacaoDescricao(TTributacao t) = 0;
    virtual QString TipoDeducaoToStr(TTipoDeducao t) = 0;
    virtual TTipoDeducao StrToTipoDeducao(bool& ok, const QString& s) = 0;
    virtual QString TipoTributacaoRPSToStr(TTipoTributacaoRPS t) = 0;
    virtual TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const QString& s) = 0;
    virtual QString CondicaoPagamentoToStr(TCondicao t) = 0;
    virtual TCondicao StrToCondicaoPagamento(bool& ok, const QString& s) = 0;
    virtual QString StatusRPSToStr(TStatusRPS t) = 0;
    virtual TStatusRPS StrToStatusRPS(bool& ok, const QString& s) = 0;
};

// A layout writer or reader made for the provider, with its own configuration step run (a constructor
// cannot reach the layout's override).
template <typename Classe> std::unique_ptr<Classe> CriarParaProvedor(IDfxNFSeXProvider& provedor)
{
    auto objeto = std::make_unique<Classe>(provedor);
    objeto->Configuracao();
    return objeto;
}

} // namespace pellurix::dfe::nfse
