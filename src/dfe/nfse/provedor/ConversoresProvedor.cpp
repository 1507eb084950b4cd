/*
 * Translates the enums of the NFS-e model to provider codes, back from codes, and to display
 * texts. Codes go through tables of value and code pairs, or through the free functions of the
 * conversion unit where those already hold the codes. Most texts are picked by the numeric
 * position of the enum value, so those lists must follow the enum's declaration order. The methods
 * share no state beyond the constant tables.
 */
#include "dfe/core/tabelas/Enumerado.h"
#include "dfe/nfse/conversao/CodigosAbrasf.h"
#include "dfe/nfse/provedor/ProvedorBase.h"

#include <span>

// The provider's default code tables; a provider with other codes overrides single converters.
namespace pellurix::dfe::nfse {

namespace {

// The array is taken by reference so that its size N is deduced and the span covers exactly the
// table. The outcome of the lookup reaches the caller through ok.
template <typename E, std::size_t N> E deCodigo(bool& ok, const QString& s, const ParCodigo<E> (&tabela)[N])
{
    return StrToEnumerado<E>(ok, s, std::span<const ParCodigo<E>>(tabela));
}

// Counterpart of deCodigo on the same table, so one entry serves both directions and a code added
// to a table is at once readable and writable.
template <typename E, std::size_t N> QString paraCodigo(E valor, const ParCodigo<E> (&tabela)[N])
{
    return EnumeradoToStr<E>(valor, std::span<const ParCodigo<E>>(tabela));
}

// The description of the value by its position; empty past the list.
template <std::size_t N> QString descricao(std::size_t posicao, const char16_t* const (&textos)[N])
{
    // The check guards the array access: an enum value added without a text gives an empty string,
    // not a read past the end.
    return posicao < N ? QString::fromUtf16(textos[posicao]) : QString();
}

// Pairs tie each code to its value by name, so their order is free. The text list after it has no
// such tie and depends on position: 0 gives "Lote Não Recebido".
constexpr ParCodigo<TSituacaoLoteRps> kSituacaoLote[] = { { u"1", sLoteNaoRecibido }, { u"2", sLoteNaoProcessado },
    { u"3", sLoteProcessadoErro }, { u"4", sLoteProcessadoSucesso } };
constexpr const char16_t* kSituacaoLoteTextos[]
    = { u"Lote Não Recebido", u"Lote Não Processado", u"Lote Processado com Erro", u"Lote Processado com Sucesso" };

// Reading only: an empty code is a "no".
constexpr ParCodigo<TnfseSimNao> kSimNaoLeitura[] = { { u"1", snSim }, { u"2", snNao }, { u"", snNao } };

// The empty first text holds position 0, so the number inside each text equals its position: 5
// gives "5 - Microempresário Individual (MEI)". Removing it would shift every description by one.
constexpr const char16_t* kRegimeTextos[] = { u"", u"1 - Microempresa municipal", u"2 - Estimativa",
    u"3 - Sociedade de profissionais", u"4 - Cooperativa", u"5 - Microempresário Individual (MEI)",
    u"6 - Microempresário e Empresa de Pequeno Porte (ME EPP)", u"7 - Lucro Real", u"8 - Lucro Presumido",
    u"9 - Simples Nacional", u"10 - Imune", u"11 - Empresa Individual de Resp. Limitada (EIRELI)",
    u"12 - Empresa de Pequeno Porte (EPP)", u"13 - Microempresário", u"14 - Outros/Sem Vinculo" };

// No empty slot here: position 0 is "1 - Sim", so the number shown is the position plus one.
constexpr const char16_t* kSituacaoTributariaTextos[] = { u"1 - Sim", u"2 - Nao", u"3 - Substituicao" };
// The codes shown run 1, 3, 2 because the list follows positions and not codes: position 1 gives
// "3 - Prestador". Sorting the texts by code would swap the last two descriptions.
constexpr const char16_t* kResponsavelTextos[] = { u"1 - Tomador", u"3 - Prestador", u"2 - Intermediário" };

constexpr ParCodigo<TTipoPessoa> kTipoPessoa[] = { { u"1", tpPFNaoIdentificada }, { u"2", tpPF },
    { u"3", tpPJdoMunicipio }, { u"4", tpPJforaMunicipio }, { u"5", tpPJforaPais } };

// The number shown is the position plus one, so position 4 gives "5 - Imunidade". A new text
// belongs at the position of its enum value.
constexpr const char16_t* kExigibilidadeTextos[]
    = { u"1 - Exigível", u"2 - Não Incidência", u"3 - Isenção", u"4 - Exportação", u"5 - Imunidade",
          u"6 - Suspensa Decisao Judicial", u"7 - Suspensa Processo Administrativo", u"8 - ISS Fixo" };

constexpr ParCodigo<TSituacaoTrib> kSituacaoTrib[] = { { u"tp", tsTributadaNoPrestador },
    { u"tt", tsTibutadaNoTomador }, { u"is", tsIsenta }, { u"im", tsImune }, { u"nt", tsNaoTributada } };

constexpr ParCodigo<TTributacao> kTributacao[] = { { u"C", ttIsentaISS }, { u"E", ttNaoIncidencianoMunic },
    { u"F", ttImune }, { u"K", ttExigibilidadeSusp }, { u"N", ttNaoTributavel }, { u"T", ttTributavel },
    { u"G", ttTributavelFixo }, { u"H", ttTributavelSN }, { u"M", ttMEI } };
// Has the same order as kTributacao above, C, E, F, K, N, T, G, H, M, but is read by position and
// not by code. Reordering the code table is harmless; reordering this list changes the
// descriptions.
constexpr const char16_t* kTributacaoTextos[] = { u"C - Isenta de ISS", u"E - Não Incidência no Município",
    u"F - Imune", u"K - Exigibilidade Susp.Dec.J/Proc.A", u"N - Não Tributável", u"T - Tributável",
    u"G - Tributável Fixo", u"H - Tributável S.N.", u"M - Micro Empreendedor Individual(MEI)" };

// Code "1" stands for tdNenhum, so "no deduction" is a real code and not an empty one.
constexpr ParCodigo<TTipoDeducao> kTipoDeducao[] = { { u"1", tdNenhum }, { u"2", tdMateriais }, { u"3", tdVeiculacao },
    { u"4", tdValor }, { u"5", tdIntermediacao }, { u"6", tdPercMateriais }, { u"7", tdOutros } };

constexpr ParCodigo<TTipoTributacaoRPS> kTipoTributacaoRps[]
    = { { u"T", ttTribnoMun }, { u"F", ttTribforaMun }, { u"A", ttTribnoMunIsento }, { u"B", ttTribforaMunIsento },
          { u"M", ttTribnoMunImune }, { u"N", ttTribforaMunImune }, { u"X", ttTribnoMunSuspensa },
          { u"V", ttTribforaMunSuspensa }, { u"P", ttExpServicos } };

constexpr ParCodigo<TCondicao> kCondicaoPagamento[] = { { u"1", cpAVista }, { u"2", cpAPrazo },
    { u"3", cpNaApresentacao }, { u"4", cpCartaoDebito }, { u"5", cpCartaoCredito } };

// Pairs a value with its text because these values have gaps and cannot index an array. The number
// shown can also differ from the enum name: no52 gives a text starting with 9, and no114 one
// starting with 104.
struct DescricaoNatureza {
    TnfseNaturezaOperacao valor;
    const char16_t* texto;
};
// The texts whose provider code is known; the other values have none.
constexpr DescricaoNatureza kNatureza[] = { { no1, u"1 - Tributação no município" },
    { no2, u"2 - Tributação fora do município" }, { no3, u"3 - Isenção" }, { no4, u"4 - Imune" },
    { no5, u"5 - Exigibilidade susp. por decisão judicial" }, { no6, u"6 - Exigibilidade susp. por proced. adm." },
    { no51, u"5.1 - Tributacao No Municipio com retenção de ISS" },
    { no52, u"9 - Tributacao No Municipio Sem Retenção de ISS" }, { no59, u"7 - Simples Nacional (Dentro Estado)" },
    { no69, u"8 - Simples Nacional (Fora Estado)" }, { no101, u"101 - ISS devido no município" },
    { no114, u"104 - ISS devido para origem prestado outro Município" },
    { no991, u"991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)" } };

} // namespace

QString TDfxNFSeXProvider::SituacaoLoteRpsToStr(TSituacaoLoteRps t)
{
    return paraCodigo(t, kSituacaoLote);
}
TSituacaoLoteRps TDfxNFSeXProvider::StrToSituacaoLoteRps(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kSituacaoLote);
}
QString TDfxNFSeXProvider::SituacaoLoteRpsDescricao(TSituacaoLoteRps t)
{
    // The enum converts implicitly to the position that descricao expects; a scoped enum would
    // need a cast here.
    return descricao(t, kSituacaoLoteTextos);
}
QString TDfxNFSeXProvider::SimNaoToStr(TnfseSimNao t)
{
    // The nfse:: qualifier is needed: inside the class the plain name finds this method first, and
    // it would call itself without end. The same holds for the other methods that forward to a
    // free function of their own name.
    return nfse::SimNaoToStr(t);
}
TnfseSimNao TDfxNFSeXProvider::StrToSimNao(bool& ok, const QString& s)
{
    // Reads through its own table and not the free function, so that an empty code is accepted as
    // snNao. Writing never uses that table, so the empty code is not produced from it.
    return deCodigo(ok, s, kSimNaoLeitura);
}
QString TDfxNFSeXProvider::SimNaoDescricao(TnfseSimNao t)
{
    // Any value other than snSim is described as "Não", so no value gives an empty text.
    return t == snSim ? QStringLiteral("Sim") : QStringLiteral("Não");
}
QString TDfxNFSeXProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t)
{
    return nfse::RegimeEspecialTributacaoToStr(t);
}
TnfseRegimeEspecialTributacao TDfxNFSeXProvider::StrToRegimeEspecialTributacao(bool& ok, const QString& s)
{
    return nfse::StrToRegimeEspecialTributacao(ok, s);
}
QString TDfxNFSeXProvider::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t)
{
    return descricao(t, kRegimeTextos);
}
QString TDfxNFSeXProvider::SituacaoTributariaToStr(TnfseSituacaoTributaria t)
{
    // This enum is coded through the ISS retention functions, so a provider that changes one
    // direction has to override both this method and StrToSituacaoTributaria.
    return IssRetidoToStr(t);
}
TnfseSituacaoTributaria TDfxNFSeXProvider::StrToSituacaoTributaria(bool& ok, const QString& s)
{
    return StrToIssRetido(ok, s);
}
QString TDfxNFSeXProvider::SituacaoTributariaDescricao(TnfseSituacaoTributaria t)
{
    return descricao(t, kSituacaoTributariaTextos);
}
QString TDfxNFSeXProvider::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t)
{
    return nfse::ResponsavelRetencaoToStr(t);
}
TnfseResponsavelRetencao TDfxNFSeXProvider::StrToResponsavelRetencao(bool& ok, const QString& s)
{
    return nfse::StrToResponsavelRetencao(ok, s);
}
QString TDfxNFSeXProvider::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t)
{
    return descricao(t, kResponsavelTextos);
}
QString TDfxNFSeXProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t)
{
    // Searches by value, since the position of an entry in kNatureza says nothing about its enum
    // value.
    for (const DescricaoNatureza& d : kNatureza)
        if (d.valor == t)
            return QString::fromUtf16(d.texto);
    // A value without a known text gives an empty string, the same answer descricao gives past its
    // list.
    return {};
}
QString TDfxNFSeXProvider::TipoPessoaToStr(TTipoPessoa t)
{
    return paraCodigo(t, kTipoPessoa);
}
TTipoPessoa TDfxNFSeXProvider::StrToTipoPessoa(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kTipoPessoa);
}
QString TDfxNFSeXProvider::ExigibilidadeISSToStr(TnfseExigibilidadeISS t)
{
    return nfse::ExigibilidadeISSToStr(t);
}
TnfseExigibilidadeISS TDfxNFSeXProvider::StrToExigibilidadeISS(bool& ok, const QString& s)
{
    return nfse::StrToExigibilidadeISS(ok, s);
}
QString TDfxNFSeXProvider::ExigibilidadeISSDescricao(TnfseExigibilidadeISS t)
{
    return descricao(t, kExigibilidadeTextos);
}
QString TDfxNFSeXProvider::TipoRPSToStr(TTipoRPS t)
{
    return nfse::TipoRPSToStr(t);
}
TTipoRPS TDfxNFSeXProvider::StrToTipoRPS(bool& ok, const QString& s)
{
    return nfse::StrToTipoRPS(ok, s);
}
QString TDfxNFSeXProvider::SituacaoTribToStr(TSituacaoTrib t)
{
    return paraCodigo(t, kSituacaoTrib);
}
TSituacaoTrib TDfxNFSeXProvider::StrToSituacaoTrib(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kSituacaoTrib);
}
QString TDfxNFSeXProvider::TributacaoToStr(TTributacao t)
{
    return paraCodigo(t, kTributacao);
}
TTributacao TDfxNFSeXProvider::StrToTributacao(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kTributacao);
}
QString TDfxNFSeXProvider::TributacaoDescricao(TTributacao t)
{
    return descricao(t, kTributacaoTextos);
}
QString TDfxNFSeXProvider::TipoDeducaoToStr(TTipoDeducao t)
{
    return paraCodigo(t, kTipoDeducao);
}
TTipoDeducao TDfxNFSeXProvider::StrToTipoDeducao(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kTipoDeducao);
}
QString TDfxNFSeXProvider::TipoTributacaoRPSToStr(TTipoTributacaoRPS t)
{
    return paraCodigo(t, kTipoTributacaoRps);
}
TTipoTributacaoRPS TDfxNFSeXProvider::StrToTipoTributacaoRPS(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kTipoTributacaoRps);
}
QString TDfxNFSeXProvider::CondicaoPagamentoToStr(TCondicao t)
{
    return paraCodigo(t, kCondicaoPagamento);
}
TCondicao TDfxNFSeXProvider::StrToCondicaoPagamento(bool& ok, const QString& s)
{
    return deCodigo(ok, s, kCondicaoPagamento);
}
QString TDfxNFSeXProvider::StatusRPSToStr(TStatusRPS t)
{
    return nfse::StatusRPSToStr(t);
}
TStatusRPS TDfxNFSeXProvider::StrToStatusRPS(bool& ok, const QString& s)
{
    return nfse::StrToStatusRPS(ok, s);
}

} // namespace pellurix::dfe::nfse
