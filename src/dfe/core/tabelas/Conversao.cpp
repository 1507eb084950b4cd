/*
 * Converts enumerations of fiscal documents to their text codes and back, through compile-time
 * tables of code and value pairs. DFX_CONVERSAO gives a type its writing and reading functions
 * over one table; two types are just read, and the ICMS CST has one table for each direction. The
 * order of a table matters, because a failed read gives the value of its first entry. Other
 * functions turn values into descriptions, picked by ordinal, or into group and identifier
 * suffixes, picked by switch.
 */
#include "dfe/core/tabelas/Conversao.h"

#include "dfe/core/tabelas/TabelaCodigos.h"

namespace pellurix::dfe {

using tabela::deTexto;
using tabela::paraTexto;

namespace {
using tabela::emOrdem;
using tabela::emOrdemComNenhum;

// emOrdem pairs the codes with the enumeration's values by position, so a value inserted in the
// middle of the enumeration needs its code at the same place here. The empty code comes last: an
// empty text reads as the last value, while an unknown one fails and gives the value of "0".
constexpr auto kIndPag = emOrdem<TdfxIndPag>({ u"0", u"1", u"2", u"" });
constexpr auto kTpImp = emOrdem<TdfxTipoImpressao>({ u"0", u"1", u"2", u"3", u"4", u"5" });
// The ordinal is one less than the code: "1" belongs to value 0 and "9" to value 8. Casting
// between number and value would be off by one.
constexpr auto kTpEmis = emOrdem<TdfxTipoEmissao>({ u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9" });
constexpr auto kTpAmb = emOrdem<TdfxTipoAmbiente>({ u"1", u"2" });
constexpr auto kProcEmi = emOrdem<TdfxProcEmi>({ u"0", u"1", u"2", u"3" });
constexpr auto kOrig = emOrdem<TdfxOrig>({ u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"" });
// The empty code comes first, so a failed read gives the empty value and not a real code; ok tells
// it from an empty text that was read.
constexpr auto kCSOSN
    = emOrdem<TdfxCSOSN>({ u"", u"101", u"102", u"103", u"201", u"202", u"203", u"300", u"400", u"500", u"900" });
constexpr auto kModBC = emOrdem<TdfxModBC>({ u"0", u"1", u"2", u"3", u"" });
// The none value is passed apart from the codes and gets an entry of its own, which makes the
// table one longer than the list.
constexpr auto kModBCST
    = emOrdemComNenhum<TdfxModBCST>({ u"0", u"1", u"2", u"3", u"4", u"5", u"6" }, TdfxModBCST::modBCSTNenhuma);
constexpr auto kMotDesICMS = emOrdemComNenhum<TdfxMotDesICMS>(
    { u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"16", u"90" },
    TdfxMotDesICMS::motNenhum);
// The four entry codes come first: the order is the enumeration's, not the codes'.
constexpr auto kCSTIPI = emOrdem<TdfxCSTIPI>(
    { u"00", u"49", u"50", u"99", u"01", u"02", u"03", u"04", u"05", u"51", u"52", u"53", u"54", u"55" });
// One list of 33 codes feeds both tables, so the PIS and COFINS enumerations have to declare their
// values in the same order. A code added here needs a new value in both.
#define DFX_CST_PIS_COFINS                                                                                             \
    {                                                                                                                  \
        u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"49", u"50", u"51", u"52", u"53", u"54",       \
            u"55", u"56", u"60", u"61", u"62", u"63", u"64", u"65", u"66", u"67", u"70", u"71", u"72", u"73", u"74",   \
            u"75", u"98", u"99"                                                                                        \
    }
constexpr auto kCSTPIS = emOrdem<TdfxCSTPIS>(DFX_CST_PIS_COFINS);
constexpr auto kCSTCOFINS = emOrdem<TdfxCSTCOFINS>(DFX_CST_PIS_COFINS);
#undef DFX_CST_PIS_COFINS
// "9" follows "4", so it sits at position 5. IndProcToDescricao relies on the same positions.
constexpr auto kIndProc = emOrdem<TdfxIndProc>({ u"0", u"1", u"2", u"3", u"4", u"9" });
// The empty code reads as the normal regime with success, and is also what a failed read gives.
constexpr ParCodigo<TdfxCRT> kCRT[] = {
    { u"", TdfxCRT::crtRegimeNormal },
    { u"1", TdfxCRT::crtSimplesNacional },
    { u"2", TdfxCRT::crtSimplesExcessoReceita },
    { u"3", TdfxCRT::crtRegimeNormal },
};
// Value 0 is code "1"; the list starts with the value of code "0", which a failed read gives.
constexpr ParCodigo<TdfxIndTot> kIndTot[] = {
    { u"0", TdfxIndTot::itNaoSomaTotalNFe },
    { u"1", TdfxIndTot::itSomaTotalNFe },
};
// An unknown text such as "2X" gives the empty value along with the failure, as the empty code
// leads the list.
constexpr auto kModRefECF = emOrdem<TdfxModRefECF>({ u"", u"2B", u"2C", u"2D" });
constexpr auto kCSitTrib = emOrdem<TdfxCSitTrib>({ u"", u"N", u"R", u"S", u"I" });
constexpr auto kIdDest = emOrdem<TdfxIdDest>({ u"1", u"2", u"3" });
constexpr auto kIndFinal = emOrdem<TdfxIndFinal>({ u"0", u"1" });
constexpr auto kIndPres = emOrdem<TdfxIndPres>({ u"0", u"1", u"2", u"3", u"4", u"5", u"9" });
// The codes have gaps, "05" to "10" and "19" to "90", so position and code differ: "10" is at
// position 5 and "99" at 17. The texts in FormaPagamentoToDescricao follow these positions.
constexpr auto kTPag = emOrdem<TdfxTPag>({ u"01", u"02", u"03", u"04", u"05", u"10", u"11", u"12", u"13", u"14", u"15",
    u"16", u"17", u"18", u"19", u"90", u"98", u"99" });
constexpr auto kTBand = emOrdemComNenhum<TdfxTBand>(
    { u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"10", u"11", u"12", u"13", u"14", u"15", u"16",
        u"17", u"18", u"19", u"20", u"21", u"22", u"23", u"24", u"25", u"26", u"27", u"99" },
    TdfxTBand::bcNenhuma);
// Code "0" (no special regime) is the last value but the first of the list, so a failed read gives it.
constexpr ParCodigo<TdfxCRegTrib> kCRegTrib[] = {
    { u"0", TdfxCRegTrib::rtNenhum },
    { u"1", TdfxCRegTrib::rtMicroempresaMunicipal },
    { u"2", TdfxCRegTrib::rtEstimativa },
    { u"3", TdfxCRegTrib::rtSociedadeProfissionais },
    { u"4", TdfxCRegTrib::rtCooperativa },
    { u"5", TdfxCRegTrib::rtMEI },
    { u"6", TdfxCRegTrib::rtMEEPP },
};
constexpr auto kIndIEDest = emOrdem<TdfxIndIEDest>({ u"1", u"2", u"9" });
constexpr auto kTpViaTransp
    = emOrdem<TdfxTpViaTransp>({ u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13" });
constexpr auto kTpIntermedio = emOrdem<TdfxTpIntermedio>({ u"1", u"2", u"3" });
constexpr auto kIndISS = emOrdem<TdfxIndISS>({ u"1", u"2", u"3", u"4", u"5", u"6", u"7" });
constexpr auto kIndIncentivo = emOrdem<TdfxIndIncentivo>({ u"1", u"2" });
// There is no "4" in this list: the fourth value is written "5", the fifth "6" and the sixth "9".
constexpr auto kTpAutor = emOrdem<TdfxTpAutor>({ u"1", u"2", u"3", u"5", u"6", u"9" });
constexpr auto kIndOp = emOrdem<TdfxIndOp>({ u"1", u"2", u"3" });
constexpr auto kCSitNFe = emOrdem<TdfxCSitNFe>({ u"1", u"2", u"3", u"4" });
constexpr auto kModal = emOrdem<TdfxModal>({ u"01", u"02", u"03", u"04", u"05", u"06" });
constexpr auto kTpIntegra = emOrdem<TdfxTpIntegra>({ u"", u"1", u"2" });
constexpr auto kTpNF = emOrdem<TdfxTpNF>({ u"0", u"1" });
// An absent indicator is a value of its own, distinct from "0". It takes ordinal 0, which moves
// code "0" to ordinal 1 and code "1" to ordinal 2.
constexpr auto kIndSomaPISST = emOrdem<TdfxIndSomaPISST>({ u"", u"0", u"1" });
constexpr auto kIndSomaCOFINSST = emOrdem<TdfxIndSomaCOFINSST>({ u"", u"0", u"1" });

// ICMS CST: two parallel lists of the same values (empty value first, so a failed read gives it).
using C = TdfxCSTICMS;
constexpr C kValoresCST[] = { C::cstVazio, C::cst00, C::cst10, C::cst20, C::cst30, C::cst40, C::cst41, C::cst45,
    C::cst50, C::cst51, C::cst60, C::cst70, C::cst80, C::cst81, C::cst90, C::cstICMSOutraUF, C::cstICMSSN, C::cstPart10,
    C::cstPart90, C::cstRep41, C::cstRep60, C::cst02, C::cst15, C::cst53, C::cst61 };
// Several values share a written code: "90" stands for cst90, cstICMSOutraUF and cstPart90, and
// "10" for cst10 and cstPart10. A single table could not tell them apart when reading.
constexpr const char16_t* kEscritaCST[] = { u"", u"00", u"10", u"20", u"30", u"40", u"41", u"45", u"50", u"51", u"60",
    u"70", u"80", u"81", u"90", u"90", u"SN", u"10", u"90", u"41", u"60", u"02", u"15", u"53", u"61" };
// Here each code occurs once, so every value can be reached: "10" gives cst10 and "10part" gives
// cstPart10. Writing and reading are therefore not inverse: cstPart90 is written "90", which reads
// back as cst90.
constexpr const char16_t* kLeituraCST[] = { u"", u"00", u"10", u"20", u"30", u"40", u"41", u"45", u"50", u"51", u"60",
    u"70", u"80", u"81", u"90", u"91", u"SN", u"10part", u"90part", u"41rep", u"60rep", u"02", u"15", u"53", u"61" };
// The pairing below indexes the values with the length of a code list, so the three lengths have
// to agree. This checks the counts, not the order; a new value goes to the same position in all
// three.
static_assert(std::size(kValoresCST) == 25 && std::size(kEscritaCST) == 25 && std::size(kLeituraCST) == 25);

// Pairs a code list with kValoresCST by position at compile time. Position 17, for instance, joins
// cstPart10 to "10" in the writing table and to "10part" in the reading one.
template <std::size_t N> constexpr std::array<ParCodigo<C>, N> cstComCodigos(const char16_t* const (&codigos)[N])
{
    std::array<ParCodigo<C>, N> r {};
    for (std::size_t i = 0; i < N; ++i)
        r[i] = { codigos[i], kValoresCST[i] };
    return r;
}
constexpr auto kCSTEscrita = cstComCodigos(kEscritaCST);
constexpr auto kCSTLeitura = cstComCodigos(kLeituraCST);

} // namespace


// Each line names the type, its writing function, its reading function and the table both use, so
// a code changed in the table changes in both directions.
DFX_CONVERSAO(TdfxIndPag, IndpagToStr, StrToIndpag, kIndPag)
DFX_CONVERSAO(TdfxTipoImpressao, TpImpToStr, StrToTpImp, kTpImp)
DFX_CONVERSAO(TdfxTipoEmissao, TpEmisToStr, StrToTpEmis, kTpEmis)
DFX_CONVERSAO(TdfxTipoAmbiente, TpAmbToStr, StrToTpAmb, kTpAmb)
DFX_CONVERSAO(TdfxProcEmi, procEmiToStr, StrToprocEmi, kProcEmi)
DFX_CONVERSAO(TdfxOrig, OrigToStr, StrToOrig, kOrig)
DFX_CONVERSAO(TdfxCSOSN, CSOSNIcmsToStr, StrToCSOSNIcms, kCSOSN)
DFX_CONVERSAO(TdfxModBC, ModBCToStr, StrToModBC, kModBC)
DFX_CONVERSAO(TdfxModBCST, ModBCSTToStr, StrToModBCST, kModBCST)
DFX_CONVERSAO(TdfxMotDesICMS, MotDesICMSToStr, StrToMotDesICMS, kMotDesICMS)
DFX_CONVERSAO(TdfxCSTIPI, CSTIPIToStr, StrToCSTIPI, kCSTIPI)
DFX_CONVERSAO(TdfxCSTPIS, CSTPISToStr, StrToCSTPIS, kCSTPIS)
DFX_CONVERSAO(TdfxCSTCOFINS, CSTCOFINSToStr, StrToCSTCOFINS, kCSTCOFINS)
DFX_CONVERSAO(TdfxIndProc, IndProcToStr, StrToIndProc, kIndProc)
DFX_CONVERSAO(TdfxCRT, CRTToStr, StrToCRT, kCRT)
DFX_CONVERSAO(TdfxIndTot, indTotToStr, StrToindTot, kIndTot)
DFX_CONVERSAO(TdfxModRefECF, ECFModRefToStr, StrToECFModRef, kModRefECF)
DFX_CONVERSAO(TdfxCSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib, kCSitTrib)
DFX_CONVERSAO(TdfxIdDest, DestinoOperacaoToStr, StrToDestinoOperacao, kIdDest)
DFX_CONVERSAO(TdfxIndFinal, ConsumidorFinalToStr, StrToConsumidorFinal, kIndFinal)
DFX_CONVERSAO(TdfxIndPres, PresencaCompradorToStr, StrToPresencaComprador, kIndPres)
DFX_CONVERSAO(TdfxTPag, FormaPagamentoToStr, StrToFormaPagamento, kTPag)
DFX_CONVERSAO(TdfxTBand, BandeiraCartaoToStr, StrToBandeiraCartao, kTBand)
DFX_CONVERSAO(TdfxCRegTrib, RegTribISSQNToStr, StrToRegTribISSQN, kCRegTrib)
DFX_CONVERSAO(TdfxIndIEDest, indIEDestToStr, StrToindIEDest, kIndIEDest)
DFX_CONVERSAO(TdfxTpViaTransp, TipoViaTranspToStr, StrToTipoViaTransp, kTpViaTransp)
DFX_CONVERSAO(TdfxTpIntermedio, TipoIntermedioToStr, StrToTipoIntermedio, kTpIntermedio)
DFX_CONVERSAO(TdfxIndISS, indISSToStr, StrToindISS, kIndISS)
DFX_CONVERSAO(TdfxIndIncentivo, indIncentivoToStr, StrToindIncentivo, kIndIncentivo)
DFX_CONVERSAO(TdfxTpAutor, TipoAutorToStr, StrToTipoAutor, kTpAutor)
DFX_CONVERSAO(TdfxIndOp, IndOperacaoToStr, StrToIndOperacao, kIndOp)
DFX_CONVERSAO(TdfxTpIntegra, tpIntegraToStr, StrTotpIntegra, kTpIntegra)
DFX_CONVERSAO(TdfxTpNF, tpNFToStr, StrToTpNF, kTpNF)
DFX_CONVERSAO(TdfxIndSomaPISST, indSomaPISSTToStr, StrToindSomaPISST, kIndSomaPISST)
DFX_CONVERSAO(TdfxIndSomaCOFINSST, indSomaCOFINSSTToStr, StrToindSomaCOFINSST, kIndSomaCOFINSST)
#undef DFX_CONVERSAO

TdfxCSitNFe StrToSituacaoDFe(bool& ok, const QString& s)
{
    // The caller has to look at ok: an unknown code also gives a valid-looking value, that of "1",
    // the first entry.
    return deTexto<TdfxCSitNFe>(ok, s, kCSitNFe);
}

TdfxModal StrToTpModal(bool& ok, const QString& s)
{
    // Here too a failed read gives the first entry, the value of "01", and ok alone shows the
    // difference.
    return deTexto<TdfxModal>(ok, s, kModal);
}

QString CSTICMSToStr(TdfxCSTICMS v)
{
    return paraTexto(v, kCSTEscrita);
}

TdfxCSTICMS StrToCSTICMS(bool& ok, const QString& s)
{
    return deTexto<TdfxCSTICMS>(ok, s, kCSTLeitura);
}

// The suffix numbers groups and is not the CST itself: cst00 gives "02", while cst02 gives "13".
// With no default label, a compiler that warns about unhandled values can point out one added to
// the enumeration later.
QString CSTICMSToSufixoID(TdfxCSTICMS v)
{
    switch (v) {
    case C::cst00:
        return QStringLiteral("02");
    case C::cst10:
        return QStringLiteral("03");
    case C::cst20:
        return QStringLiteral("04");
    case C::cst30:
        return QStringLiteral("05");
    // Three values share one group, so the CST cannot be recovered from the suffix.
    case C::cst40:
    case C::cst41:
    case C::cst50:
        return QStringLiteral("06");
    case C::cst51:
        return QStringLiteral("07");
    case C::cst60:
        return QStringLiteral("08");
    case C::cst70:
        return QStringLiteral("09");
    case C::cst80:
        return QStringLiteral("10");
    case C::cst81:
        return QStringLiteral("11");
    case C::cst90:
        return QStringLiteral("12");
    // These are written "10" and "90" like cst10 and cst90, whose suffixes are "03" and "12". The
    // choice thus needs the enumeration value; the written code would not be enough.
    case C::cstPart10:
    case C::cstPart90:
        return QStringLiteral("10a");
    case C::cstRep41:
    case C::cstRep60:
        return QStringLiteral("10b");
    case C::cst02:
        return QStringLiteral("13");
    case C::cst15:
        return QStringLiteral("14");
    case C::cst53:
        return QStringLiteral("15");
    case C::cst61:
        return QStringLiteral("16");
    // Values without a suffix are listed by name and end in the empty string, which callers have
    // to expect.
    case C::cst45:
    case C::cstVazio:
    case C::cstICMSOutraUF:
    case C::cstICMSSN:
        break;
    }
    return {};
}

namespace {
struct SufixosCSOSN {
    const char16_t* grupo;
    const char16_t* id;
};
// One switch yields both suffixes, so the group and the identifier cannot disagree. csosn300, for
// example, falls in with 102, 103 and 400 and gives "102" and "10d".
SufixosCSOSN sufixosCSOSN(TdfxCSOSN v)
{
    using S = TdfxCSOSN;
    switch (v) {
    case S::csosn101:
        return { u"101", u"10c" };
    case S::csosn102:
    case S::csosn103:
    case S::csosn300:
    case S::csosn400:
        return { u"102", u"10d" };
    case S::csosn201:
        return { u"201", u"10e" };
    case S::csosn202:
    case S::csosn203:
        return { u"202", u"10f" };
    case S::csosn500:
        return { u"500", u"10g" };
    case S::csosn900:
        return { u"900", u"10h" };
    case S::csosnVazio:
        break;
    }
    // Empty literals rather than null pointers, so the two callers build an empty string with no
    // special case.
    return { u"", u"" };
}
} // namespace

QString CSOSNIcmsToSufixoGrupo(TdfxCSOSN v)
{
    return QString::fromUtf16(sufixosCSOSN(v).grupo);
}

QString CSOSNIcmsToSufixoID(TdfxCSOSN v)
{
    return QString::fromUtf16(sufixosCSOSN(v).id);
}

QString IndProcToDescricao(TdfxIndProc v)
{
    static constexpr const char16_t* textos[]
        = { u"SEFAZ", u"JUSTIÇA FEDERAL", u"JUSTIÇA ESTADUAL", u"SECEX / RFB", u"CONFAZ", u"OUTROS" };
    const auto i = static_cast<std::size_t>(v);
    // A negative value becomes a very large number in the unsigned cast, so this one comparison
    // covers both ends of the range.
    return i < std::size(textos) ? QString::fromUtf16(textos[i]) : QString();
}

QString FormaPagamentoToDescricao(TdfxTPag v, const QString& descricaoLivre)
{
    static constexpr const char16_t* textos[] = { u"Dinheiro", u"Cheque", u"Cartão de Crédito", u"Cartão de Débito",
        u"Crédito Loja", u"Vale Alimentação", u"Vale Refeição", u"Vale Presente", u"Vale Combustível",
        u"Duplicata Mercantil", u"Boleto Bancário", u"Deposito Bancário", u"Pagamento Instantâneo (PIX)",
        u"Transferência Bancária", u"Programa Fidelidade", u"Sem Pagamento", u"Regime Especial NFF", u"Outro" };
    // Guards the number of texts against the code table, not their order; a payment form added in
    // the middle needs its text at the same position.
    static_assert(std::size(textos) == kTPag.size());
    // The free description counts for fpOutro alone and is ignored for other forms. When it is
    // empty, fpOutro falls through to the fixed text "Outro".
    if (v == TdfxTPag::fpOutro && !descricaoLivre.isEmpty())
        return descricaoLivre;
    // Position, not code: "17" is the thirteenth entry of kTPag, so index 12 gives "Pagamento
    // Instantâneo (PIX)".
    const auto i = static_cast<std::size_t>(v);
    return i < std::size(textos) ? QString::fromUtf16(textos[i]) : QString();
}

QString BandeiraCartaoToDescStr(TdfxTBand v)
{
    static constexpr const char16_t* textos[] = { u"Visa", u"MasterCard", u"AmericanExpress", u"Sorocred",
        u"Diners Club", u"Elo", u"Hipercard", u"Aura", u"Cabal", u"Alelo", u"BanesCard", u"CalCard", u"Credz",
        u"Discover", u"GoodCard", u"GreenCard", u"Hiper", u"JcB", u"Mais", u"MaxVan", u"Policard", u"RedeCompras",
        u"Sodexo", u"ValeCard", u"Verocheque", u"VR", u"Ticket", u"Outros" };
    // The table has 29 entries for 28 texts; the extra one is bcNenhuma, which has no description
    // here.
    static_assert(std::size(textos) + 1 == kTBand.size());
    // Code "99" stands at position 27, right after "27", and so picks the last text, "Outros".
    const auto i = static_cast<std::size_t>(v);
    return i < std::size(textos) ? QString::fromUtf16(textos[i]) : QString();
}

} // namespace pellurix::dfe
