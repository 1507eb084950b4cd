/*
 * Holds the service part of a note as plain data, without methods, checks or arithmetic, so a
 * total is whatever its writer stored. TDadosServico is the root and holds the other groups as
 * members. Amounts stand at two levels, TValores for the whole service and
 * TItemServicoCollectionItem for one line of it, and nothing here keeps them in step. Each type is
 * declared before the one that holds it by value, an order the compiler needs. The enum and int
 * fields carry initialisers because they would otherwise start with an indeterminate value.
 */
#pragma once

#include "dfe/nfse/modelo/Partes.h"

// The service of an RPS/NFS-e: its values, its itemised services and the groups of the national
// standard. Money, rates and quantities are exact decimals.
namespace pellurix::dfe::nfse {

// Sits in TValores beside flat ISS fields such as IssRetido and Aliquota. The two sets are
// independent: filling tpRetISSQN or pAliq here does not change those.
struct TtribMun {
    TtribISSQN tribISSQN = tiOperacaoTributavel;
    int cPaisResult = 0;
    TtpBM tpBM = tbm1;
    QString nBM;
    Decimal vRedBCBM;
    Decimal pRedBCBM;
    TtpSusp tpSusp = tsuNenhum;
    QString nProcesso;
    TtpImunidade tpImunidade = timNenhum;
    Decimal pAliq;
    TtpRetISSQN tpRetISSQN = trNaoRetido;
};

// tpRetPisCofins starts at trpcRetido, while RetidoPis and RetidoCofins in TValores start at
// snNao, so an untouched pair does not agree by default.
struct TtribFed {
    TCSTPisCofins CST = cst00;
    Decimal vBCPisCofins;
    Decimal pAliqPis;
    Decimal pAliqCofins;
    Decimal vPis;
    Decimal vCofins;
    TtpRetPisCofins tpRetPisCofins = trpcRetido;
    Decimal vRetCP;
    Decimal vRetIRRF;
    Decimal vRetCSLL;
};

// The v and p fields run in parallel for the same three levels. Neither set is derived from the
// other, and indTotTrib starts at indNao whatever they hold.
struct TtotTrib {
    Decimal vTotTribFed;
    Decimal vTotTribEst;
    Decimal vTotTribMun;
    Decimal pTotTribFed;
    Decimal pTotTribEst;
    Decimal pTotTribMun;
    TindTotTrib indTotTrib = indNao;
    Decimal pTotTribSN;
};

// A deduction document (other layouts).
struct TDocDeducaoCollectionItem {
    // The document can be named through four separate strings. No field tells which one is in use,
    // so a reader has to test them for emptiness.
    QString chNFSe;
    QString chNFe;
    QString nDocFisc;
    QString nDoc;
    TtpDedRed tpDedRed = tdr1;
    QString xDescOutDed;
    QDateTime dtEmiDoc;
    Decimal vDedutivelRedutivel;
    Decimal vDeducaoReducao;
    TDadosPessoa fornec;
};
using TDocDeducaoCollection = TDfxObjectList<TDocDeducaoCollectionItem>;

struct TValores {
    Decimal ValorServicos;
    Decimal ValorDeducoes;
    Decimal ValorPis;
    Decimal ValorCofins;
    Decimal ValorInss;
    Decimal ValorIr;
    Decimal ValorCsll;
    Decimal ValorCpp;
    // Uses its own enum and not the yes/no one of the flags below, because the ISS has a third
    // state, substitution.
    TnfseSituacaoTributaria IssRetido = stNormal;
    Decimal ValorIss;
    Decimal OutrasRetencoes;
    Decimal BaseCalculo;
    Decimal Aliquota; // percent
    Decimal AliquotaPis;
    Decimal AliquotaCofins;
    Decimal AliquotaInss;
    Decimal AliquotaIr;
    Decimal AliquotaCsll;
    Decimal AliquotaCpp;
    Decimal ValorLiquidoNfse;
    Decimal ValorIssRetido;
    Decimal DescontoCondicionado;
    Decimal DescontoIncondicionado;
    Decimal ValTotTributos;
    Decimal IrrfIndenizacao;
    // These flags are not tied to the amounts: ValorPis can be filled while RetidoPis stays snNao,
    // so both must be read to know whether a tax was withheld.
    TnfseSimNao RetidoPis = snNao;
    TnfseSimNao RetidoCofins = snNao;
    TnfseSimNao RetidoInss = snNao;
    TnfseSimNao RetidoIr = snNao;
    TnfseSimNao RetidoCsll = snNao;
    TnfseSimNao RetidoCpp = snNao;
    Decimal QuantDiarias;
    Decimal ValorTTS;
    Decimal RetencoesFederais; // filled by the readers
    Decimal ValorTotalNotaFiscal; // filled by the readers
    TDocDeducaoCollection DocDeducao;
    TtribMun tribMun;
    TtribFed tribFed;
    TtotTrib totTrib;
};

// The single deduction inside one item. It has no DeducaoPor, which only the entries of the
// service-wide Deducao list carry.
struct TDadosDeducao {
    QString TipoDeducao;
    QString CpfCnpj;
    QString NumeroNFReferencia;
    Decimal ValorTotalReferencia;
    Decimal PercentualDeduzir;
    Decimal ValorDeduzir;
};

struct TDadosProfissionalParceiro {
    TIdentificacao IdentificacaoParceiro;
    QString RazaoSocial;
    Decimal PercentualProfissionalParceiro;
};

// One line of the service with its own base, rate and value for ISS and for each of CSLL, PIS,
// COFINS, INSS and IR. CPP and the federal retention flags exist only in TValores.
struct TItemServicoCollectionItem {
    QString ItemListaServico;
    QString Descricao;
    // An item whose unit is never set still carries "UN"; assigning an empty string removes it.
    QString Unidade = QStringLiteral("UN");
    Decimal Quantidade;
    Decimal ValorUnitario;
    Decimal ValorTotal;
    Decimal BaseCalculo;
    Decimal ValorDeducoes;
    Decimal DescontoCondicionado;
    Decimal DescontoIncondicionado;
    Decimal Aliquota;
    Decimal ValorIss;
    Decimal ValorIssRetido;
    Decimal BaseCalculoCsll;
    Decimal AliquotaCsll;
    Decimal ValorCsll;
    Decimal BaseCalculoPis;
    Decimal AliquotaPis;
    Decimal ValorPis;
    Decimal BaseCalculoCofins;
    Decimal AliquotaCofins;
    Decimal ValorCofins;
    Decimal BaseCalculoInss;
    Decimal AliquotaInss;
    Decimal ValorInss;
    Decimal BaseCalculoIr;
    Decimal AliquotaIr;
    Decimal ValorIr;
    QString CodigoCnae;
    TDadosDeducao DadosDeducao;
    TDadosProfissionalParceiro DadosProfissionalParceiro;
};
using TItemServicoCollection = TDfxObjectList<TItemServicoCollectionItem>;

struct TDeducaoCollectionItem {
    QString DeducaoPor;
    QString TipoDeducao;
    QString CpfCnpjReferencia;
    QString NumeroNFReferencia;
    Decimal ValorTotalReferencia;
    Decimal PercentualDeduzir;
    Decimal ValorDeduzir;
};
using TDeducaoCollection = TDfxObjectList<TDeducaoCollectionItem>;

// The tax is identified by its Codigo and not by a dedicated member as in TValores, so another tax
// needs no new field.
struct TImpostoCollectionItem {
    QString Codigo;
    QString Descricao;
    Decimal Aliquota;
    Decimal Valor;
};
using TImpostoCollection = TDfxObjectList<TImpostoCollectionItem>;

// Groups of the national standard (other layouts).
struct TComExterior {
    TmdPrestacao mdPrestacao = mp0;
    TvincPrest vincPrest = vp0;
    int tpMoeda = 0;
    Decimal vServMoeda;
    TMecAFComexP mecAFComexP = mcp00;
    TMecAFComexT mecAFComexT = mct00;
    TMovTempBens movTempBens = mtb0;
    QString nDI;
    QString nRE;
    int mdic = 0;
};

struct TLocacao {
    Tcateg categ = cat1;
    Tobjeto objeto = obj1;
    QString extensao;
    int nPostes = 0;
};

struct TEvento {
    // Both dates below start as invalid QDateTime values, so test isValid before formatting them.
    QString xNome;
    QDateTime dtIni;
    QDateTime dtFim;
    QString idAtvEvt;
    TEndereco Endereco;
};

struct TExplRod {
    TcategVeic categVeic = cv00;
    int nEixos = 0;
    Trodagem rodagem = trSimples;
    QString sentido;
    QString placa;
    QString codAcessoPed;
    QString codContrato;
};

struct TinfoCompl {
    QString idDocTec;
    QString docRef;
    QString xInfComp;
};

struct TDadosServico {
    TValores Valores;
    QString ItemListaServico;
    QString CodigoCnae;
    QString CodigoTributacaoMunicipio;
    QString xCodigoTributacaoMunicipio;
    QString Discriminacao;
    QString CodigoMunicipio;
    QString xMunicipio; // name "/" state, filled by the readers
    int CodigoPais = 0;
    TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
    // An int, whereas CodigoMunicipio is text, so comparing the two needs a conversion. It starts
    // at 0.
    int MunicipioIncidencia = 0;
    QString NumeroProcesso;
    QString xItemListaServico;
    TItemServicoCollection ItemServico;
    TnfseResponsavelRetencao ResponsavelRetencao = rtTomador;
    TDeducaoCollection Deducao;
    QString UFPrestacao;
    TTipoLancamento TipoLancamento = tlDevidoNoMunicPrestador;
    QString CodigoNbs;
    QString IdentifNaoExigibilidade;
    QString xMunicipioIncidencia;
    TEndereco Endereco;
    QString InfAdicional;
    TComExterior comExt;
    TLocacao Locacao;
    TEvento Evento;
    TExplRod explRod;
    TinfoCompl infoCompl;
    TImpostoCollection Imposto;
};

} // namespace pellurix::dfe::nfse
