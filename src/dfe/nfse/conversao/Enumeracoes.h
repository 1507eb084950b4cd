/*
 * Gives the NFS-e code its closed sets of values as unscoped, one-byte enums. No value has an
 * explicit number, so each is numbered by its position from 0, and that number is not the code
 * written to the XML. Text read from a document becomes a value through a StrTo function, and a
 * value becomes text again through the matching ToStr function. Because the enums are unscoped,
 * all value names share one namespace and must be unique across types, and values convert to int
 * silently. Inserting or moving a value renumbers those after it, so code that relies on ordinals
 * must change with it.
 */
#pragma once

#include <cstdint>

// The enumerations of the service invoice (NFS-e), of its provisional receipt (RPS), of the national
// standard's DPS and of the provider configuration. Values keep the names the layouts' code uses; the
// codes each value carries in the XML are in Conversao.h (or in the provider's own converters).
namespace pellurix::dfe::nfse {

// The RPS and the NFS-e.
enum TnfseNaturezaOperacao : uint8_t {
    no0,
    no1,
    no2,
    no3,
    no4,
    no5,
    no6,
    no7,
    no8,
    no9,
    no10,
    no11,
    no12,
    no13,
    no14,
    no15,
    // The sequence skips no16, so from here on the number in the name and the ordinal part ways:
    // no15 is 15, no17 is 16 and no101 is 45. Casting between the two gives a wrong nature of
    // operation; NaturezaOperacaoToStr and StrToNaturezaOperacao do the mapping.
    no17,
    no18,
    no50,
    no51,
    no52,
    no53,
    no54,
    no55,
    no56,
    no57,
    no58,
    no59,
    no60,
    no61,
    no62,
    no63,
    no64,
    no65,
    no66,
    no67,
    no68,
    no69,
    no70,
    no71,
    no72,
    no78,
    no79,
    no81,
    no91,
    no101,
    no102,
    no103,
    no104,
    no105,
    no106,
    no107,
    no108,
    no109,
    no110,
    no111,
    no112,
    no113,
    no114,
    no115,
    no116,
    no117,
    no118,
    no121,
    no200,
    no201,
    no300,
    no301,
    no400,
    no501,
    no511,
    no512,
    no515,
    no521,
    no522,
    no539,
    no541,
    no549,
    no551,
    no601,
    no611,
    no612,
    no613,
    no615,
    no616,
    no621,
    no622,
    no701,
    no711,
    no712,
    no901,
    no902,
    no911,
    no912,
    no921,
    no931,
    no951,
    no952,
    no971,
    no981,
    no991,
    // The "none" value sits at the end, with ordinal 101. A zero-initialised variable therefore
    // holds no0 and has to be set to noNenhum explicitly.
    noNenhum
};
// Conversao.h only reads this type from text. An unknown text still returns a usable-looking
// status, so the caller must check `ok` before acting on the result.
enum TStatusNFSe : uint8_t { snNormal, snCancelado, snSubstituido };
enum TTipoEmissao : uint8_t { teNormalNFSe, teContigenciaNFSe };
enum TEmpreitadaGlobal : uint8_t { EgConstrucaoCivil, EgOutros };
enum TnfseCanhoto : uint8_t { tcNenhum, tcCabecalho, tcRodape };
enum TRegRec : uint8_t {
    // Here the "none" value comes first, so a zero-initialised field means that no regime was
    // chosen; TFrmRec follows the same pattern.
    regNenhum,
    regMovimento,
    regCancelado,
    regIsento,
    regImune,
    regNaoIncidencia,
    regEstimativa,
    regSocLiberal,
    regSimplesNacional,
    regMEI
};
enum TFrmRec : uint8_t {
    frmNenhum,
    frmNormal,
    frmRetidoNaFonte,
    frmSimplesNacional,
    frmFixoAnual,
    frmSemRecolhimento,
    frmDevidoOutroMunicipio,
    frmFixoMensal
};
// The te prefix is shared with TTipoEmissao, TtpEmis and TtpEvento, so a new value must not repeat
// a name from those types, and the prefix alone does not tell which type a value belongs to.
enum TtpEmit : uint8_t { tePrestador, teTomador, teIntermediario };
enum TOptanteSN : uint8_t { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
enum TRegimeApuracaoSN : uint8_t { raFederaisMunicipalpeloSN, raFederaisSN, raFederaisMunicipalforaSN };

// The national standard's DPS and NFS-e: values named after their codes.
enum TcMotivo : uint8_t { cm01, cm02, cm03, cm04, cm05, cm99 };
enum TNaoNIF : uint8_t { tnnNaoInformado, tnnDispensado, tnnNaoExigencia };
enum TmdPrestacao : uint8_t { mp0, mp1, mp2, mp3, mp4 };
enum TvincPrest : uint8_t { vp0, vp1, vp2, vp3, vp4, vp5, vp6 };
// Numbering starts at 00 without gaps, so name and ordinal agree here (mcp08 is 8), as they do in
// TMecAFComexT up to mct26. A value inserted in the middle would end that match.
enum TMecAFComexP : uint8_t { mcp00, mcp01, mcp02, mcp03, mcp04, mcp05, mcp06, mcp07, mcp08 };
enum TMecAFComexT : uint8_t {
    mct00,
    mct01,
    mct02,
    mct03,
    mct04,
    mct05,
    mct06,
    mct07,
    mct08,
    mct09,
    mct10,
    mct11,
    mct12,
    mct13,
    mct14,
    mct15,
    mct16,
    mct17,
    mct18,
    mct19,
    mct20,
    mct21,
    mct22,
    mct23,
    mct24,
    mct25,
    mct26
};
enum TMovTempBens : uint8_t { mtb0, mtb1, mtb2, mtb3 };
// The names start at 1 but the ordinals at 0: cat1 is 0 and cat5 is 4. Tobjeto and TtpBM are
// shifted in the same way.
enum Tcateg : uint8_t { cat1, cat2, cat3, cat4, cat5 };
enum Tobjeto : uint8_t { obj1, obj2, obj3, obj4, obj5, obj6 };
enum TcategVeic : uint8_t { cv00, cv01, cv02, cv03, cv04, cv05, cv06, cv07, cv08, cv09, cv10 };
enum Trodagem : uint8_t { trSimples, trDupla };
// The ordinal is one below the name up to tdr8, which is 7; tdr99 then follows directly as 8. No
// fixed offset covers the whole type.
enum TtpDedRed : uint8_t { tdr1, tdr2, tdr3, tdr4, tdr5, tdr6, tdr7, tdr8, tdr99 };
enum TtribISSQN : uint8_t { tiOperacaoTributavel, tiImunidade, tiExportacao, tiNaoIncidencia };
// timNenhum takes ordinal 0 and pushes the rest up by one, so tim0 is 1 and tim5 is 6. This keeps
// "not informed" apart from tim0, which is a value of its own.
enum TtpImunidade : uint8_t { timNenhum, tim0, tim1, tim2, tim3, tim4, tim5 };
enum TtpRetISSQN : uint8_t { trNaoRetido, trRetidoPeloTomador, trRetidoPeloIntermediario };
enum TtpBM : uint8_t { tbm1, tbm2, tbm3 };
// With tsuNenhum at 0, tsu1 and tsu2 have ordinals equal to the numbers in their names.
enum TtpSusp : uint8_t { tsuNenhum, tsu1, tsu2 };
enum TCSTPisCofins : uint8_t { cst00, cst01, cst02, cst03, cst04, cst05, cst06, cst07, cst08, cst09 };
// trpcNenhum is last, unlike timNenhum and tsuNenhum, so a zero-initialised field reads as
// trpcRetido.
enum TtpRetPisCofins : uint8_t { trpcRetido, trpcNaoRetido, trpcNenhum };
// indNao is 0 and indSim is 1, so a truth test works as expected. TnfseSimNao has the opposite
// order: snSim is 0 and converts to false, so its values must be compared by name.
enum TindTotTrib : uint8_t { indNao, indSim };
// For this type and the next two, Conversao.h declares only the conversion from text to value.
enum TambGer : uint8_t { agPrefeitura, agSistemaNacional };
enum TtpEmis : uint8_t { tePadrao, teTransicao };
enum TprocEmi : uint8_t { peWebService, peWebFisco, peAppFisco };

// Other municipal layouts.
enum TTipoFrete : uint8_t { tfPrestador, tfTomador };
enum TOperacao : uint8_t {
    toSemDeducao,
    toComDeducaoMateriais,
    toImuneIsenta,
    toDevidoOutroMunicipio,
    toNaoTributavel
};
// The ordinals run one below the numbers in the names: tuUnid3 is 2 and tuUnid7 is 6.
enum TUnidade : uint8_t { tuHora, tuQtde, tuUnid3, tuUnid4, tuUnid5, tuUnid6, tuUnid7 };
enum TTipoLancamento : uint8_t {
    tlDevidoNoMunicPrestador,
    tlDevidoNoMunicTomador,
    tlSimplesNacional,
    tlIsentoImune,
    tlCancelado
};

// Operations, send modes, consultations, events and municipal parameters.
enum TMetodo : uint8_t {
    // MetodoNFSeToStr accepts these operations as plain ordinals, 0 to 24, so the order is part of
    // its contract: 9 must stay tmGerar for callers that pass an int.
    tmRecepcionar,
    tmConsultarSituacao,
    tmConsultarLote,
    tmConsultarNFSePorRps,
    tmConsultarNFSe,
    tmConsultarNFSePorFaixa,
    tmConsultarNFSeServicoPrestado,
    tmConsultarNFSeServicoTomado,
    tmCancelarNFSe,
    tmGerar,
    tmGerarLote,
    tmRecepcionarSincrono,
    tmSubstituirNFSe,
    tmAbrirSessao,
    tmFecharSessao,
    tmTeste,
    tmTodos,
    tmGerarToken,
    tmEnviarEvento,
    tmConsultarEvento,
    tmConsultarDFe,
    tmConsultarParam,
    tmConsultarSeqRps,
    tmConsultarLinkNFSe,
    // Ordinal 24, the last one MetodoNFSeToStr answers for; 25 gives the empty text. An operation
    // added after it needs that limit raised as well.
    tmConsultarNFSePorChave
};
enum TmodoEnvio : uint8_t { meAutomatico, meLoteAssincrono, meLoteSincrono, meUnitario, meTeste };
// The tc prefix is shared with TnfseCanhoto, whose tcNenhum is also 0. This type has no "none"
// value, so a zero-initialised variable means tcPorNumero.
enum TtpConsulta : uint8_t {
    tcPorNumero,
    tcPorFaixa,
    tcPorPeriodo,
    tcServicoPrestado,
    tcServicoTomado,
    tcPorCodigoVerificacao,
    tcPorChave
};
enum TtpEvento : uint8_t {
    teCancelamento,
    teCancelamentoSubstituicao,
    teAnaliseParaCancelamento,
    teCancelamentoDeferido,
    teCancelamentoIndeferido,
    teConfirmacaoPrestador,
    teConfirmacaoTomador,
    teConfirmacaoIntermediario,
    teConfirmacaoTacita,
    teRejeicaoPrestador,
    teRejeicaoTomador,
    teRejeicaoIntermediario,
    teAnulacaoRejeicao,
    teCancelamentoPorOficio,
    teBloqueioPorOficio,
    teDesbloqueioPorOficio
};
enum TParamMunic : uint8_t {
    pmAliquota,
    pmHistoricoAliquota,
    pmConvenio,
    pmRegimesEspeciais,
    pmRetencoes,
    pmBeneficios
};

// Configuration, the provider and the version.
enum TVersaoNFSe : uint8_t { ve100, ve101, ve102, ve103, ve200, ve201, ve202, ve203, ve204 };
// StrToProvedor matches "pro" plus the configured name against these value names, so renaming a
// value changes which configuration text selects it. For example, "betha" finds proBetha. Since
// ASCII case is ignored, two names must not differ only in case.
enum TnfseProvedor : uint8_t {
    // Also the result of StrToProvedor for an unknown name, so it cannot tell an unset provider
    // from a misspelt one.
    proNenhum,
    proPadraoNacional,
    proAbaco,
    proABase,
    proActcon,
    proAdm,
    proADPM,
    proAEG,
    proAgili,
    proAssessorPublico,
    proAsten,
    proBauhaus,
    proBetha,
    proBHISS,
    proCenti,
    proCIGA,
    proCitta,
    proConam,
    proContass,
    proCoplan,
    proCTA,
    proCTAConsult,
    proDataSmart,
    proDBSeller,
    proDeISS,
    proDesenvolve,
    proDigifred,
    proDSF,
    proeGoverneISS,
    // Distinct from proISSe further down: "eISS" selects this value and "ISSe" the other, because
    // only case is ignored, not letter order.
    proeISS,
    proEL,
    proEloTech,
    proEquiplano,
    proeReceita,
    proEtherium,
    proFacundo,
    proFGMaiss,
    profintelISS,
    proFiorilli,
    proFisco,
    proFISSLex,
    proFuturize,
    proGeisWeb,
    progeNFe,
    proGestaoISS,
    proGiap,
    proGinfes,
    proGiss,
    proGovBR,
    proGovDigital,
    proGoverna,
    proHorus,
    proiiBrasil,
    proInfisc,
    proIntertec,
    proIPM,
    proIsaneto,
    proISSBarueri,
    proISSCamacari,
    proISSCambe,
    proISSCuritiba,
    proISSDigital,
    proISSDSF,
    proISSe,
    proISSFortaleza,
    proISSGoiania,
    proISSIntel,
    proISSJoinville,
    proISSLegal,
    proISSLencois,
    proISSNatal,
    proISSNet,
    proISSPortoVelho,
    proISSRecife,
    proISSRio,
    proISSSalvador,
    proISSSaoPaulo,
    proISSSJP,
    proISSVitoria,
    proLexsom,
    proLibre,
    proLink3,
    proMegaSoft,
    proMetropolisWeb,
    proMitra,
    proModernizacaoPublica,
    proNEAInformatica,
    proNFSeBrasil,
    proNotaInteligente,
    proPrescon,
    proPriMax,
    proProdata,
    proPRODAUB,
    proPronim,
    proPublica,
    proPublicSoft,
    proRLZ,
    proSaatri,
    proSafeWeb,
    proSH3,
    proSiam,
    proSiapNet,
    proSiappa,
    proSiapSistemas,
    proSiat,
    proSigCorp,
    proSigep,
    proSigISS,
    proSigISSWeb,
    proSilTecnologia,
    proSimple,
    proSimplISS,
    proSintese,
    proSisPMJP,
    proSistemas4R,
    proSmarAPD,
    proSoftPlan,
    proSpeedGov,
    proSSInformatica,
    proSudoeste,
    proSysISS,
    proSystemPro,
    proTcheInfo,
    proTecnos,
    proThema,
    proTinus,
    proTiplan,
    proTributus,
    proVersaTecnologia,
    proVirtual,
    proWebFisco,
    proWebISS
};

// Coded by the provider's own converters, or settings.
enum TnfseSimNao : uint8_t { snSim, snNao };
enum TnfseRegimeEspecialTributacao : uint8_t {
    retNenhum,
    retMicroempresaMunicipal,
    retEstimativa,
    retSociedadeProfissionais,
    retCooperativa,
    retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP,
    retLucroReal,
    retLucroPresumido,
    retSimplesNacional,
    retImune,
    retEmpresaIndividualRELI,
    retEmpresaPP,
    retMicroEmpresario,
    retOutros,
    retMovimentoMensal,
    retISSQNAutonomos,
    retISSQNSociedade,
    retNotarioRegistrador,
    retTribFaturamentoVariavel,
    retFixo,
    retIsencao,
    retExigibSuspensaJudicial,
    retExigibSuspensaAdm
};
enum TStatusRPS : uint8_t { srNormal, srCancelado };
enum TTipoTributacaoRPS : uint8_t {
    // The first eight values come in pairs, noMun at the even ordinal and foraMun at the next odd
    // one: ttTribnoMunImune is 4 and ttTribforaMunImune is 5. The last three stand alone.
    ttTribnoMun,
    ttTribforaMun,
    ttTribnoMunIsento,
    ttTribforaMunIsento,
    ttTribnoMunImune,
    ttTribforaMunImune,
    ttTribnoMunSuspensa,
    ttTribforaMunSuspensa,
    ttExpServicos,
    ttSimplesNacional,
    ttRetidonoMun
};
enum TLogradouroLocalPrestacaoServico : uint8_t { llpTomador, llpPrestador };
enum TSituacaoTrib : uint8_t {
    tsTributadaNoPrestador,
    tsTibutadaNoTomador,
    tsIsenta,
    tsImune,
    tsNaoTributada,
    tsFixo,
    tsOutroMunicipio
};
enum TFormatoDiscriminacao : uint8_t { fdNenhum, fdConsolidado, fdTabulado, fdJson };
enum TLayout : uint8_t { loABRASF, loProprio };
enum TLayoutNFSe : uint8_t { lnfsProvedor, lnfsPadraoNacionalv1 };
// Three states instead of a bool, so that leaving the choice to the provider's configuration
// differs from an explicit yes or no. It is also the zero value.
enum TAssinaturas : uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum TTipoDANFSE : uint8_t { tpPadrao, tpISSDSF, tpFiorilli };

// Values of the model whose codes the provider converts.
enum TTipoRPS : uint8_t { trRPS, trNFConjugada, trCupom, trNenhum };
enum TnfseExigibilidadeISS : uint8_t {
    exiExigivel,
    exiNaoIncidencia,
    exiIsencao,
    exiExportacao,
    exiImunidade,
    exiSuspensaDecisaoJudicial,
    exiSuspensaProcessoAdministrativo,
    exiISSFixo
};
// stNenhum is last, with ordinal 3, so a zero-initialised field says stRetencao.
// TnfseResponsavelRetencao and TTipoRPS also end with their "none" value and need the same
// explicit initialisation.
enum TnfseSituacaoTributaria : uint8_t { stRetencao, stNormal, stSubstituicao, stNenhum };
enum TnfseResponsavelRetencao : uint8_t { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
enum TTipoPessoa : uint8_t { tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais };

// Codes some providers use and the provider base converts (values in the order of their tables).
enum TSituacaoLoteRps : uint8_t { sLoteNaoRecibido, sLoteNaoProcessado, sLoteProcessadoErro, sLoteProcessadoSucesso };
// Shares the tt prefix with TTipoTributacaoRPS but has its own ordinals: ttImune is 2 here, while
// ttTribnoMunImune is 4 there. Both convert to int, so comparing across the two types can compile
// and still mean nothing.
enum TTributacao : uint8_t {
    ttIsentaISS,
    ttNaoIncidencianoMunic,
    ttImune,
    ttExigibilidadeSusp,
    ttNaoTributavel,
    ttTributavel,
    ttTributavelFixo,
    ttTributavelSN,
    ttMEI
};
enum TTipoDeducao : uint8_t {
    tdNenhum,
    tdMateriais,
    tdPercentual,
    tdValor,
    tdPercMateriais,
    tdVeiculacao,
    tdIntermediacao,
    tdOutros
};
// There is no "none" value: a zero-initialised field already states cpAVista, so an absent
// condition has to be tracked separately.
enum TCondicao : uint8_t { cpAVista, cpAPrazo, cpNaApresentacao, cpCartaoCredito, cpCartaoDebito };

} // namespace pellurix::dfe::nfse
