/*
 * Translates between the enumerations of NF-e and the codes used in XML, the services table and
 * schema file names. Most tables are positional: the place of an entry is the ordinal of its
 * enumerator, so the order here must follow the declarations in the header. The event table
 * instead pairs each code with its value. Conversions with a code table go through the shared
 * deTexto and paraTexto routines or the conversion macro, while the schema lookups index their
 * arrays directly after a range check. The event reader is also registered for the general DF-e
 * routines during static initialisation.
 */
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include "dfe/core/tabelas/TabelaCodigos.h"

#include <iterator>

namespace pellurix::dfe::nfe {

using dfe::tabela::deTexto;
using dfe::tabela::paraTexto;

namespace {
using tabela::emOrdem;

// In this table and those below, a new enumerator needs its text at the same position; one
// inserted in the middle of only one side shifts every code after it.
constexpr auto kVersaoDF = emOrdem<TdfxVersaoDF>({ u"2.00", u"3.00", u"3.10", u"4.00" });
constexpr auto kModeloDF = emOrdem<TdfxModeloDF>({ u"55", u"65" });
constexpr auto kVersaoQrCode = emOrdem<TdfxVersaoQrCode>({ u"0", u"1", u"2" });
constexpr auto kFinNFe = emOrdem<TdfxFinalidadeNFe>({ u"1", u"2", u"3", u"4" });
// The empty first text stands for the value that leaves the element out, so the codes run one
// behind the ordinals: ordinal 1 carries "0" and ordinal 2 carries "1".
constexpr auto kIndIntermed = emOrdem<TdfxIndIntermed>({ u"", u"0", u"1" });
constexpr auto kIndEscala = emOrdem<TdfxIndicadorEscala>({ u"S", u"N", u"" });
// Code and ordinal part at the end: mfSemFrete has ordinal 5 but carries "9", so a cast cannot
// replace the table.
constexpr auto kModFrete = emOrdem<TdfxModalidadeFrete>({ u"0", u"1", u"2", u"3", u"4", u"9" });
constexpr auto kTpAto = emOrdem<TdfxTipoAto>({ u"", u"08", u"10", u"12", u"14", u"15" });
constexpr auto kIndImport = emOrdem<TdfxIndImport>({ u"0", u"1" });
// The code "0" belongs to the last enumerator, toOutros, not to the first.
constexpr auto kTpOp = emOrdem<TdfxTipoOperacaoVeic>({ u"1", u"2", u"3", u"0" });
constexpr auto kCondVeic = emOrdem<TdfxCondicaoVeiculo>({ u"1", u"2", u"3" });
constexpr auto kTpArma = emOrdem<TdfxTipoArma>({ u"0", u"1" });
constexpr auto kTpAutorizacao = emOrdem<TdfxTipoAutorizacao>({ u"0", u"1" });
constexpr auto kMotRedAdRem = emOrdem<TdfxMotRedAdRem>({ u"1", u"9" });
// The services of the table; the three address keys (ordinals 17 to 19) have no service name.
constexpr auto kServicos = emOrdem<TLayOut>({ u"NfeRecepcao", u"NfeRetRecepcao", u"NfeCancelamento", u"NfeInutilizacao",
    u"NfeConsultaProtocolo", u"NfeStatusServico", u"NfeConsultaCadastro", u"RecepcaoEvento", u"RecepcaoEvento",
    u"RecepcaoEvento", u"NfeConsultaDest", u"NfeDownloadNF", u"NfeAutorizacao", u"NfeRetAutorizacao",
    u"AdministrarCSCNFCe", u"NFeDistribuicaoDFe", u"EventoEPEC" });

using S = TSchemaNFe;
// nome is the schema's name, and prefixoEvento the "e" plus event code of its event file, empty
// where the schema has none.
struct Schema {
    const char16_t* nome;
    const char16_t* prefixoEvento;
};
// Indexed by the ordinal of TSchemaNFe: schcancNFe is 2, so it finds "cancNFe" and "e110111".
constexpr Schema kSchemas[] = { { u"Erro", u"" }, { u"Nfe", u"" }, { u"cancNFe", u"e110111" }, { u"InutNFe", u"" },
    { u"EnvCCe", u"e110110" }, { u"EnvEventoCancNFe", u"" }, { u"EnvConfRecebto", u"" }, { u"EnvEPEC", u"e110140" },
    { u"consReciNFe", u"" }, { u"consSitNFe", u"" }, { u"consStatServ", u"" }, { u"consCad", u"" },
    { u"envEvento", u"" }, { u"consNFeDest", u"" }, { u"downloadNFe", u"" }, { u"retEnviNFe", u"" },
    { u"admCscNFCe", u"" }, { u"distDFeInt", u"" }, { u"eventoEPEC", u"" }, { u"CancSubst", u"e110112" },
    { u"PedProrrog1", u"e111500" }, { u"PedProrrog2", u"e111501" }, { u"CanPedProrrog1", u"e111502" },
    { u"CanPedProrrog2", u"e111503" }, { u"ManifDestConfirmacao", u"e210200" }, { u"ManifDestCiencia", u"e210210" },
    { u"ManifDestDesconhecimento", u"e210220" }, { u"ManifDestOperNaoRealizada", u"e210240" },
    { u"CompEntrega", u"e110130" }, { u"CancCompEntrega", u"e110131" }, { u"AtorInteressadoNFe", u"e110150" } };
// Stops the build when an enumerator is added at the end without its row. It compares the count
// only, so swapped rows would pass unnoticed.
static_assert(std::size(kSchemas) == std::size_t(S::schAtorInteressadoNFe) + 1);

// Indexed by the ordinal of TLayOut. Several layouts share a schema: ordinals 0 and 12 both use
// schNfe, and the three event layouts, 7 to 9, all use schenvEvento. The address keys after
// ordinal 16 have no entry.
constexpr S kSchemaDoLayOut[] = { S::schNfe, S::schconsReciNFe, S::schcancNFe, S::schInutNFe, S::schconsSitNFe,
    S::schconsStatServ, S::schconsCad, S::schenvEvento, S::schenvEvento, S::schenvEvento, S::schconsNFeDest,
    S::schdownloadNFe, S::schNfe, S::schretEnviNFe, S::schadmCscNFCe, S::schdistDFeInt, S::scheventoEPEC };

using E = TdfxTpEvento;
// The first entry is the value a code outside the table reads as.
constexpr ParCodigo<E> kEventosNFe[] = { { u"-99999", E::teNaoMapeado }, { u"110110", E::teCCe },
    { u"110111", E::teCancelamento }, { u"110112", E::teCancelamentoPorSubstituicao }, { u"110140", E::teEPECNFe },
    { u"111500", E::tePedProrrog1 }, { u"111501", E::tePedProrrog2 }, { u"111502", E::teCanPedProrrog1 },
    { u"111503", E::teCanPedProrrog2 }, { u"210200", E::teManifDestConfirmacao }, { u"210210", E::teManifDestCiencia },
    { u"210220", E::teManifDestDesconhecimento }, { u"210240", E::teManifDestOperNaoRealizada },
    { u"610600", E::teRegistroCTe }, { u"610614", E::teMDFeAutorizadoComCTe }, { u"790700", E::teAverbacaoExportacao },
    { u"990900", E::teVistoriaSuframa }, { u"990910", E::teConfInternalizacao }, { u"110180", E::te110180 },
    { u"610554", E::teRegPasAutMDFeComCte }, { u"610510", E::teRegPasNfeProMDFe },
    { u"610615", E::teCancelamentoMDFeAutComCTe }, { u"610610", E::teMDFeAutorizado },
    { u"110130", E::teComprEntregaNFe }, { u"110131", E::teCancComprEntregaNFe },
    { u"110150", E::teAtorInteressadoNFe }, { u"610130", E::teComprEntregaCTe },
    { u"610131", E::teCancComprEntregaCTe }, { u"610601", E::teCTeCancelado } };
// Guards against a row lost or added by accident; the number must be raised together with the
// table.
static_assert(std::size(kEventosNFe) == 29);

// The DF-e event routines find the NF-e codes by the document type, from the program's start.
[[maybe_unused]] const bool kEventosRegistrados = [] {
    // Runs during static initialisation, before main. The constant exists only to trigger this
    // call, and its value is not read.
    RegistrarStrToTpEventoDFe(&StrToTpEventoNFe, QStringLiteral("NFe"));
    return true;
}();

} // namespace


// Each line defines one pair of functions over a table: value to text, then text to value. Their
// declarations stand in the header, so the names and types must agree with it.
DFX_CONVERSAO(TdfxModeloDF, ModeloDFToStr, StrToModeloDF, kModeloDF)
DFX_CONVERSAO(TdfxFinalidadeNFe, FinNFeToStr, StrToFinNFe, kFinNFe)
DFX_CONVERSAO(TdfxIndIntermed, IndIntermedToStr, StrToIndIntermed, kIndIntermed)
DFX_CONVERSAO(TdfxIndicadorEscala, indEscalaToStr, StrToindEscala, kIndEscala)
DFX_CONVERSAO(TdfxModalidadeFrete, modFreteToStr, StrToModFrete, kModFrete)
DFX_CONVERSAO(TdfxTipoAto, tpAtoToStr, StrTotpAto, kTpAto)
DFX_CONVERSAO(TdfxIndImport, indImportToStr, StrToindImport, kIndImport)
DFX_CONVERSAO(TdfxTipoOperacaoVeic, tpOpToStr, StrTotpOp, kTpOp)
DFX_CONVERSAO(TdfxCondicaoVeiculo, condVeicToStr, StrTocondVeic, kCondVeic)
DFX_CONVERSAO(TdfxTipoArma, tpArmaToStr, StrTotpArma, kTpArma)
DFX_CONVERSAO(TdfxTipoAutorizacao, tpAutorizacaoToStr, StrTotpAutorizacao, kTpAutorizacao)
DFX_CONVERSAO(TdfxMotRedAdRem, motRedAdRemToStr, StrTomotRedAdRem, kMotRedAdRem)
DFX_CONVERSAO(TLayOut, LayOutToServico, ServicoToLayOut, kServicos)
#undef DFX_CONVERSAO

TdfxTpEvento StrToTpEventoNFe(bool& ok, const QString& codigo)
{
    // Searches by code, not by position, so rows after the first can be in any order as long as
    // the codes stay unique.
    return deTexto<TdfxTpEvento>(ok, codigo, kEventosNFe);
}

QString VersaoDFToStr(TdfxVersaoDF v)
{
    return paraTexto(v, kVersaoDF);
}

double VersaoDFToDbl(TdfxVersaoDF v)
{
    switch (v) {
    case TdfxVersaoDF::ve200:
        return 2;
    case TdfxVersaoDF::ve300:
        return 3;
    case TdfxVersaoDF::ve310:
        return 3.1;
    case TdfxVersaoDF::ve400:
        return 4;
    }
    // Reached only by a number cast to the type that matches no enumerator; the cases above cover
    // all four.
    return 0;
}

TdfxVersaoDF DblToVersaoDF(bool& ok, double versao)
{
    // There is no failing input: each number falls into one of the ranges below, zero and
    // negatives into the first.
    ok = true;
    if (versao < 3)
        return TdfxVersaoDF::ve200;
    // The limits belong to the upper range: 3.0 gives ve300, exactly 3.1 gives ve310, and 3.99 is
    // still ve310.
    if (versao < 3.1)
        return TdfxVersaoDF::ve300;
    if (versao < 4)
        return TdfxVersaoDF::ve310;
    return TdfxVersaoDF::ve400;
}

QString ModeloDFToPrefixo(TdfxModeloDF v)
{
    // Whatever is not moNFCe, even a value outside the enumeration, gives "NFe".
    return v == TdfxModeloDF::moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString VersaoQrCodeToStr(TdfxVersaoQrCode v)
{
    return paraTexto(v, kVersaoQrCode);
}

double VersaoQrCodeToDbl(TdfxVersaoQrCode v)
{
    // Relies on the ordinals being equal to the version numbers: veqr200 is 2 and gives 2.0. An
    // enumerator inserted between them would break this.
    return double(static_cast<int>(v));
}

TSchemaNFe LayOutToSchema(TLayOut v)
{
    const auto i = static_cast<std::size_t>(v);
    // The range check is what answers for the address keys: LayNFeURLQRCode is 17, the table has
    // 17 entries with indexes 0 to 16, and the result is schErro.
    return i < std::size(kSchemaDoLayOut) ? kSchemaDoLayOut[i] : TSchemaNFe::schErro;
}

QString SchemaNFeToStr(TSchemaNFe v)
{
    const auto i = static_cast<std::size_t>(v);
    // An ordinal beyond the table gives the empty text, whereas schErro is inside it and gives
    // "Erro".
    return i < std::size(kSchemas) ? QString::fromUtf16(kSchemas[i].nome) : QString();
}

QString SchemaEventoToStr(TSchemaNFe v)
{
    const auto i = static_cast<std::size_t>(v);
    // An empty result has two sources, a schema without an event code and an ordinal out of range,
    // and the caller cannot tell them apart.
    return i < std::size(kSchemas) ? QString::fromUtf16(kSchemas[i].prefixoEvento) : QString();
}

} // namespace pellurix::dfe::nfe
