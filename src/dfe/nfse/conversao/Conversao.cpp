/*
 * Translates the enumerations of the NFS-e layouts to and from their codes, and some of them to
 * descriptive texts, through constant tables. The functions named ToStr, ToDesc and StrTo pick a
 * table and hand it to one of two templates, which call the shared lookup; no state is kept
 * between calls. Two paths differ: methods given as a plain int are checked against a range first,
 * and providers are found by their position in a list of names. Both of these depend on the order
 * of the enumerators, so a change to the enumerations must be matched here.
 */
#include "dfe/nfse/conversao/Conversao.h"

#include "dfe/core/tabelas/Enumerado.h"

#include <span>

namespace pellurix::dfe::nfse {

namespace {

// Hands the text over as it came, without the trimming that the ABRASF counterpart does before its
// lookup. The table is taken by reference to an array, so its length is deduced and cannot drift
// from the rows.
template <typename E, std::size_t N> E deCodigoConversao(bool& ok, const QString& s, const ParCodigo<E> (&tabela)[N])
{
    return StrToEnumerado<E>(ok, s, std::span<const ParCodigo<E>>(tabela));
}

// The enumeration type is deduced from both the value and the table, so pairing a value with the
// table of another enumeration does not compile.
template <typename E, std::size_t N> QString paraCodigoConversao(E valor, const ParCodigo<E> (&tabela)[N])
{
    return EnumeradoToStr<E>(valor, std::span<const ParCodigo<E>>(tabela));
}

// noNenhum has no code: it writes nothing and no text reads as it.
constexpr ParCodigo<TnfseNaturezaOperacao> kNaturezaOperacao[] = { { u"0", no0 }, { u"1", no1 }, { u"2", no2 },
    { u"3", no3 }, { u"4", no4 }, { u"5", no5 }, { u"6", no6 }, { u"7", no7 }, { u"8", no8 }, { u"9", no9 },
    { u"10", no10 }, { u"11", no11 }, { u"12", no12 }, { u"13", no13 }, { u"14", no14 }, { u"15", no15 },
    { u"17", no17 }, { u"18", no18 }, { u"50", no50 }, { u"51", no51 }, { u"52", no52 }, { u"53", no53 },
    { u"54", no54 }, { u"55", no55 }, { u"56", no56 }, { u"57", no57 }, { u"58", no58 }, { u"59", no59 },
    { u"60", no60 }, { u"61", no61 }, { u"62", no62 }, { u"63", no63 }, { u"64", no64 }, { u"65", no65 },
    { u"66", no66 }, { u"67", no67 }, { u"68", no68 }, { u"69", no69 }, { u"70", no70 }, { u"71", no71 },
    { u"72", no72 }, { u"78", no78 }, { u"79", no79 }, { u"81", no81 }, { u"91", no91 }, { u"101", no101 },
    { u"102", no102 }, { u"103", no103 }, { u"104", no104 }, { u"105", no105 }, { u"106", no106 }, { u"107", no107 },
    { u"108", no108 }, { u"109", no109 }, { u"110", no110 }, { u"111", no111 }, { u"112", no112 }, { u"113", no113 },
    { u"114", no114 }, { u"115", no115 }, { u"116", no116 }, { u"117", no117 }, { u"118", no118 }, { u"121", no121 },
    { u"200", no200 }, { u"201", no201 }, { u"300", no300 }, { u"301", no301 }, { u"400", no400 }, { u"501", no501 },
    { u"511", no511 }, { u"512", no512 }, { u"515", no515 }, { u"521", no521 }, { u"522", no522 }, { u"539", no539 },
    { u"541", no541 }, { u"549", no549 }, { u"551", no551 }, { u"601", no601 }, { u"611", no611 }, { u"612", no612 },
    { u"613", no613 }, { u"615", no615 }, { u"616", no616 }, { u"621", no621 }, { u"622", no622 }, { u"701", no701 },
    { u"711", no711 }, { u"712", no712 }, { u"901", no901 }, { u"902", no902 }, { u"911", no911 }, { u"912", no912 },
    { u"921", no921 }, { u"931", no931 }, { u"951", no951 }, { u"952", no952 }, { u"971", no971 }, { u"981", no981 },
    { u"991", no991 } };

// "1" and "2" mean normal and cancelled as in the RPS status codes; "3", substituted, has no
// counterpart there.
constexpr ParCodigo<TStatusNFSe> kStatusNFSe[] = { { u"1", snNormal }, { u"2", snCancelado }, { u"3", snSubstituido } };

// Letters instead of digits; this table is used for writing alone.
constexpr ParCodigo<TTipoEmissao> kTipoEmissao[] = { { u"N", teNormalNFSe }, { u"C", teContigenciaNFSe } };

constexpr ParCodigo<TEmpreitadaGlobal> kEmpreitadaGlobal[] = { { u"1", EgConstrucaoCivil }, { u"2", EgOutros } };

// The absence of a stub is a code of its own, so tcNenhum writes "0" and not an empty text.
constexpr ParCodigo<TnfseCanhoto> kCanhoto[] = { { u"0", tcNenhum }, { u"1", tcCabecalho }, { u"2", tcRodape } };

// Unset and zero are different things here: the empty text is regNenhum, "00" is regMovimento. The
// codes have gaps (no "01", "05", "06" or "10"), so a value cannot be worked out from its
// position.
constexpr ParCodigo<TRegRec> kRegRec[] = { { u"", regNenhum }, { u"00", regMovimento }, { u"02", regCancelado },
    { u"03", regIsento }, { u"04", regImune }, { u"07", regNaoIncidencia }, { u"08", regEstimativa },
    { u"09", regSocLiberal }, { u"11", regSimplesNacional }, { u"12", regMEI } };

// As with the table above, the empty text is frmNenhum while "00" is a real value, frmNormal. "02"
// has no row.
constexpr ParCodigo<TFrmRec> kFrmRec[] = { { u"", frmNenhum }, { u"00", frmNormal }, { u"01", frmRetidoNaFonte },
    { u"03", frmSimplesNacional }, { u"04", frmFixoAnual }, { u"05", frmSemRecolhimento },
    { u"06", frmDevidoOutroMunicipio }, { u"07", frmFixoMensal } };

// The provider comes first here, so the taker is "2"; in the ABRASF table of who retains the tax
// the taker is "1". The two sets of codes cannot be exchanged.
constexpr ParCodigo<TtpEmit> kTpEmit[] = { { u"1", tePrestador }, { u"2", teTomador }, { u"3", teIntermediario } };

// Not opting is "1", so there is no zero code. The same enumeration has a second table of
// descriptions below, and a new value needs a row in both.
constexpr ParCodigo<TOptanteSN> kOptanteSN[]
    = { { u"1", osnNaoOptante }, { u"2", osnOptanteMEI }, { u"3", osnOptanteMEEPP } };

// Texts for people, used for writing alone; the codes that are read back come from the table
// above.
constexpr ParCodigo<TOptanteSN> kOptanteSNDesc[]
    = { { u"Não", osnNaoOptante }, { u"MEI", osnOptanteMEI }, { u"ME/EPP", osnOptanteMEEPP } };

constexpr ParCodigo<TRegimeApuracaoSN> kRegimeApuracaoSN[]
    = { { u"1", raFederaisMunicipalpeloSN }, { u"2", raFederaisSN }, { u"3", raFederaisMunicipalforaSN } };

// Two digits with the leading zero, and a jump from "05" to "99".
constexpr ParCodigo<TcMotivo> kcMotivo[]
    = { { u"01", cm01 }, { u"02", cm02 }, { u"03", cm03 }, { u"04", cm04 }, { u"05", cm05 }, { u"99", cm99 } };

// Starts at "0", which stands for a stated answer, not informed, and is written like any other
// code.
constexpr ParCodigo<TNaoNIF> kNaoNIF[]
    = { { u"0", tnnNaoInformado }, { u"1", tnnDispensado }, { u"2", tnnNaoExigencia } };

constexpr ParCodigo<TmdPrestacao> kmdPrestacao[]
    = { { u"0", mp0 }, { u"1", mp1 }, { u"2", mp2 }, { u"3", mp3 }, { u"4", mp4 } };

constexpr ParCodigo<TvincPrest> kvincPrest[]
    = { { u"0", vp0 }, { u"1", vp1 }, { u"2", vp2 }, { u"3", vp3 }, { u"4", vp4 }, { u"5", vp5 }, { u"6", vp6 } };

// The zero in front belongs to the code: mcp01 writes "01", not "1".
constexpr ParCodigo<TMecAFComexP> kMecAFComexP[] = { { u"00", mcp00 }, { u"01", mcp01 }, { u"02", mcp02 },
    { u"03", mcp03 }, { u"04", mcp04 }, { u"05", mcp05 }, { u"06", mcp06 }, { u"07", mcp07 }, { u"08", mcp08 } };

// Runs without gaps from "00" to "26". It has the same form as the provider's table above but a
// longer range, so "09" and higher have a row for the taker alone.
constexpr ParCodigo<TMecAFComexT> kMecAFComexT[] = { { u"00", mct00 }, { u"01", mct01 }, { u"02", mct02 },
    { u"03", mct03 }, { u"04", mct04 }, { u"05", mct05 }, { u"06", mct06 }, { u"07", mct07 }, { u"08", mct08 },
    { u"09", mct09 }, { u"10", mct10 }, { u"11", mct11 }, { u"12", mct12 }, { u"13", mct13 }, { u"14", mct14 },
    { u"15", mct15 }, { u"16", mct16 }, { u"17", mct17 }, { u"18", mct18 }, { u"19", mct19 }, { u"20", mct20 },
    { u"21", mct21 }, { u"22", mct22 }, { u"23", mct23 }, { u"24", mct24 }, { u"25", mct25 }, { u"26", mct26 } };

// Single digits from "0", unlike the two-digit codes of the neighbouring tables.
constexpr ParCodigo<TMovTempBens> kMovTempBens[] = { { u"0", mtb0 }, { u"1", mtb1 }, { u"2", mtb2 }, { u"3", mtb3 } };

constexpr ParCodigo<Tcateg> kcateg[]
    = { { u"1", cat1 }, { u"2", cat2 }, { u"3", cat3 }, { u"4", cat4 }, { u"5", cat5 } };

constexpr ParCodigo<Tobjeto> kobjeto[]
    = { { u"1", obj1 }, { u"2", obj2 }, { u"3", obj3 }, { u"4", obj4 }, { u"5", obj5 }, { u"6", obj6 } };

// Two digits throughout, so cv09 writes "09" and cv10 writes "10".
constexpr ParCodigo<TcategVeic> kcategVeic[]
    = { { u"00", cv00 }, { u"01", cv01 }, { u"02", cv02 }, { u"03", cv03 }, { u"04", cv04 }, { u"05", cv05 },
          { u"06", cv06 }, { u"07", cv07 }, { u"08", cv08 }, { u"09", cv09 }, { u"10", cv10 } };

constexpr ParCodigo<Trodagem> krodagem[] = { { u"1", trSimples }, { u"2", trDupla } };

// Not padded, although it ends in "99": tdr1 writes "1", where the reason codes of kcMotivo write
// "01".
constexpr ParCodigo<TtpDedRed> ktpDedRed[] = { { u"1", tdr1 }, { u"2", tdr2 }, { u"3", tdr3 }, { u"4", tdr4 },
    { u"5", tdr5 }, { u"6", tdr6 }, { u"7", tdr7 }, { u"8", tdr8 }, { u"99", tdr99 } };

// These digits differ from the ABRASF exigibility codes. Immunity is "2" here and "5" there,
// non-incidence "4" here and "2" there, so a code must be read with the table of its own layout.
constexpr ParCodigo<TtribISSQN> ktribISSQN[]
    = { { u"1", tiOperacaoTributavel }, { u"2", tiImunidade }, { u"3", tiExportacao }, { u"4", tiNaoIncidencia } };

// Empty and "0" are separate values: timNenhum writes nothing, tim0 writes "0". Merging them would
// lose the difference between an absent answer and a stated zero.
constexpr ParCodigo<TtpImunidade> ktpImunidade[] = { { u"", timNenhum }, { u"0", tim0 }, { u"1", tim1 }, { u"2", tim2 },
    { u"3", tim3 }, { u"4", tim4 }, { u"5", tim5 } };

// Almost the reverse of the ABRASF codes for retained tax: "1" is not retained here but retained
// there. Using the wrong table would turn the meaning round without any error.
constexpr ParCodigo<TtpRetISSQN> ktpRetISSQN[]
    = { { u"1", trNaoRetido }, { u"2", trRetidoPeloTomador }, { u"3", trRetidoPeloIntermediario } };

constexpr ParCodigo<TtpBM> ktpBM[] = { { u"1", tbm1 }, { u"2", tbm2 }, { u"3", tbm3 } };

// The empty row lets an unset suspension be written as an empty text and read back as tsuNenhum.
constexpr ParCodigo<TtpSusp> ktpSusp[] = { { u"", tsuNenhum }, { u"1", tsu1 }, { u"2", tsu2 } };

// The ten codes "00" to "09" keep their leading zero in both directions.
constexpr ParCodigo<TCSTPisCofins> kCSTPisCofins[]
    = { { u"00", cst00 }, { u"01", cst01 }, { u"02", cst02 }, { u"03", cst03 }, { u"04", cst04 }, { u"05", cst05 },
          { u"06", cst06 }, { u"07", cst07 }, { u"08", cst08 }, { u"09", cst09 } };

// "1" is retained here, while in the ISSQN table above "1" is not retained. The empty text has a
// row of its own, so it reads as trpcNenhum and not as an unknown code.
constexpr ParCodigo<TtpRetPisCofins> ktpRetPisCofins[]
    = { { u"1", trpcRetido }, { u"2", trpcNaoRetido }, { u"", trpcNenhum } };

// No is "0" and yes is "1", whereas the ABRASF yes/no codes are "2" and "1".
constexpr ParCodigo<TindTotTrib> kindTotTrib[] = { { u"0", indNao }, { u"1", indSim } };

// This table and the next two are used for reading alone; no function here writes these values.
constexpr ParCodigo<TambGer> kambGer[] = { { u"1", agPrefeitura }, { u"2", agSistemaNacional } };

constexpr ParCodigo<TtpEmis> ktpEmis[] = { { u"1", tePadrao }, { u"2", teTransicao } };

constexpr ParCodigo<TprocEmi> kprocEmi[] = { { u"1", peWebService }, { u"2", peWebFisco }, { u"3", peAppFisco } };

// The provider is "0" and the taker "1", one lower than in the table of issuers.
constexpr ParCodigo<TTipoFrete> kTipoFrete[] = { { u"0", tfPrestador }, { u"1", tfTomador } };

// The letters are not consecutive: after "D" comes "J".
constexpr ParCodigo<TOperacao> kOperacao[] = { { u"A", toSemDeducao }, { u"B", toComDeducaoMateriais },
    { u"C", toImuneIsenta }, { u"D", toDevidoOutroMunicipio }, { u"J", toNaoTributavel } };

constexpr ParCodigo<TUnidade> kUnidade[] = { { u"1", tuHora }, { u"2", tuQtde }, { u"3", tuUnid3 }, { u"4", tuUnid4 },
    { u"5", tuUnid5 }, { u"6", tuUnid6 }, { u"7", tuUnid7 } };

// The letters are codes, not initials of the values: "P" is tlSimplesNacional and "R" is
// tlIsentoImune.
constexpr ParCodigo<TTipoLancamento> kTipoLancamento[] = { { u"N", tlDevidoNoMunicPrestador },
    { u"T", tlDevidoNoMunicTomador }, { u"P", tlSimplesNacional }, { u"R", tlIsentoImune }, { u"C", tlCancelado } };

// Descriptive names, used for writing alone. The accented ones are char16_t literals, so the
// source must be read as UTF-8 for them to come out right. A method without a row has no name to
// show.
constexpr ParCodigo<TMetodo> kMetodo[] = { { u"Recepcionar Lote Assíncrono", tmRecepcionar },
    { u"Consultar a Situacao", tmConsultarSituacao }, { u"Consultar o Lote de Rps", tmConsultarLote },
    { u"Consultar NFSe Por Rps", tmConsultarNFSePorRps }, { u"Consultar NFSe", tmConsultarNFSe },
    { u"Consultar NFSe Por Faixa", tmConsultarNFSePorFaixa },
    { u"Consultar NFSe Serviço Prestado", tmConsultarNFSeServicoPrestado },
    { u"Consultar NFSe Serviço Tomado", tmConsultarNFSeServicoTomado }, { u"Cancelar NFSe", tmCancelarNFSe },
    { u"Gerar NFSe", tmGerar }, { u"Gerar Lote de RPS", tmGerarLote },
    { u"Recepcionar Lote Síncrono", tmRecepcionarSincrono }, { u"Substituir NFSe", tmSubstituirNFSe },
    { u"Abrir Sessão", tmAbrirSessao }, { u"Fechar Sessão", tmFecharSessao }, { u"Teste", tmTeste },
    { u"Todos", tmTodos }, { u"Gerar Token", tmGerarToken }, { u"Enviar Evento", tmEnviarEvento },
    { u"Consultar Evento", tmConsultarEvento }, { u"Consultar DFe", tmConsultarDFe },
    { u"Consultar Parâmetros", tmConsultarParam }, { u"Consultar Sequencia de Rps", tmConsultarSeqRps },
    { u"Consultar Link da NFSe", tmConsultarLinkNFSe }, { u"Consultar NFSe Por Chave", tmConsultarNFSePorChave } };

// Names for the ways of sending. "Gerar NFSe" is also the name of a method in the table above, so
// the text alone does not tell which enumeration it came from.
constexpr ParCodigo<TmodoEnvio> kModoEnvio[] = { { u"Automatico", meAutomatico },
    { u"Enviar Lote Assíncrono", meLoteAssincrono }, { u"Enviar Lote Síncrono", meLoteSincrono },
    { u"Gerar NFSe", meUnitario }, { u"Teste de Envio de Lote", meTeste } };

// Numbers from "1" to "7"; used for writing alone.
constexpr ParCodigo<TtpConsulta> ktpConsulta[] = { { u"1", tcPorNumero }, { u"2", tcPorFaixa }, { u"3", tcPorPeriodo },
    { u"4", tcServicoPrestado }, { u"5", tcServicoTomado }, { u"6", tcPorCodigoVerificacao }, { u"7", tcPorChave } };

// The "e" in front is part of the code, in both directions. The numbers do not follow the order of
// the rows ("e105102" stands before "e101103"), so each value has to be looked up by its pair.
constexpr ParCodigo<TtpEvento> ktpEvento[] = { { u"e101101", teCancelamento },
    { u"e105102", teCancelamentoSubstituicao }, { u"e101103", teAnaliseParaCancelamento },
    { u"e105104", teCancelamentoDeferido }, { u"e105105", teCancelamentoIndeferido },
    { u"e202201", teConfirmacaoPrestador }, { u"e203202", teConfirmacaoTomador },
    { u"e204203", teConfirmacaoIntermediario }, { u"e205204", teConfirmacaoTacita },
    { u"e202205", teRejeicaoPrestador }, { u"e203206", teRejeicaoTomador }, { u"e204207", teRejeicaoIntermediario },
    { u"e205208", teAnulacaoRejeicao }, { u"e305101", teCancelamentoPorOficio }, { u"e305102", teBloqueioPorOficio },
    { u"e305103", teDesbloqueioPorOficio } };

// The same sixteen events as in the table above, with a description in place of the code. An event
// added to one table needs a row in the other, or it would have a code and no description.
constexpr ParCodigo<TtpEvento> ktpEventoDesc[] = { { u"Cancelamento de NFS-e", teCancelamento },
    { u"Cancelamento de NFS-e por Substituicao", teCancelamentoSubstituicao },
    { u"Solicitacao de Analise Fiscal para Cancelamento de NFS-e", teAnaliseParaCancelamento },
    { u"Cancelamento de NFS-e Deferido por Análise Fiscal", teCancelamentoDeferido },
    { u"Cancelamento de NFS-e Indeferido por Análise Fiscal", teCancelamentoIndeferido },
    { u"Confirmação do Prestador", teConfirmacaoPrestador }, { u"Confirmação do Tomador", teConfirmacaoTomador },
    { u"Confirmação do Intermediário", teConfirmacaoIntermediario }, { u"Confirmação Tácita", teConfirmacaoTacita },
    { u"Rejeição do Prestador", teRejeicaoPrestador }, { u"Rejeição do Tomador", teRejeicaoTomador },
    { u"Rejeição do Intermediário", teRejeicaoIntermediario }, { u"Anulação da Rejeição", teAnulacaoRejeicao },
    { u"Cancelamento de NFS-e por Ofício", teCancelamentoPorOficio },
    { u"Bloqueio de NFS-e por Ofício", teBloqueioPorOficio },
    { u"Desbloqueio de NFS-e por Ofício", teDesbloqueioPorOficio } };

// Words in place of numbers, written exactly as they stand, capitals included.
constexpr ParCodigo<TParamMunic> kParamMunic[]
    = { { u"Aliquota", pmAliquota }, { u"HistoricoAliquota", pmHistoricoAliquota }, { u"Convenio", pmConvenio },
          { u"RegimesEspeciais", pmRegimesEspeciais }, { u"Retencoes", pmRetencoes }, { u"Beneficios", pmBeneficios } };

// The two decimals belong to the text: ve100 is "1.00", and "1.0" has no row.
constexpr ParCodigo<TVersaoNFSe> kVersaoNFSe[]
    = { { u"1.00", ve100 }, { u"1.01", ve101 }, { u"1.02", ve102 }, { u"1.03", ve103 }, { u"2.00", ve200 },
          { u"2.01", ve201 }, { u"2.02", ve202 }, { u"2.03", ve203 }, { u"2.04", ve204 } };

// The position of a name is the value of its enumerator: StrToProvedor casts the index it finds.
// The order must therefore follow TnfseProvedor exactly. A name put in the middle of one list and
// not at the same place in the other shifts the providers after it.
constexpr const char16_t* kProvedores[] = { u"proNenhum", u"proPadraoNacional", u"proAbaco", u"proABase", u"proActcon",
    u"proAdm", u"proADPM", u"proAEG", u"proAgili", u"proAssessorPublico", u"proAsten", u"proBauhaus", u"proBetha",
    u"proBHISS", u"proCenti", u"proCIGA", u"proCitta", u"proConam", u"proContass", u"proCoplan", u"proCTA",
    u"proCTAConsult", u"proDataSmart", u"proDBSeller", u"proDeISS", u"proDesenvolve", u"proDigifred", u"proDSF",
    u"proeGoverneISS", u"proeISS", u"proEL", u"proEloTech", u"proEquiplano", u"proeReceita", u"proEtherium",
    u"proFacundo", u"proFGMaiss", u"profintelISS", u"proFiorilli", u"proFisco", u"proFISSLex", u"proFuturize",
    u"proGeisWeb", u"progeNFe", u"proGestaoISS", u"proGiap", u"proGinfes", u"proGiss", u"proGovBR", u"proGovDigital",
    u"proGoverna", u"proHorus", u"proiiBrasil", u"proInfisc", u"proIntertec", u"proIPM", u"proIsaneto",
    u"proISSBarueri", u"proISSCamacari", u"proISSCambe", u"proISSCuritiba", u"proISSDigital", u"proISSDSF", u"proISSe",
    u"proISSFortaleza", u"proISSGoiania", u"proISSIntel", u"proISSJoinville", u"proISSLegal", u"proISSLencois",
    u"proISSNatal", u"proISSNet", u"proISSPortoVelho", u"proISSRecife", u"proISSRio", u"proISSSalvador",
    u"proISSSaoPaulo", u"proISSSJP", u"proISSVitoria", u"proLexsom", u"proLibre", u"proLink3", u"proMegaSoft",
    u"proMetropolisWeb", u"proMitra", u"proModernizacaoPublica", u"proNEAInformatica", u"proNFSeBrasil",
    u"proNotaInteligente", u"proPrescon", u"proPriMax", u"proProdata", u"proPRODAUB", u"proPronim", u"proPublica",
    u"proPublicSoft", u"proRLZ", u"proSaatri", u"proSafeWeb", u"proSH3", u"proSiam", u"proSiapNet", u"proSiappa",
    u"proSiapSistemas", u"proSiat", u"proSigCorp", u"proSigep", u"proSigISS", u"proSigISSWeb", u"proSilTecnologia",
    u"proSimple", u"proSimplISS", u"proSintese", u"proSisPMJP", u"proSistemas4R", u"proSmarAPD", u"proSoftPlan",
    u"proSpeedGov", u"proSSInformatica", u"proSudoeste", u"proSysISS", u"proSystemPro", u"proTcheInfo", u"proTecnos",
    u"proThema", u"proTinus", u"proTiplan", u"proTributus", u"proVersaTecnologia", u"proVirtual", u"proWebFisco",
    u"proWebISS" };
// Ties the length of the list to the last enumerator, so adding a provider on one side alone stops
// the build. It does not compare names, and two swapped entries would still compile.
static_assert(std::size(kProvedores) == proWebISS + 1);

// Equality that ignores case for the letters A to Z alone and does not depend on the locale; other
// characters must be identical.
bool mesmoNomeAscii(QStringView a, QStringView b)
{
    // Equal lengths are needed before the loop, which uses the index of the first text on the
    // second as well.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Adding 32 turns an ASCII capital into its small letter: "A" is 65 and "a" is 97.
        const auto baixa = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (baixa(x) != baixa(y))
            return false;
    }
    return true;
}

} // namespace

// The code is the number in the enumerator's name, without padding: no1 writes "1" and no101
// writes "101".
QString NaturezaOperacaoToStr(TnfseNaturezaOperacao t)
{
    return paraCodigoConversao(t, kNaturezaOperacao);
}

// The numbers have gaps, so being numeric is not enough for a match: "15" and "17" have rows, "16"
// has none. The caller learns of it through ok.
TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kNaturezaOperacao);
}

TStatusNFSe StrToStatusNFSe(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kStatusNFSe);
}

QString TipoEmissaoToStr(TTipoEmissao t)
{
    return paraCodigoConversao(t, kTipoEmissao);
}

QString EmpreitadaGlobalToStr(TEmpreitadaGlobal t)
{
    return paraCodigoConversao(t, kEmpreitadaGlobal);
}

QString CanhotoToStr(TnfseCanhoto t)
{
    return paraCodigoConversao(t, kCanhoto);
}

QString RegRecToStr(TRegRec t)
{
    return paraCodigoConversao(t, kRegRec);
}
// An empty text is a valid reading here, regNenhum, and so an unset value survives being written
// and read back.
TRegRec StrToRegRec(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kRegRec);
}

QString FrmRecToStr(TFrmRec t)
{
    return paraCodigoConversao(t, kFrmRec);
}
TFrmRec StrToFrmRec(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kFrmRec);
}

QString tpEmitToStr(TtpEmit t)
{
    return paraCodigoConversao(t, kTpEmit);
}
TtpEmit StrTotpEmit(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kTpEmit);
}

QString OptanteSNToStr(TOptanteSN t)
{
    return paraCodigoConversao(t, kOptanteSN);
}
// Reads the numeric codes alone; a description such as "MEI" is not in this table.
TOptanteSN StrToOptanteSN(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kOptanteSN);
}

QString OptanteSNToDesc(TOptanteSN t)
{
    return paraCodigoConversao(t, kOptanteSNDesc);
}

QString RegimeApuracaoSNToStr(TRegimeApuracaoSN t)
{
    return paraCodigoConversao(t, kRegimeApuracaoSN);
}
TRegimeApuracaoSN StrToRegimeApuracaoSN(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kRegimeApuracaoSN);
}

QString cMotivoToStr(TcMotivo t)
{
    return paraCodigoConversao(t, kcMotivo);
}
TcMotivo StrTocMotivo(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kcMotivo);
}

QString NaoNIFToStr(TNaoNIF t)
{
    return paraCodigoConversao(t, kNaoNIF);
}
TNaoNIF StrToNaoNIF(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kNaoNIF);
}

QString mdPrestacaoToStr(TmdPrestacao t)
{
    return paraCodigoConversao(t, kmdPrestacao);
}
TmdPrestacao StrTomdPrestacao(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kmdPrestacao);
}

QString vincPrestToStr(TvincPrest t)
{
    return paraCodigoConversao(t, kvincPrest);
}
TvincPrest StrTovincPrest(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kvincPrest);
}

QString MecAFComexPToStr(TMecAFComexP t)
{
    return paraCodigoConversao(t, kMecAFComexP);
}
TMecAFComexP StrToMecAFComexP(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kMecAFComexP);
}

QString MecAFComexTToStr(TMecAFComexT t)
{
    return paraCodigoConversao(t, kMecAFComexT);
}
// "07" reads as mct07, and the same text in the provider's function gives mcp07; the two results
// are different types and cannot be mixed up by the caller.
TMecAFComexT StrToMecAFComexT(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kMecAFComexT);
}

QString MovTempBensToStr(TMovTempBens t)
{
    return paraCodigoConversao(t, kMovTempBens);
}
TMovTempBens StrToMovTempBens(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kMovTempBens);
}

QString categToStr(Tcateg t)
{
    return paraCodigoConversao(t, kcateg);
}
Tcateg StrTocateg(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kcateg);
}

QString objetoToStr(Tobjeto t)
{
    return paraCodigoConversao(t, kobjeto);
}
Tobjeto StrToobjeto(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kobjeto);
}

QString categVeicToStr(TcategVeic t)
{
    return paraCodigoConversao(t, kcategVeic);
}
TcategVeic StrTocategVeic(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kcategVeic);
}

QString rodagemToStr(Trodagem t)
{
    return paraCodigoConversao(t, krodagem);
}

QString tpDedRedToStr(TtpDedRed t)
{
    return paraCodigoConversao(t, ktpDedRed);
}
// "99" reads as tdr99, past the gap that follows "8".
TtpDedRed StrTotpDedRed(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpDedRed);
}

QString tribISSQNToStr(TtribISSQN t)
{
    return paraCodigoConversao(t, ktribISSQN);
}
TtribISSQN StrTotribISSQN(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktribISSQN);
}

QString tpImunidadeToStr(TtpImunidade t)
{
    return paraCodigoConversao(t, ktpImunidade);
}
// An empty text gives timNenhum and "0" gives tim0, so callers should pass an absent element as
// empty and not put a zero in its place.
TtpImunidade StrTotpImunidade(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpImunidade);
}

QString tpRetISSQNToStr(TtpRetISSQN t)
{
    return paraCodigoConversao(t, ktpRetISSQN);
}
TtpRetISSQN StrTotpRetISSQN(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpRetISSQN);
}

QString tpBMToStr(TtpBM t)
{
    return paraCodigoConversao(t, ktpBM);
}
TtpBM StrTotpBM(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpBM);
}

QString tpSuspToStr(TtpSusp t)
{
    return paraCodigoConversao(t, ktpSusp);
}
// Accepts the empty text as tsuNenhum, next to "1" and "2".
TtpSusp StrTotpSusp(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpSusp);
}

QString CSTPisCofinsToStr(TCSTPisCofins t)
{
    return paraCodigoConversao(t, kCSTPisCofins);
}
TCSTPisCofins StrToCSTPisCofins(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kCSTPisCofins);
}

QString tpRetPisCofinsToStr(TtpRetPisCofins t)
{
    return paraCodigoConversao(t, ktpRetPisCofins);
}
TtpRetPisCofins StrTotpRetPisCofins(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpRetPisCofins);
}

QString indTotTribToStr(TindTotTrib t)
{
    return paraCodigoConversao(t, kindTotTrib);
}
TindTotTrib StrToindTotTrib(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kindTotTrib);
}

TambGer StrToambGer(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kambGer);
}

TtpEmis StrTotpEmis(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpEmis);
}

TprocEmi StrToprocEmi(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kprocEmi);
}

QString TipoFreteToStr(TTipoFrete t)
{
    return paraCodigoConversao(t, kTipoFrete);
}
TTipoFrete StrToTipoFrete(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kTipoFrete);
}

QString OperacaoToStr(TOperacao t)
{
    return paraCodigoConversao(t, kOperacao);
}
TOperacao StrToOperacao(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kOperacao);
}

QString UnidadeToStr(TUnidade t)
{
    return paraCodigoConversao(t, kUnidade);
}
TUnidade StrToUnidade(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kUnidade);
}

QString TipoLancamentoToStr(TTipoLancamento t)
{
    return paraCodigoConversao(t, kTipoLancamento);
}
TTipoLancamento StrToTipoLancamento(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kTipoLancamento);
}

QString MetodoToStr(TMetodo t)
{
    return paraCodigoConversao(t, kMetodo);
}

QString ModoEnvioToStr(TmodoEnvio t)
{
    return paraCodigoConversao(t, kModoEnvio);
}

QString tpConsultaToStr(TtpConsulta t)
{
    return paraCodigoConversao(t, ktpConsulta);
}

QString tpEventoToStr(TtpEvento t)
{
    return paraCodigoConversao(t, ktpEvento);
}
// Expects the code with its letter, as in "e101101" for teCancelamento; the description of an
// event is not read back.
TtpEvento StrTotpEvento(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, ktpEvento);
}

// Uses the description table, so the result is meant to be shown and cannot be passed to
// StrTotpEvento.
QString tpEventoToDesc(TtpEvento t)
{
    return paraCodigoConversao(t, ktpEventoDesc);
}

QString ParamMunicToStr(TParamMunic t)
{
    return paraCodigoConversao(t, kParamMunic);
}

QString VersaoNFSeToStr(TVersaoNFSe t)
{
    return paraCodigoConversao(t, kVersaoNFSe);
}
TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s)
{
    return deCodigoConversao(ok, s, kVersaoNFSe);
}

// Takes a plain int, so the range is tested before the cast to TMetodo; a number outside it gives
// an empty text. The test assumes that tmRecepcionar is the lowest and tmConsultarNFSePorChave the
// highest method. An enumerator added after the latter stays unnamed here until the upper bound is
// moved, even with a row in kMetodo.
QString MetodoNFSeToStr(int metodo)
{
    if (metodo < tmRecepcionar || metodo > tmConsultarNFSePorChave)
        return {};
    return MetodoToStr(TMetodo(metodo));
}

// The caller gives the name without "pro", in capitals or small letters: "betha" becomes
// "probetha", matches entry 12 of the list and returns the enumerator with that value. A name that
// already has the prefix becomes "proproBetha" and matches nothing.
TnfseProvedor StrToProvedor(const QString& nome)
{
    const QString procurado = QStringLiteral("pro") + nome;
    for (std::size_t i = 0; i < std::size(kProvedores); ++i)
        if (mesmoNomeAscii(procurado, QStringView(kProvedores[i])))
            return TnfseProvedor(i);
    // An unknown name, an empty one and "Nenhum" all end in proNenhum, so the result does not tell
    // them apart.
    return proNenhum;
}

} // namespace pellurix::dfe::nfse
