/*
 * Translates enumeration values to and from message codes, with one table per enumeration read in
 * both directions. The public functions do no more than choose a table; the two templates pass it
 * on to the shared lookup. A row added to a table therefore changes reading and writing together.
 */
#include "dfe/nfse/conversao/CodigosAbrasf.h"

#include "dfe/core/tabelas/Enumerado.h"

#include <span>

namespace pellurix::dfe::nfse {

namespace {

// Trims first, so a text of blanks alone counts as empty and can match a row with an empty code.
// Taking the array by reference lets the compiler supply its length to the span.
template <typename E, std::size_t N> E deCodigo(bool& ok, const QString& s, const ParCodigo<E> (&tabela)[N])
{
    return StrToEnumerado<E>(ok, s.trimmed(), std::span<const ParCodigo<E>>(tabela));
}

template <typename E, std::size_t N> QString paraCodigo(E valor, const ParCodigo<E> (&tabela)[N])
{
    return EnumeradoToStr<E>(valor, std::span<const ParCodigo<E>>(tabela));
}

// No is "2" here, not "0".
constexpr ParCodigo<TnfseSimNao> kSimNao[] = { { u"1", snSim }, { u"2", snNao } };

constexpr ParCodigo<TnfseRegimeEspecialTributacao> kRegime[] = { { u"", retNenhum }, { u"1", retMicroempresaMunicipal },
    { u"2", retEstimativa }, { u"3", retSociedadeProfissionais }, { u"4", retCooperativa },
    { u"5", retMicroempresarioIndividual }, { u"6", retMicroempresarioEmpresaPP }, { u"7", retLucroReal },
    { u"8", retLucroPresumido }, { u"9", retSimplesNacional }, { u"10", retImune }, { u"11", retEmpresaIndividualRELI },
    { u"12", retEmpresaPP }, { u"13", retMicroEmpresario }, { u"14", retOutros } };

// The empty row stands last on purpose of order: unknown texts take the first row, stRetencao,
// while an empty text finds its own row, stNenhum.
constexpr ParCodigo<TnfseSituacaoTributaria> kIssRetido[]
    = { { u"1", stRetencao }, { u"2", stNormal }, { u"3", stSubstituicao }, { u"", stNenhum } };

constexpr ParCodigo<TnfseResponsavelRetencao> kResponsavel[]
    = { { u"1", rtTomador }, { u"2", rtIntermediario }, { u"", rtNenhum } };

// There is no empty row, so an empty text counts as unknown here.
constexpr ParCodigo<TnfseExigibilidadeISS> kExigibilidade[] = { { u"1", exiExigivel }, { u"2", exiNaoIncidencia },
    { u"3", exiIsencao }, { u"4", exiExportacao }, { u"5", exiImunidade }, { u"6", exiSuspensaDecisaoJudicial },
    { u"7", exiSuspensaProcessoAdministrativo }, { u"8", exiISSFixo } };

// trNenhum has a code of its own and writes "0" instead of nothing.
constexpr ParCodigo<TTipoRPS> kTipoRps[]
    = { { u"1", trRPS }, { u"2", trNFConjugada }, { u"3", trCupom }, { u"0", trNenhum } };

constexpr ParCodigo<TStatusRPS> kStatusRps[] = { { u"1", srNormal }, { u"2", srCancelado } };

} // namespace

QString SimNaoToStr(TnfseSimNao t)
{
    return paraCodigo(t, kSimNao);
}
TnfseSimNao StrToSimNao(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kSimNao);
}
QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t)
{
    return paraCodigo(t, kRegime);
}
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kRegime);
}
QString IssRetidoToStr(TnfseSituacaoTributaria t)
{
    return paraCodigo(t, kIssRetido);
}
TnfseSituacaoTributaria StrToIssRetido(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kIssRetido);
}
QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t)
{
    return paraCodigo(t, kResponsavel);
}
// Check ok as well as the result: an unknown text and a real "1" both give rtTomador.
TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kResponsavel);
}
QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t)
{
    return paraCodigo(t, kExigibilidade);
}
TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kExigibilidade);
}
QString TipoRPSToStr(TTipoRPS t)
{
    return paraCodigo(t, kTipoRps);
}
TTipoRPS StrToTipoRPS(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kTipoRps);
}
QString StatusRPSToStr(TStatusRPS t)
{
    return paraCodigo(t, kStatusRps);
}
TStatusRPS StrToStatusRPS(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kStatusRps);
}

} // namespace pellurix::dfe::nfse
