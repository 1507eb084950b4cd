/*
 * Writes the ICMS part of an item's taxes as XML. GerarGrupoICMS opens the outer group and sends
 * the item's TICMS down one of two paths, by CST or by CSOSN. Each path names an inner group,
 * writes origin and code, then adds the amounts that code calls for. The small icms helpers hold
 * the tests on layout version and amounts, and end in icms(), which takes format, id and
 * description from kElementos. Elements come out in call order, so moving a call changes the XML.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/escrita/NFeW.h"

namespace pellurix::dfe::nfe {

namespace {
using T = TTipoCampoXML;
using C = TdfxCSTICMS;

// The taxa type stands for the document's rate format (4 places from 3.10, 2 before).
constexpr T kTaxa = T::tcDec5;

// One row of the amount table: how a tag is written when the caller overrides nothing. A row is
// bound to a member of TICMS and not to one item, so the same constant row serves all items.
struct ElementoICMS {
    // Lookup key of elemento(), compared exactly, case included. The first match wins, so a second
    // row with the same tag would never be reached.
    const char* tag;
    // Default id, replaced by AjusteICMS::id where a group numbers the field differently. Ids
    // repeat between rows (vBC and qBCMono both have N15), so they cannot serve as a key.
    const char* id;
    // kTaxa sends the amount through taxa(); another type sends it through decimal() together with
    // maximo.
    T tipo;
    // Largest size, handed to decimal(). Rate rows hold 0 because taxa() takes no size, so a
    // caller that gives such a row another type has to give a maximo as well.
    int maximo;
    // Pointer to member that icms() applies to the TICMS it receives. An amount can join the table
    // only if its field is a TDec4.
    TDec4 TICMS::*campo;
    const char* descricao;
};

// Id, format and description of every amount of the ICMS groups.
const ElementoICMS kElementos[] = {
    { "pRedBC", "N14", kTaxa, 0, &TICMS::pRedBC, "Percentual da Redução de BC" },
    { "vBC", "N15", T::tcDec2, 15, &TICMS::vBC, "Valor da BC do ICMS" },
    { "pICMS", "N16", kTaxa, 0, &TICMS::pICMS, "Alíquota do imposto" },
    { "vICMSOp", "N16a", T::tcDec2, 15, &TICMS::vICMSOp, "Valor do ICMS" },
    { "pDif", "N16b", kTaxa, 0, &TICMS::pDif, "Percentual do diferimento" },
    { "vICMSDif", "N16c", T::tcDec2, 15, &TICMS::vICMSDif, "Valor do ICMS" },
    { "vICMS", "N17", T::tcDec2, 15, &TICMS::vICMS, "Valor do ICMS" },
    { "vBCFCP", "N17a", T::tcDec2, 15, &TICMS::vBCFCP, "Valor da Base de Cálculo do FCP" },
    { "pFCP", "N17b", kTaxa, 0, &TICMS::pFCP, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)" },
    { "vFCP", "N17c", T::tcDec2, 15, &TICMS::vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)" },
    { "pFCPDif", "N17d", kTaxa, 0, &TICMS::pFCPDif,
        "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)" },
    { "vFCPDif", "N17e", T::tcDec2, 15, &TICMS::vFCPDif,
        "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido" },
    { "vFCPEfet", "N17f", T::tcDec2, 15, &TICMS::vFCPEfet,
        "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)" },
    { "pMVAST", "N19", kTaxa, 0, &TICMS::pMVAST, "Percentual da margem de valor Adicionado do ICMS ST" },
    { "pRedBCST", "N20", kTaxa, 0, &TICMS::pRedBCST, "Percentual da Redução de BC do ICMS ST" },
    { "vBCST", "N21", T::tcDec2, 15, &TICMS::vBCST, "Valor da BC do ICMS ST" },
    { "pICMSST", "N22", kTaxa, 0, &TICMS::pICMSST, "Alíquota do imposto do ICMS ST" },
    { "vICMSST", "N23", T::tcDec2, 15, &TICMS::vICMSST, "Valor do ICMS Substituição Tributaria" },
    { "vBCFCPST", "N23a", T::tcDec2, 15, &TICMS::vBCFCPST,
        "Valor da Base de Cálculo do FCP por Substituição Tributária" },
    { "pFCPST", "N23b", kTaxa, 0, &TICMS::pFCPST, "Percentual do FCP retido por Substituição Tributária" },
    { "vFCPST", "N23d", T::tcDec2, 15, &TICMS::vFCPST, "Valor do FCP retido por Substituição Tributária" },
    { "pBCOp", "N25", kTaxa, 0, &TICMS::pBCOp, "Percentual da BC operação própria" },
    { "vBCSTRet", "N26", T::tcDec2, 15, &TICMS::vBCSTRet, "Valor da BC do ICMS ST Retido" },
    { "pST", "N26a", kTaxa, 0, &TICMS::pST, "Alíquota suportada pelo Consumidor Final" },
    { "vICMSSubstituto", "N26b", T::tcDec2, 15, &TICMS::vICMSSubstituto, "Valor do ICMS Substituto" },
    { "vICMSSTRet", "N27", T::tcDec2, 15, &TICMS::vICMSSTRet, "Valor do ICMS Substituição Tributaria Retido" },
    { "vBCFCPSTRet", "N27a", T::tcDec2, 15, &TICMS::vBCFCPSTRet,
        "Valor da Base de Cálculo do FCP por Substituição Tributária" },
    { "pFCPSTRet", "N27b", kTaxa, 0, &TICMS::pFCPSTRet,
        "Percentual do FCP retido anteriormente por Substituição Tributária" },
    { "vFCPSTRet", "N27d", T::tcDec2, 15, &TICMS::vFCPSTRet, "Valor do FCP retido por Substituição Tributária" },
    { "vICMSDeson", "N27a", T::tcDec2, 15, &TICMS::vICMSDeson, "Valor do ICMS Desoneração" },
    { "pCredSN", "N29", kTaxa, 0, &TICMS::pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional)." },
    { "vCredICMSSN", "N30", T::tcDec2, 15, &TICMS::vCredICMSSN,
        "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)" },
    { "vBCSTDest", "N31", T::tcDec2, 15, &TICMS::vBCSTDest, "BC do ICMS ST da UF de destino" },
    { "vICMSSTDest", "N32", T::tcDec2, 15, &TICMS::vICMSSTDest, "BC do ICMS ST da UF de destino" },
    { "vICMSSTDeson", "N33a", T::tcDec2, 15, &TICMS::vICMSSTDeson, "Valor do ICMS- ST desonerado" },
    { "pRedBCEfet", "N34", kTaxa, 0, &TICMS::pRedBCEfet, "Percentual de redução da base de cálculo efetiva" },
    { "vBCEfet", "N35", T::tcDec2, 15, &TICMS::vBCEfet, "Valor da base de cálculo efetiva" },
    { "pICMSEfet", "N36", kTaxa, 0, &TICMS::pICMSEfet, "Alíquota do ICMS efetiva" },
    { "vICMSEfet", "N37", T::tcDec2, 15, &TICMS::vICMSEfet, "Valor do ICMS efetivo" },
    { "qBCMono", "N15", T::tcDec4, 15, &TICMS::qBCMono, "Quantidade tributada" },
    { "adRemICMS", "N15", T::tcDec4, 5, &TICMS::adRemICMS, "Alíquota ad rem do imposto" },
    { "vICMSMono", "N17", T::tcDec2, 15, &TICMS::vICMSMono, "Valor do ICMS próprio" },
    { "qBCMonoReten", "N15", T::tcDec4, 15, &TICMS::qBCMonoReten, "Quantidade tributada sujeita a retenção" },
    { "adRemICMSReten", "N15", T::tcDec4, 5, &TICMS::adRemICMSReten, "Alíquota ad rem do imposto com retenção" },
    { "vICMSMonoReten", "N17", T::tcDec2, 15, &TICMS::vICMSMonoReten, "Valor do ICMS com retenção" },
    { "pRedAdRem", "N17", T::tcDec2, 5, &TICMS::pRedAdRem, "Percentual de redução do valor da alíquota adrem do ICMS" },
    { "vICMSMonoOp", "N17", T::tcDec2, 15, &TICMS::vICMSMonoOp, "Valor do ICMS da operação" },
    { "vICMSMonoDif", "N17", T::tcDec2, 15, &TICMS::vICMSMonoDif, "Valor do ICMS diferido" },
    { "qBCMonoRet", "N15", T::tcDec4, 15, &TICMS::qBCMonoRet, "Quantidade tributada retida anteriormente" },
    { "adRemICMSRet", "N15", T::tcDec4, 5, &TICMS::adRemICMSRet, "Alíquota ad rem do imposto retido anteriormente" },
    { "vICMSMonoRet", "N17", T::tcDec2, 15, &TICMS::vICMSMonoRet, "Valor do ICMS retido anteriormente" },
};

// Finds the row by a linear scan over the table. The tag must be in kElementos: the end of the
// function is marked unreachable, so an unknown tag is undefined behaviour and not a reported
// error. Add the row before using a new tag.
const ElementoICMS& elemento(const char* tag)
{
    for (const ElementoICMS& e : kElementos)
        if (qstrcmp(e.tag, tag) == 0)
            return e;
    Q_UNREACHABLE();
}

// True as soon as one value is above zero; zeros and negatives do not count, and an empty list
// gives false. The helpers use it to decide whether an optional block has anything to say.
bool algumPositivo(std::initializer_list<TDec4> valores)
{
    for (const TDec4& v : valores)
        if (v.positivo())
            return true;
    return false;
}

// The CSTs whose groups are built from quantity and ad rem amounts. GerarGrupoICMS tests them
// before the regime, so a code added here leaves the CSOSN path for Simples Nacional issuers too.
bool monofasico(C cst)
{
    return cst == C::cst02 || cst == C::cst15 || cst == C::cst53 || cst == C::cst61;
}

const QString kDescricaoCST = QStringLiteral("Código da situação tributária");
} // namespace

// Writes one amount by tag. Each setting comes from ajuste when it is filled there and from the
// table row otherwise, so callers state just what differs. The occurrence is the exception: it is
// taken from ajuste in every case.
void TNFeW::icms(const TICMS& icms, const char* tag, const AjusteICMS& ajuste)
{
    const ElementoICMS& e = elemento(tag);
    // A null id means no override; an empty string would count as one and replace the table's id.
    const QString id = QLatin1String(ajuste.id ? ajuste.id : e.id);
    // tcTexto doubles as the mark for "no override", which costs nothing because amounts are not
    // written as text.
    const T tipo = ajuste.tipo != T::tcTexto ? ajuste.tipo : e.tipo;
    const Decimal& valor = icms.*e.campo;
    const QString descricao = QString::fromUtf8(ajuste.descricao ? ajuste.descricao : e.descricao);
    // The test is on the final type, so an override can move a rate out of this branch. pMVAST is
    // kTaxa in the table, but with tipo tcDec2 and maximo 5 it goes to decimal() with sizes 1 to
    // 5.
    if (tipo == kTaxa)
        taxa(id, QLatin1String(tag), ajuste.ocorrencia, valor, descricao);
    else
        decimal(tipo, id, QLatin1String(tag), 1, ajuste.maximo ? ajuste.maximo : e.maximo, ajuste.ocorrencia, valor,
            descricao);
}

// Writes the ICMS group of item i, which must be a valid index of NFe.Det. The outer group is
// opened and closed here, and the chosen path opens and closes its own inner group between the
// two.
void TNFeW::GerarGrupoICMS(int i)
{
    const TICMS& imposto = NFe.Det[i].Imposto.ICMS;
    Gerador.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
    // The single-phase fuel groups come whatever the issuer's regime.
    if (monofasico(imposto.CST) || NFe.Emit.CRT != TdfxCRT::crtSimplesNacional)
        GerarICMSPorCST(imposto);
    else
        GerarICMSPorCSOSN(imposto);
    Gerador.wGrupo(QStringLiteral("/ICMS"));
}

// Writes the issuer's own ICMS: base mode, base, rate and value, with no test of the amounts.
// ordem90 adds pRedBC after vBC, the order of the CST 90 and CSOSN 900 groups. Groups that want
// pRedBC before vBC, such as CST 20 and 70, write their fields themselves.
void TNFeW::icmsProprio(const TICMS& i, bool ordem90)
{
    texto(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, 1, ModBCToStr(i.modBC),
        QStringLiteral("Modalidade de determinação da BC do ICMS"));
    icms(i, "vBC");
    // With ordem90 false the reduction is left out altogether and not merely moved, so a group
    // that needs it cannot rely on this helper.
    if (ordem90)
        icms(i, "pRedBC", { .ocorrencia = 0 });
    icms(i, "pICMS");
    icms(i, "vICMS");
}

// Writes the three FCP amounts from layout 4.00 on. One positive amount brings in all three calls,
// so base, rate and value stay together. The ids come from the caller because the groups number
// these fields differently.
void TNFeW::icmsFCP(const TICMS& i, const char* const (&ids)[3], int ocorrencia)
{
    if (!versaoAPartirDe(4) || !algumPositivo({ i.vBCFCP, i.pFCP, i.vFCP }))
        return;
    icms(i, "vBCFCP", { .ocorrencia = ocorrencia, .id = ids[0] });
    icms(i, "pFCP", { .ocorrencia = ocorrencia, .id = ids[1] });
    icms(i, "vFCP", { .ocorrencia = ocorrencia, .id = ids[2] });
}

// Writes the ICMS ST block without testing the amounts; groups where ST is optional test vBCST and
// vICMSST before calling. The margin and the base reduction go out with occurrence 0, the rest
// with the default of AjusteICMS.
void TNFeW::icmsST(const TICMS& i, bool pMVASTCom2Casas)
{
    texto(QStringLiteral("N18"), QStringLiteral("modBCST"), 1, 1, 1, ModBCSTToStr(i.modBCST),
        QStringLiteral("Modalidade de determinação da BC do ICMS ST"));
    // CST 90 and its partition variant ask for the margin with two decimals in every layout. The
    // other callers leave it in the document's rate format.
    if (pMVASTCom2Casas)
        icms(i, "pMVAST", { .ocorrencia = 0, .tipo = T::tcDec2, .maximo = 5 });
    else
        icms(i, "pMVAST", { .ocorrencia = 0 });
    icms(i, "pRedBCST", { .ocorrencia = 0 });
    icms(i, "vBCST");
    icms(i, "pICMSST");
    icms(i, "vICMSST");
}

// The ST counterpart of icmsFCP, with the same tests on layout 4.00 and on one positive amount.
// Its ids do not vary between groups, so the table's are used.
void TNFeW::icmsFCPST(const TICMS& i, int ocorrencia)
{
    if (!versaoAPartirDe(4) || !algumPositivo({ i.vBCFCPST, i.pFCPST, i.vFCPST }))
        return;
    icms(i, "vBCFCPST", { .ocorrencia = ocorrencia });
    icms(i, "pFCPST", { .ocorrencia = ocorrencia });
    icms(i, "vFCPST", { .ocorrencia = ocorrencia });
}

// Writes the relieved ICMS and its reason, which go together: without a positive vICMSDeson
// neither appears, even if a reason is set. The lowest layout and both ids vary by group; CST 70
// starts at 3, the other callers at 3.1.
void TNFeW::icmsDES(const TICMS& i, double versaoMinima, const char* idValor, const char* idMotivo)
{
    if (!versaoAPartirDe(versaoMinima) || !i.vICMSDeson.positivo())
        return;
    icms(i, "vICMSDeson", { .id = idValor });
    texto(QLatin1String(idMotivo), QStringLiteral("motDesICMS"), 1, 2, 1, MotDesICMSToStr(i.motDesICMS),
        QStringLiteral("Motivo da desoneração do ICMS"));
    // The deduction flag exists from 4.00 and is written just for "yes"; any other setting shows
    // as a missing element and not as another code.
    if (versaoAPartirDe(4) && i.indDeduzDeson == TdfxIndDeduzDeson::iddSim)
        texto(QStringLiteral("N28b"), QStringLiteral("indDeduzDeson"), 1, 1, 1, QStringLiteral("1"));
}

// Relief of the ST tax, on the same plan as icmsDES but with a fixed start at 4.00 and table ids.
// Value and reason again stand or fall together.
void TNFeW::icmsDESST(const TICMS& i)
{
    if (!versaoAPartirDe(4) || !i.vICMSSTDeson.positivo())
        return;
    icms(i, "vICMSSTDeson");
    texto(QStringLiteral("N33b"), QStringLiteral("motDesICMSST"), 1, 2, 1, MotDesICMSToStr(i.motDesICMSST),
        QStringLiteral("Motivo da desoneração do ICMS- ST"));
}

// Writes the ST withheld earlier, for CST 60 and CSOSN 500. The block appears when one of its four
// amounts is positive or when ocorrencia938() is not 0, so with all amounts at zero that result
// alone decides.
void TNFeW::icmsRET(const TICMS& i, const char* idPST)
{
    const int regra938 = ocorrencia938();
    if (!algumPositivo({ i.vBCSTRet, i.pST, i.vICMSSubstituto, i.vICMSSTRet }) && regra938 == 0)
        return;
    icms(i, "vBCSTRet");
    // pST and vICMSSubstituto belong to layout 4.00 and sit between base and value, so older
    // layouts get vBCSTRet followed directly by vICMSSTRet.
    if (versaoAPartirDe(4)) {
        icms(i, "pST", { .id = idPST });
        // The result of ocorrencia938() serves twice: above it can open the block, and here it
        // sets the occurrence of this one field.
        icms(i, "vICMSSubstituto", { .ocorrencia = regra938 });
    }
    icms(i, "vICMSSTRet");
}

// Writes the FCP withheld earlier by ST once one of its three amounts is positive. exigeVersao
// adds the 4.00 test; icmsRepasse passes false and so leaves the amounts as the sole condition.
// descricoesST swaps in a second set of descriptions.
void TNFeW::icmsFCPRET(const TICMS& i, const char* const (&ids)[3], bool exigeVersao, int ocorrencia, bool descricoesST)
{
    if ((exigeVersao && !versaoAPartirDe(4)) || !algumPositivo({ i.vBCFCPSTRet, i.pFCPSTRet, i.vFCPSTRet }))
        return;
    // A null description makes icms() fall back to the table's text, so false here means "use the
    // table" and not "no description".
    const auto d = [descricoesST](const char* descricao) { return descricoesST ? descricao : nullptr; };
    icms(i, "vBCFCPSTRet",
        { .ocorrencia = ocorrencia, .id = ids[0], .descricao = d("Valor da Base de Cálculo do FCP") });
    icms(i, "pFCPSTRet",
        { .ocorrencia = ocorrencia,
            .id = ids[1],
            .descricao = d("Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)") });
    icms(i, "vFCPSTRet",
        { .ocorrencia = ocorrencia,
            .id = ids[2],
            .descricao = d("Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)") });
}

// Writes the four effective amounts together. They appear when one is positive or when
// ocorrencia906() is not 0; that method is asked only if all four fail the test. With exigeVersao,
// layouts before 4.00 skip the block whatever the amounts are.
void TNFeW::icmsEFET(const TICMS& i, bool exigeVersao)
{
    if (exigeVersao && !versaoAPartirDe(4))
        return;
    if (!algumPositivo({ i.pRedBCEfet, i.vBCEfet, i.pICMSEfet, i.vICMSEfet }) && ocorrencia906() == 0)
        return;
    icms(i, "pRedBCEfet");
    icms(i, "vBCEfet");
    icms(i, "pICMSEfet");
    icms(i, "vICMSEfet");
}

// Closes the partition groups with the share of the own operation and the UF owed the ST. Either
// one being filled writes both; only an empty UFST together with a zero pBCOp skips them.
void TNFeW::icmsPART(const TICMS& i)
{
    if (i.UFST.isEmpty() && i.pBCOp.isZero())
        return;
    icms(i, "pBCOp");
    texto(QStringLiteral("N24"), QStringLiteral("UFST"), 2, 2, 1, i.UFST,
        QStringLiteral("UF para qual é devido o ICMS ST"));
}

// The Simples Nacional credit: rate and value in one step, with no test here. CSOSN 900 makes the
// block optional by testing pCredSN before the call.
void TNFeW::icmsSN(const TICMS& i)
{
    icms(i, "pCredSN");
    icms(i, "vCredICMSSN");
}

// Body of the passed-on ST groups (cstRep41 and cstRep60): amounts withheld at origin first, then
// those of the destination, then the effective ones. Unlike icmsRET it has no opening test, so the
// base and value calls are made even with zero amounts.
void TNFeW::icmsRepasse(const TICMS& i)
{
    const int regra938 = ocorrencia938();
    icms(i, "vBCSTRet", { .descricao = "BC do ICMS ST retido" });
    if (versaoAPartirDe(4)) {
        icms(i, "pST", { .ocorrencia = regra938 });
        icms(i, "vICMSSubstituto", { .ocorrencia = regra938 });
    }
    icms(i, "vICMSSTRet");
    // The false here and in the icmsEFET call drops the 4.00 test, so below 4.00 these two blocks
    // can still appear when their amounts call for them.
    icmsFCPRET(i, { "N27a", "N27b", "N27c" }, false, 0, true);
    icms(i, "vBCSTDest");
    icms(i, "vICMSSTDest");
    icmsEFET(i, false);
}

// Works in two passes over the CST: the first switch settles the inner group's name, the second
// writes its body. The name is kept in grupo because the closing call at the end must match the
// opening one. A new CST usually needs a look at both switches.
void TNFeW::GerarICMSPorCST(const TICMS& i)
{
    QString grupo;
    switch (i.CST) {
    case C::cstPart10:
    case C::cstPart90:
        grupo = QStringLiteral("ICMSPart");
        break;
    // Codes 41 and 50 share the group of code 40; the real code still goes out in the CST element.
    case C::cst41:
    case C::cst50:
        grupo = QStringLiteral("ICMS40");
        break;
    case C::cstRep41:
        grupo = QStringLiteral("ICMSST");
        break;
    case C::cstRep60:
        // Before 4.00 the passed-on ST travels in ICMS60.
        grupo = versaoAPartirDe(4) ? QStringLiteral("ICMSST") : QStringLiteral("ICMS60");
        break;
    case C::cst45:
    case C::cstVazio:
    case C::cstICMSOutraUF:
    case C::cstICMSSN:
        grupo = QStringLiteral("ICMS");
        break;
    // The remaining codes name their own group: a code whose text is 20 gives ICMS20.
    default:
        grupo = QStringLiteral("ICMS") + CSTICMSToStr(i.CST);
        break;
    }
    Gerador.wGrupo(grupo, QStringLiteral("N") + CSTICMSToSufixoID(i.CST));
    texto(QStringLiteral("N11"), QStringLiteral("orig"), 1, 1, 1, OrigToStr(i.orig),
        QStringLiteral("Origem da mercadoria"));
    texto(QStringLiteral("N12"), QStringLiteral("CST"), 2, 2, 1, CSTICMSToStr(i.CST), kDescricaoCST);

    // Used by the two 90 variants, where own ICMS and ST are each optional. Base and value decide,
    // not the rate: pICMS of 18 with vBC and vICMS at zero leaves the own ICMS block out.
    const bool temOwn90 = algumPositivo({ i.vBC, i.vICMS });
    const bool temST90 = algumPositivo({ i.vBCST, i.vICMSST });
    switch (i.CST) {
    case C::cst00:
        icmsProprio(i, false);
        // This group takes the FCP rate and value without a base, so icmsFCP, which writes all
        // three, does not fit, and vBCFCP plays no part in the test.
        if (versaoAPartirDe(4) && algumPositivo({ i.pFCP, i.vFCP })) {
            icms(i, "pFCP");
            icms(i, "vFCP");
        }
        break;
    case C::cst10:
        icmsProprio(i, false);
        icmsFCP(i, { "N17a", "N17b", "N17c" });
        icmsST(i, false);
        icmsFCPST(i);
        icmsDESST(i);
        break;
    case C::cstPart10:
        texto(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, 1, ModBCToStr(i.modBC),
            QStringLiteral("Modalidade de determinação da BC do ICMS"));
        icms(i, "vBC");
        // The reduction follows the base as in the 90 order, but with two decimals and size 5, so
        // icmsProprio(i, true) would write it in another format.
        icms(i, "pRedBC", { .ocorrencia = 0, .tipo = T::tcDec2, .maximo = 5 });
        icms(i, "pICMS");
        icms(i, "vICMS");
        icmsST(i, false);
        icmsFCPST(i);
        icmsPART(i);
        break;
    case C::cst20:
        texto(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, 1, ModBCToStr(i.modBC),
            QStringLiteral("Modalidade de determinação da BC do ICMS"));
        // Here the reduction comes before the base, the reverse of what icmsProprio writes.
        icms(i, "pRedBC");
        icms(i, "vBC");
        icms(i, "pICMS");
        icms(i, "vICMS");
        icmsFCP(i, { "N17a", "N17b", "N17c" });
        icmsDES(i, 3.1, "N27a", "N28");
        break;
    case C::cst30:
        icmsST(i, false);
        icmsFCPST(i);
        icmsDES(i, 3.1, "N27a", "N28");
        break;
    case C::cst40:
    case C::cst41:
    case C::cst50:
        if (versaoAPartirDe(3.1)) {
            icmsDES(i, 3.1, "N13a", "N13b");
        } else {
            // Before 3.10 the relieved amount travels in vICMS, and the reason follows only if
            // that amount is positive. From 3.10 on icmsDES writes vICMSDeson instead.
            icms(i, "vICMS", { .ocorrencia = 0 });
            if (i.vICMS.positivo())
                texto(QStringLiteral("N28"), QStringLiteral("motDesICMS"), 1, 1, 0, MotDesICMSToStr(i.motDesICMS),
                    QStringLiteral("Motivo da desoneração do ICMS"));
        }
        break;
    case C::cst51:
        // The base mode is optional in this group: modBCNenhuma lowers its occurrence to 0, where
        // other groups ask for 1.
        texto(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, i.modBC == TdfxModBC::modBCNenhuma ? 0 : 1,
            ModBCToStr(i.modBC), QStringLiteral("Modalidade de determinação da BC do ICMS"));
        icms(i, "pRedBC");
        texto(QStringLiteral("N14a"), QStringLiteral("cBenefRBC"), 8, 10, 0, i.cBenefRBC,
            QStringLiteral("Código de Benefício Fiscal na UF aplicado ao item quando houver RBC."));
        icms(i, "vBC");
        icms(i, "pICMS");
        // The deferral reads as a calculation: tax of the operation, deferred share, deferred
        // value, then the tax left to pay in vICMS.
        icms(i, "vICMSOp");
        icms(i, "pDif");
        icms(i, "vICMSDif");
        icms(i, "vICMS");
        icmsFCP(i, { "N17a", "N17b", "N17c" });
        // The deferred FCP has its own test, so it can appear without the FCP block above and the
        // other way round.
        if (versaoAPartirDe(4) && algumPositivo({ i.pFCPDif, i.vFCPDif, i.vFCPEfet })) {
            icms(i, "pFCPDif");
            icms(i, "vFCPDif");
            icms(i, "vFCPEfet", { .ocorrencia = 0 });
        }
        break;
    case C::cst60:
        // Below layout 2 the group holds just these two ST fields. The break leaves the switch,
        // not the method, so the group is still closed at the end.
        if (!versaoAPartirDe(2)) {
            icms(i, "vBCST");
            icms(i, "vICMSST");
            break;
        }
        icmsRET(i, "N26a");
        icmsFCPRET(i, { "N23a", "N27b", "N27d" }, true);
        icmsEFET(i, true);
        break;
    case C::cst70:
        texto(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, 1, ModBCToStr(i.modBC),
            QStringLiteral("Modalidade de determinação da BC do ICMS"));
        icms(i, "pRedBC");
        icms(i, "vBC");
        icms(i, "pICMS");
        icms(i, "vICMS");
        icmsFCP(i, { "N23a", "N23b", "N23d" });
        icmsST(i, false);
        icmsFCPST(i);
        icmsDES(i, 3, "N27a", "N28");
        icmsDESST(i);
        break;
    case C::cst90:
        // The blocks of CST 90 are tested one by one, so own ICMS, its FCP, ST and the reliefs can
        // appear in any combination, in this order.
        if (temOwn90)
            icmsProprio(i, true);
        icmsFCP(i, { "N17a", "N17b", "N17c" }, 0);
        if (temST90)
            icmsST(i, true);
        icmsFCPST(i, 0);
        icmsDES(i, 3.1, "N27a", "N28");
        icmsDESST(i);
        break;
    case C::cstPart90:
        if (temOwn90)
            icmsProprio(i, true);
        if (temST90)
            icmsST(i, true);
        icmsFCPST(i, 0);
        icmsPART(i);
        break;
    case C::cstRep41:
    case C::cstRep60:
        icmsRepasse(i);
        break;
    case C::cst02:
        icms(i, "qBCMono", { .ocorrencia = 0 });
        icms(i, "adRemICMS");
        icms(i, "vICMSMono");
        break;
    case C::cst15:
        icms(i, "qBCMono", { .ocorrencia = 0 });
        icms(i, "adRemICMS");
        icms(i, "vICMSMono");
        icms(i, "qBCMonoReten", { .ocorrencia = 0 });
        icms(i, "adRemICMSReten");
        icms(i, "vICMSMonoReten");
        // Rate reduction and its reason go together. The test is for a value other than zero, so a
        // zero reduction writes neither.
        if (!i.pRedAdRem.isZero()) {
            icms(i, "pRedAdRem");
            texto(QStringLiteral("N33b"), QStringLiteral("motRedAdRem"), 1, 1, 1, motRedAdRemToStr(i.motRedAdRem),
                QStringLiteral("Motivo da redução do adrem"));
        }
        break;
    case C::cst53:
        icms(i, "qBCMono", { .ocorrencia = 0 });
        icms(i, "adRemICMS", { .ocorrencia = 0 });
        icms(i, "vICMSMonoOp", { .ocorrencia = 0 });
        // The shared pDif field is written here in another form: id N17 and four decimals in place
        // of the table's N16b and rate format. The new type leaves the rate path, so maximo has to
        // be given too.
        icms(i, "pDif", { .ocorrencia = 0, .id = "N17", .tipo = T::tcDec4, .maximo = 15 });
        icms(i, "vICMSMonoDif", { .ocorrencia = 0 });
        icms(i, "vICMSMono", { .ocorrencia = 0 });
        break;
    case C::cst61:
        icms(i, "qBCMonoRet", { .ocorrencia = 0 });
        icms(i, "adRemICMSRet");
        icms(i, "vICMSMonoRet");
        break;
    // No amounts for these codes: the group carries origin and CST and is then closed.
    case C::cst45:
    case C::cst80:
    case C::cst81:
    case C::cstVazio:
    case C::cstICMSOutraUF:
    case C::cstICMSSN:
        break;
    }
    Gerador.wGrupo(QLatin1Char('/') + grupo);
}

// Same frame as GerarICMSPorCST, for Simples Nacional codes. The group suffix and the CSOSN
// element come from separate conversions, so the group name need not repeat the code it holds.
void TNFeW::GerarICMSPorCSOSN(const TICMS& i)
{
    using S = TdfxCSOSN;
    const QString grupo = QStringLiteral("ICMSSN") + CSOSNIcmsToSufixoGrupo(i.CSOSN);
    Gerador.wGrupo(grupo, QStringLiteral("N") + CSOSNIcmsToSufixoID(i.CSOSN));
    texto(QStringLiteral("N11"), QStringLiteral("orig"), 1, 1, 1, OrigToStr(i.orig),
        QStringLiteral("Origem da mercadoria"));
    texto(QStringLiteral("N12a"), QStringLiteral("CSOSN"), 3, 3, 1, CSOSNIcmsToStr(i.CSOSN),
        QStringLiteral("Código de Situação da Operação – Simples Nacional"));
    switch (i.CSOSN) {
    case S::csosn101:
        icmsSN(i);
        break;
    // Code 201 is 202 and 203 plus the credit, which must come after the ST and its FCP.
    case S::csosn201:
        icmsST(i, false);
        icmsFCPST(i);
        icmsSN(i);
        break;
    case S::csosn202:
    case S::csosn203:
        icmsST(i, false);
        icmsFCPST(i);
        break;
    case S::csosn500:
        icmsRET(i, "N26.1");
        icmsFCPRET(i, { "N27a", "N27b", "N27d" }, true);
        icmsEFET(i, true);
        break;
    // Everything in 900 is optional, each block by its own test. Unlike CST 90, the ST margin
    // keeps the document's rate format here.
    case S::csosn900:
        if (algumPositivo({ i.vBC, i.vICMS }))
            icmsProprio(i, true);
        if (algumPositivo({ i.vBCST, i.vICMSST }))
            icmsST(i, false);
        icmsFCPST(i);
        // The rate alone decides: a vCredICMSSN without a positive pCredSN is not written.
        if (i.pCredSN.positivo())
            icmsSN(i);
        break;
    case S::csosn102:
    case S::csosn103:
    case S::csosn300:
    case S::csosn400:
    case S::csosnVazio:
        break;
    }
    Gerador.wGrupo(QLatin1Char('/') + grupo);
}

} // namespace pellurix::dfe::nfe
