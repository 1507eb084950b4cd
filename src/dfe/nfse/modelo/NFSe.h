#pragma once

#include "dfe/nfse/modelo/Servico.h"

// One RPS and the NFS-e issued from it: what the emission fills, the layout writer turns into XML and
// the layout reader fills back from the municipality's answer. It owns every part and list it holds.
namespace pellurix::dfe::nfse {

class TNFSe {
public:
    TNFSe() { Clear(); }
    TNFSe(const TNFSe&) = delete;
    TNFSe& operator=(const TNFSe&) = delete;

    // Back to the defaults of a new document and every list emptied; the RPS number and series, the
    // environment and the tax-burden values stay (the emission set them for the whole run).
    void Clear();

    const QString& InformacoesComplementares() const { return m_informacoesComplementares; }
    void SetInformacoesComplementares(const QString& texto) { m_informacoesComplementares = texto; }

    // The document takes the list given; the one it held is freed.
    void SetQuartos(TQuartoCollection&& lista) { Quartos = std::move(lista); }
    void SetEmail(TemailCollection&& lista) { email = std::move(lista); }
    void SetGenericos(TGenericosCollection&& lista) { Genericos = std::move(lista); }
    void SetDespesa(TDespesaCollection&& lista) { Despesa = std::move(lista); }

    int Situacao = 0;
    TStatusNFSe SituacaoNfse = snNormal;
    QString NomeArq;
    TInfID InfID;
    TIdentificacaoRps IdentificacaoRps;
    QDateTime DataEmissao;
    TnfseNaturezaOperacao NaturezaOperacao = no1;
    TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
    TnfseSimNao OptanteSimplesNacional = snNao;
    TnfseSimNao OptanteMEISimei = snNao;
    QDateTime DataOptanteSimplesNacional;
    TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = llpTomador;
    TnfseSimNao IncentivadorCultural = snNao;
    TnfseSimNao Producao = snSim;
    TStatusRPS StatusRps = srNormal;
    TIdentificacaoRps RpsSubstituido;
    QDateTime DataEmissaoRps;
    QString SeriePrestacao;
    TDadosServico Servico;
    TQuartoCollection Quartos;
    TDadosPrestador Prestador;
    TDadosTomador Tomador;
    TDadosIntermediario Intermediario;
    TDadosConstrucaoCivil ConstrucaoCivil;
    TnfseSimNao DeducaoMateriais = snSim;
    TCondicaoPagamento CondicaoPagamento;
    QDateTime DataPagamento;
    QString Numero;
    QString CodigoVerificacao;
    QDateTime Competencia;
    QString NfseSubstituida;
    QString OutrasInformacoes;
    Decimal ValorCredito;
    TIdentificacaoOrgaoGerador OrgaoGerador;
    TValoresNfse ValoresNfse;
    QString ChaveAcesso;
    QString Link;
    QString NumeroLote;
    QString DescricaoCodigoTributacaoMunicipio;
    QDateTime dhRecebimento;
    TConfirmacaoCancelamento NfseCancelamento;
    QString NfseSubstituidora;
    QString MotivoCancelamento;
    QString CodigoCancelamento;
    QString IdentificacaoRemessa;
    int cNFSe = 0;
    QString refNF;
    TTipoEmissao TipoEmissao = teNormalNFSe;
    TEmpreitadaGlobal EmpreitadaGlobal = EgOutros;
    QString ModeloNFSe;
    TnfseCanhoto Canhoto = tcNenhum;
    TDadosTransportadora Transportadora;
    TDespesaCollection Despesa;
    QString TipoRecolhimento;
    TemailCollection email;
    TTipoTributacaoRPS TipoTributacaoRPS = ttTribnoMun;
    QString Assinatura;
    TRegRec RegRec = regNenhum;
    TFrmRec FrmRec = frmNenhum;
    Decimal PercentualCargaTributaria;
    Decimal ValorCargaTributaria;
    Decimal PercentualCargaTributariaMunicipal;
    Decimal ValorCargaTributariaMunicipal;
    Decimal PercentualCargaTributariaEstadual;
    Decimal ValorCargaTributariaEstadual;
    int TipoNota = 0;
    QString SiglaUF;
    int EspecieDocumento = 0;
    int SerieTalonario = 0;
    int FormaPagamento = 0;
    int NumeroParcelas = 0;
    int id_sis_legado = 0;
    TSituacaoTrib SituacaoTrib = tsTributadaNoPrestador;
    TGenericosCollection Genericos;
    QString verAplic;
    TtpEmit tpEmit = tePrestador;
    TOptanteSN OptanteSN = osnNaoOptante;
    TRegimeApuracaoSN RegimeApuracaoSN = raFederaisMunicipalpeloSN;
    TSubstituicao subst;
    TinfNFSe infNFSe;
    QString EqptoRecibo;
    QDateTime Vencimento;

private:
    QString m_informacoesComplementares;
};

} // namespace pellurix::dfe::nfse
