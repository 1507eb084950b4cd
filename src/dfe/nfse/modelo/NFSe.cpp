/*
 * Resets a document in place, and the constructor runs the same code, so new and cleared objects
 * share these defaults. Members not assigned here keep their values.
 */
#include "dfe/nfse/modelo/NFSe.h"

namespace pellurix::dfe::nfse {

void TNFSe::Clear()
{
    SituacaoNfse = snNormal;
    NomeArq.clear();
    // Only the type is reset, because the number and series must outlast the call; the replaced
    // RPS below is reset whole.
    IdentificacaoRps.Tipo = trRPS;
    DataEmissao = {};
    NaturezaOperacao = no1;
    RegimeEspecialTributacao = retNenhum;
    OptanteSimplesNacional = snNao;
    OptanteMEISimei = snNao;
    LogradouLocalPrestacaoServico = llpTomador;
    IncentivadorCultural = snNao;
    StatusRps = srNormal;
    RpsSubstituido = {};
    // Only the item and deduction lists are emptied; the other service data stays.
    Servico.ItemServico.Clear();
    Servico.Deducao.Clear();
    Quartos.Clear();
    CondicaoPagamento.Parcelas.Clear();
    Numero.clear();
    CodigoVerificacao.clear();
    Competencia = {};
    NfseSubstituida.clear();
    OutrasInformacoes.clear();
    m_informacoesComplementares.clear();
    ValorCredito = {};
    NfseCancelamento.DataHora = {};
    NfseSubstituidora.clear();
    TipoEmissao = teNormalNFSe;
    EmpreitadaGlobal = EgOutros;
    ModeloNFSe.clear();
    Canhoto = tcNenhum;
    Despesa.Clear();
    email.Clear();
    Genericos.Clear();
    verAplic.clear();
    OptanteSN = osnNaoOptante;
    RegimeApuracaoSN = raFederaisMunicipalpeloSN;
}

} // namespace pellurix::dfe::nfse
