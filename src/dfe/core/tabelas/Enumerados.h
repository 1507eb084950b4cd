/*
 * Gives the coded fields of the fiscal layout, and some print and configuration options, distinct
 * types that the converters in Conversao.h accept and return. An enumerator's number is its
 * position in the list, not its fiscal code, so a value goes to and from a document through a
 * converter rather than a cast. Scoped enumerations keep the many shared prefixes apart and stop
 * one type from being passed for another. What a zeroed field means differs by type: some lists
 * open with an empty value, others with a real one.
 */
#pragma once

#include <cstdint>

// Enumerations of the coded fields of the NF-e/NFC-e layout 4.00 and of the DF-e events. Each is stored
// in one byte; the declaration order is the order of the codes in Conversao.cpp, so it must not change.
// Values named by their code keep the code in the name (cst00 is CST "00").
namespace pellurix::dfe {

enum class TdfxTipoEmissao : uint8_t {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
// A zeroed variable of this type is taProducao, so a forgotten assignment selects production, not
// homologation.
enum class TdfxTipoAmbiente : uint8_t { taProducao, taHomologacao };
enum class TdfxTipoImpressao : uint8_t { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };

// Declared here because the configuration and the print-outs share them; no code conversion.
enum class TForcarGeracaoTag : uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
// Zero means "always" here (taSempre) but "never" in TForcarGeracaoTag (fgtNunca), so the defaults
// of the two options are not interchangeable.
enum class TdfxTagAssinatura : uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum class TdfxPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum class TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum class TPosReciboLayout : uint8_t { prlPadrao, prlBarra };
enum class TdfxImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum class TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum class TDetFormato : uint8_t { tdetInteger, tdetMascara };

// The "none" value stands last, at 3; a zeroed field therefore says ipVista and must be set to
// ipNenhum explicitly.
enum class TdfxIndPag : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TdfxProcEmi : uint8_t {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
enum class TdfxOrig : uint8_t { orig0, orig1, orig2, orig3, orig4, orig5, orig6, orig7, orig8, orig9, origNenhuma };
// The empty value comes first, so a zeroed field carries no CSOSN. TdfxCSTICMS differs: its zero
// is the real code cst00.
enum class TdfxCSOSN : uint8_t {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};
// Positions do not follow the codes: cst20 is 2, cstVazio is 17, and cst02 is 21 because it stands
// after the variants. Comparing with < or > therefore says nothing about the order of the CST
// codes, and an empty CST has to be assigned as cstVazio.
enum class TdfxCSTICMS : uint8_t {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60,
    cst02,
    cst15,
    cst53,
    cst61
};
enum class TdfxModBC : uint8_t { modBC0, modBC1, modBC2, modBC3, modBCNenhuma };
enum class TdfxModBCST : uint8_t {
    modBCST0,
    modBCST1,
    modBCST2,
    modBCST3,
    modBCST4,
    modBCST5,
    modBCST6,
    // Fixed at 255, the largest value a uint8_t holds, so entries can be added after modBCST6 (6)
    // without moving it. The gap means this value must not index an array sized by the list;
    // modBCNenhuma of TdfxModBC, by contrast, is simply 4.
    modBCSTNenhuma = 255
};
// Up to mot12 the number is the code less one (mot1 is 0, mot12 is 11); then the codes jump, with
// mot16 at 12 and mot90 at 13, so no arithmetic turns one into the other.
enum class TdfxMotDesICMS : uint8_t {
    mot1,
    mot2,
    mot3,
    mot4,
    mot5,
    mot6,
    mot7,
    mot8,
    mot9,
    mot10,
    mot11,
    mot12,
    mot16,
    mot90,
    motNenhum = 255
};
// The codes 00, 49, 50 and 99 lead the list and the others follow, so ipi99 is 3 while ipi01 is 4.
// Range tests on the enumeration do not select ranges of codes.
enum class TdfxCSTIPI : uint8_t {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
enum class TdfxCSTPIS : uint8_t {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
// Lists the same codes in the same positions as TdfxCSTPIS (cof49 and pis49 are both 9, cof99 and
// pis99 both 32), yet the types do not convert into each other implicitly.
enum class TdfxCSTCOFINS : uint8_t {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
enum class TdfxIndProc : uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipCONFAZ, ipOutros };
enum class TdfxCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum class TdfxIndTot : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
enum class TdfxModRefECF : uint8_t { ecfVazio, ecf2B, ecf2C, ecf2D };
enum class TdfxCSitTrib : uint8_t { istVazio, istNormal, istRetida, istSubstituta, istIsenta };
enum class TdfxIdDest : uint8_t { doInterna, doInterestadual, doExterior };
enum class TdfxIndFinal : uint8_t { cfNao, cfConsumidorFinal };
enum class TdfxIndPres : uint8_t {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};
enum class TdfxTPag : uint8_t {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpDepositoBancario,
    fpPagamentoInstantaneo,
    fpTransferenciaBancaria,
    fpProgramaFidelidade,
    fpSemPagamento,
    fpRegimeEspecial,
    fpOutro
};
enum class TdfxTBand : uint8_t {
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcAlelo,
    bcBanesCard,
    bcCalCard,
    bcCredz,
    bcDiscover,
    bcGoodCard,
    bcGreenCard,
    bcHiper,
    bcJcB,
    bcMais,
    bcMaxVan,
    bcPolicard,
    bcRedeCompras,
    bcSodexo,
    bcValeCard,
    bcVerocheque,
    bcVR,
    bcTicket,
    bcOutros,
    // Distinct from bcOutros (27), which is an actual entry of the list; a zeroed field is neither
    // of them but bcVisa.
    bcNenhuma = 255
};
enum class TdfxCRegTrib : uint8_t {
    rtMicroempresaMunicipal,
    rtEstimativa,
    rtSociedadeProfissionais,
    rtCooperativa,
    rtMEI,
    rtMEEPP,
    rtNenhum
};
enum class TdfxIndIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };
enum class TdfxTpViaTransp : uint8_t {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvEmMaos,
    tvPorReboque
};
enum class TdfxTpIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
enum class TdfxIndISS : uint8_t {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
// Yes is 0 and no is 1, so casting to bool gives the opposite of the meaning; compare with the
// enumerators instead.
enum class TdfxIndIncentivo : uint8_t { iiSim, iiNao };
enum class TdfxTpAutor : uint8_t { taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros };
enum class TdfxIndOp : uint8_t { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
// Conversao.h only reads this type, through StrToSituacaoDFe; it declares no function that writes
// it back as a code. The same holds for TdfxModal.
enum class TdfxCSitNFe : uint8_t { snAutorizada, snDenegada, snCancelada, snEncerrada };
enum class TdfxModal : uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
enum class TdfxTpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum class TdfxTpNF : uint8_t { tnEntrada, tnSaida };
// Three states, not two: ispNenhum (0) is separate from ispNaoCompoe (1), so a test for non-zero
// would also accept "does not compose". TdfxIndSomaCOFINSST has the same shape.
enum class TdfxIndSomaPISST : uint8_t { ispNenhum, ispNaoCompoe, ispCompoe };
enum class TdfxIndSomaCOFINSST : uint8_t { iscNenhum, iscNaoCompoe, iscCompoe };

} // namespace pellurix::dfe
