/*
 * Writes an item's tax block apart from the ICMS detail, plus two item groups of its own: returned
 * IPI and item notes. GerarGrupoImposto sets the order and chooses between service and goods
 * taxes; each group method then reads its part of NFe.Det[i] and decides whether it has anything
 * to write. PIS and COFINS share code: small methods fill a Contribuicao with names, ids and
 * amounts, and GerarContribuicao or GerarContribuicaoST writes it. Contradictory or invalid data
 * raises an alert, but the writing goes on.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

// One of the two contributions as its groups write it: the element names, ids and descriptions that
// differ between PIS and COFINS.
struct TNFeW::Contribuicao {
    // The ST methods pass "PISST" and "COFINSST". The name becomes the group's tag and the stem of
    // inner tags, as in PIS + Aliq or indSoma + PISST.
    QString nome; // "PIS", "COFINS"
    QChar letra; // ids: Q/S for the tax, R/T for its ST
    // As text, such as "01"; GerarContribuicao turns it into a number to pick the group. The ST
    // groups have no code and leave it empty.
    QString cst; // the CST code
    // Two ways to compute the tax: vBC with aliquota, or qBCProd with vAliqProd. valor is common
    // to both. The struct is filled by position, so a change in field order must be carried into
    // the four methods that build it.
    Decimal vBC, aliquota, valor, qBCProd, vAliqProd;
    QString indSoma; // the ST's "compõe o total" code
    QString tagAliquota, tagValor, descricaoAliquota, descricaoValor, descricaoIndSoma;
    // Ids of the tax: group, Aliq, Qtde, NT, Outr, CST, vBC, aliquota, valor, qBCProd, vAliqProd.
    QStringList ids;
};

namespace {
// Strictly above zero. It takes a Decimal, so it can test the sum of two amounts; a sum above zero
// means that at least one of them is filled.
bool positivo(const Decimal& d)
{
    return d > Decimal(0);
}

const QString kDescricaoVBC = QStringLiteral("Valor da BC do ICMS");
const QString kDescricaoQBCProd = QStringLiteral("BC da CIDE");
const QString kDescricaoVAliqProd = QStringLiteral("Valor da alíquota (em reais)");

// The alert text for amounts given in both forms at once. The rate's tag is a parameter, since it
// is pPIS, pCOFINS or pIPI.
QString mensagemConjunto(const QString& tagAliquota)
{
    return QStringLiteral("As TAG <vBC> e <%1> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>")
        .arg(tagAliquota);
}
} // namespace

// Writes the item's imposto group. The service or goods taxes come first, then PIS and COFINS,
// each followed by its ST, then the destination UF's share. The group methods may each write
// nothing, so the calls need no test of their own here, except the last.
void TNFeW::GerarGrupoImposto(int i)
{
    const TImposto& imposto = NFe.Det[i].Imposto;
    Gerador.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    dec2(QStringLiteral("M02"), QStringLiteral("vTotTrib"), 15, 0, imposto.vTotTrib,
        QStringLiteral("Valor Aproximado Total de Tributos"));
    // An item counts as a service if its ISSQN taxation code converts to some text or, from 3.10,
    // if a service list code is given. Before 3.10 the list code alone does not make it one.
    const bool servico = !ISSQNcSitTribToStr(imposto.ISSQN.cSitTrib).isEmpty()
        || (versaoAPartirDe(3.1) && !imposto.ISSQN.cListServ.isEmpty());
    if (servico) {
        // Services may carry IPI from layout 3 on, placed before ISSQN; earlier they get ISSQN
        // alone.
        if (versaoAPartirDe(3))
            GerarGrupoIPI(i);
        GerarGrupoISSQN(i);
    } else {
        GerarGrupoICMS(i);
        GerarGrupoIPI(i);
        GerarGrupoII(i);
    }
    GerarGrupoPIS(i);
    GerarGrupoPISST(i);
    GerarGrupoCOFINS(i);
    GerarGrupoCOFINSST(i);
    // The share between the states is the switch: with pICMSInterPart at zero the whole group
    // stays out, even if other fields of it are filled.
    if (imposto.ICMSUFDest.pICMSInterPart.positivo())
        GerarGrupoICMSUFDest(i);
    Gerador.wGrupo(QStringLiteral("/imposto"));
}

// Writes the IPI group for model 55; other models leave at once. The CST decides between the taxed
// group IPITrib and the untaxed IPINT, and the latter needs the option
// GerarTagIPIparaNaoTributado.
void TNFeW::GerarGrupoIPI(int i)
{
    if (modelo() != 55)
        return;
    // Not const, because an empty cEnq is filled in below. Writing the XML therefore changes the
    // document in memory.
    TIPI& ipi = NFe.Det[i].Imposto.IPI;
    // These four codes count as taxed and take amounts; the others state their CST alone.
    const bool tributado = ipi.CST == TdfxCSTIPI::ipi00 || ipi.CST == TdfxCSTIPI::ipi49 || ipi.CST == TdfxCSTIPI::ipi50
        || ipi.CST == TdfxCSTIPI::ipi99;
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado)
        return;
    // Code ipi00 with no framing code and all amounts at zero is taken as IPI not filled in.
    // Another taxed code with zero amounts, such as ipi50, is still written.
    if (ipi.cEnq.isEmpty() && ipi.CST == TdfxCSTIPI::ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero()
        && ipi.vUnid.isZero() && ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return;
    Gerador.wGrupo(QStringLiteral("IPI"), QStringLiteral("O01"));
    if (!versaoAPartirDe(4))
        texto(QStringLiteral("O02"), QStringLiteral("clEnq"), 1, 5, 0, ipi.clEnq,
            QStringLiteral("Classe de enquadramento do IPI para Cigarros e Bebidas"));
    texto(QStringLiteral("O03"), QStringLiteral("CNPJProd"), 14, 14, 0, ipi.CNPJProd,
        QStringLiteral("CNPJ do produtor da mercadoria, quando diferente do emitente"));
    texto(QStringLiteral("O04"), QStringLiteral("cSelo"), 1, 60, 0, ipi.cSelo, QStringLiteral("Código do selo"));
    inteiro(QStringLiteral("O05"), QStringLiteral("qSelo"), 1, 12, 0, ipi.qSelo,
        QStringLiteral("Quantidade de selo de controle"));
    // The default must come after the test above, which reads an empty cEnq as a sign that nothing
    // was filled in. The value stays in NFe, so later readers see 999 as well.
    if (ipi.cEnq.isEmpty())
        ipi.cEnq = QStringLiteral("999");
    texto(QStringLiteral("O06"), QStringLiteral("cEnq"), 3, 3, 1, ipi.cEnq,
        QStringLiteral("Código de Enquadramento Legal do IPI"));
    const QString descricaoCST = QStringLiteral("Código da situação tributária");
    if (tributado) {
        // One of the two is enough: qUnid of 100 with vUnid at 0 gives a sum of 100 and selects
        // the form by unit.
        const bool porUnidade = positivo(ipi.vUnid.valor() + ipi.qUnid.valor());
        // Both forms filled raises an alert and then the unit form wins: with pIPI 5, qUnid 100
        // and vUnid 0.50, qUnid and vUnid are written while vBC and pIPI are not. The message is
        // the PIS and COFINS one with its last two tags swapped, so the replaced words must match
        // mensagemConjunto exactly.
        if (positivo(ipi.pIPI.valor() + ipi.vBC.valor()) && porUnidade)
            alerta(QStringLiteral("O07"), QStringLiteral("IPITrib"), QStringLiteral("IPI Tributável"),
                mensagemConjunto(QStringLiteral("pIPI"))
                    .replace(QLatin1String("<qBCProd> e <vAliqProd>"), QLatin1String("<qUnid> e <vUnid>")));
        Gerador.wGrupo(QStringLiteral("IPITrib"), QStringLiteral("O07"));
        texto(QStringLiteral("O09"), QStringLiteral("CST"), 2, 2, 1, CSTIPIToStr(ipi.CST), descricaoCST);
        if (porUnidade) {
            decimal(TTipoCampoXML::tcDec4, QStringLiteral("O11"), QStringLiteral("qUnid"), 1, 16, 1, ipi.qUnid,
                QStringLiteral("Quantidade total na unidade padrão para tributação (somente para os produtos "
                               "tributados por unidade)"));
            decimal(TTipoCampoXML::tcDec4, QStringLiteral("O12"), QStringLiteral("vUnid"), 1, 15, 1, ipi.vUnid,
                QStringLiteral("Valor por Unidade Tributável"));
        } else {
            dec2(QStringLiteral("O10"), QStringLiteral("vBC"), 15, 1, ipi.vBC, kDescricaoVBC);
            taxa(QStringLiteral("O13"), QStringLiteral("pIPI"), 1, ipi.pIPI, QStringLiteral("Alíquota do IPI"));
        }
        // The value closes the group in both forms, after either the unit pair or the base and
        // rate.
        dec2(QStringLiteral("O14"), QStringLiteral("vIPI"), 15, 1, ipi.vIPI,
            QStringLiteral("Valor do Imposto sobre Produtos Industrializados"));
        Gerador.wGrupo(QStringLiteral("/IPITrib"));
    } else {
        Gerador.wGrupo(QStringLiteral("IPINT"), QStringLiteral("O08"));
        texto(QStringLiteral("O09"), QStringLiteral("CST"), 2, 2, 1, CSTIPIToStr(ipi.CST), descricaoCST);
        Gerador.wGrupo(QStringLiteral("/IPINT"));
    }
    Gerador.wGrupo(QStringLiteral("/IPI"));
}

// Writes the import tax. An import item gets the group even with all amounts at zero; for other
// items one positive amount is needed.
void TNFeW::GerarGrupoII(int i)
{
    const TII& ii = NFe.Det[i].Imposto.II;
    // A CFOP starting with 3 marks an entry from abroad. The other characters are stripped first,
    // so "3.102" and "3102" give the same answer.
    const bool importacao = Somente_Digitos(NFe.Det[i].Prod.CFOP).startsWith(QLatin1Char('3'));
    if (!importacao && !ii.vBC.positivo() && !ii.vDespAdu.positivo() && !ii.vII.positivo() && !ii.vIOF.positivo())
        return;
    Gerador.wGrupo(QStringLiteral("II"), QStringLiteral("P01"));
    dec2(QStringLiteral("P02"), QStringLiteral("vBC"), 15, 1, ii.vBC, kDescricaoVBC);
    dec2(QStringLiteral("P03"), QStringLiteral("vDespAdu"), 15, 1, ii.vDespAdu,
        QStringLiteral("Valor das despesas aduaneiras"));
    dec2(QStringLiteral("P04"), QStringLiteral("vII"), 15, 1, ii.vII, QStringLiteral("Valor do Imposto de Importação"));
    dec2(QStringLiteral("P04"), QStringLiteral("vIOF"), 15, 1, ii.vIOF,
        QStringLiteral("Valor do Imposto sobre operações Financeiras"));
    Gerador.wGrupo(QStringLiteral("/II"));
}

// Fills a Contribuicao by position for PIS. The two empty braces stand for the ST's sum code and
// its description, which this form does not use.
void TNFeW::GerarGrupoPIS(int i)
{
    const TPIS& p = NFe.Det[i].Imposto.PIS;
    GerarContribuicao({ QStringLiteral("PIS"), QLatin1Char('Q'), CSTPISToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd,
        p.vAliqProd, {}, QStringLiteral("pPIS"), QStringLiteral("vPIS"),
        QStringLiteral("Alíquota do PIS (em percentual)"), QStringLiteral("Valor do PIS"), {},
        { QStringLiteral("Q01"), QStringLiteral("Q02"), QStringLiteral("Q03"), QStringLiteral("Q04"),
            QStringLiteral("Q05"), QStringLiteral("Q06"), QStringLiteral("Q07"), QStringLiteral("Q08"),
            QStringLiteral("Q09"), QStringLiteral("Q10"), QStringLiteral("Q11") } });
}

// The COFINS counterpart of GerarGrupoPIS.
void TNFeW::GerarGrupoCOFINS(int i)
{
    const TCOFINS& c = NFe.Det[i].Imposto.COFINS;
    // The ids follow the positions GerarContribuicao reads, not their numeric order: the value is
    // ninth in the list and has id S11, while quantity and rate per unit come after it with S09
    // and S10.
    GerarContribuicao({ QStringLiteral("COFINS"), QLatin1Char('S'), CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS,
        c.qBCProd, c.vAliqProd, {}, QStringLiteral("pCOFINS"), QStringLiteral("vCOFINS"),
        QStringLiteral("Alíquota da COFINS (em percentual)"), QStringLiteral("Valor do COFINS"), {},
        { QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S03"), QStringLiteral("S04"),
            QStringLiteral("S05"), QStringLiteral("S06"), QStringLiteral("S07"), QStringLiteral("S08"),
            QStringLiteral("S11"), QStringLiteral("S09"), QStringLiteral("S10") } });
}

// Writes PIS or COFINS from the prepared data. The CST picks the inner group: 1 and 2 by rate, 3
// by quantity, 4 to 9 not taxed, the rest "Outr", where the amounts choose the form. The ids list
// must hold all eleven entries, since it is read by index.
void TNFeW::GerarContribuicao(const Contribuicao& c)
{
    // "01" gives 1. An empty or non-numeric code gives 0, which matches no case below and ends up
    // in the "Outr" group.
    const int cst = c.cst.toInt();
    const bool naoTributado = cst >= 4 && cst <= 9;
    // An NFC-e leaves out a contribution with nothing to say; the not-taxed codes are still written.
    if (modelo() == 65 && c.vBC.isZero() && c.aliquota.isZero() && c.valor.isZero() && c.qBCProd.isZero()
        && c.vAliqProd.isZero() && !naoTributado && cst != 49 && cst != 99)
        return;
    const QStringList& id = c.ids;
    // These lambdas write as soon as they are called, so each call has to come after its inner
    // group has been opened.
    const auto cstCampo
        = [&] { texto(id[5], QStringLiteral("CST"), 2, 2, 1, c.cst, QStringLiteral("Código da situação tributária")); };
    const auto porAliquota = [&] {
        cstCampo();
        dec2(id[6], QStringLiteral("vBC"), 15, 1, c.vBC, kDescricaoVBC);
        taxa(id[7], c.tagAliquota, 1, c.aliquota, c.descricaoAliquota);
        dec2(id[8], c.tagValor, 15, 1, c.valor, c.descricaoValor);
    };
    // The quantity form puts its two fields where the other has base and rate, and ends with the
    // same value field and id.
    const auto porQuantidade = [&] {
        cstCampo();
        decimal(TTipoCampoXML::tcDec4, id[9], QStringLiteral("qBCProd"), 1, 16, 1, c.qBCProd, kDescricaoQBCProd);
        decimal(TTipoCampoXML::tcDec4, id[10], QStringLiteral("vAliqProd"), 1, 15, 1, c.vAliqProd, kDescricaoVAliqProd);
        dec2(id[8], c.tagValor, 15, 1, c.valor, c.descricaoValor);
    };
    Gerador.wGrupo(c.nome, id[0]);
    QString grupo;
    if (cst == 1 || cst == 2) {
        grupo = c.nome + QStringLiteral("Aliq");
        Gerador.wGrupo(grupo, id[1]);
        porAliquota();
    } else if (cst == 3) {
        grupo = c.nome + QStringLiteral("Qtde");
        Gerador.wGrupo(grupo, id[2]);
        porQuantidade();
    } else if (naoTributado) {
        grupo = c.nome + QStringLiteral("NT");
        Gerador.wGrupo(grupo, id[3]);
        cstCampo();
    } else {
        grupo = c.nome + QStringLiteral("Outr");
        // In this group the quantity form wins whenever one of its two amounts is filled; the rate
        // form is the fallback, also when everything is zero.
        const bool quantidade = positivo(c.vAliqProd + c.qBCProd);
        // The alert comes before the group is opened and does not stop it: with both forms filled,
        // base and rate are reported and left out of the XML.
        if (positivo(c.aliquota + c.vBC) && quantidade)
            alerta(
                id[4], grupo, QStringLiteral("Grupo %1 outras operações").arg(c.nome), mensagemConjunto(c.tagAliquota));
        Gerador.wGrupo(grupo, id[4]);
        if (quantidade)
            porQuantidade();
        else
            porAliquota();
    }
    // grupo still holds the name set in the branch taken, so the inner group is closed under the
    // name it was opened with, before the outer one.
    Gerador.wGrupo(QLatin1Char('/') + grupo);
    Gerador.wGrupo(QLatin1Char('/') + c.nome);
}

// Fills the same struct for the PIS ST. The list of ids stays empty because GerarContribuicaoST
// derives them from the letter, and the CST is empty because the ST has none.
void TNFeW::GerarGrupoPISST(int i)
{
    const TPISST& p = NFe.Det[i].Imposto.PISST;
    GerarContribuicaoST({ QStringLiteral("PISST"), QLatin1Char('R'), {}, p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd,
        indSomaPISSTToStr(p.indSomaPISST), QStringLiteral("pPIS"), QStringLiteral("vPIS"),
        QStringLiteral("Alíquota do PIS (em percentual)"), QStringLiteral("Valor do PIS"),
        QStringLiteral("Indica se o valor do PIS ST compõe o valor total da NF-e"), {} });
}

// The COFINS ST counterpart, with the letter T for its ids.
void TNFeW::GerarGrupoCOFINSST(int i)
{
    const TCOFINSST& c = NFe.Det[i].Imposto.COFINSST;
    GerarContribuicaoST({ QStringLiteral("COFINSST"), QLatin1Char('T'), {}, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd,
        c.vAliqProd, indSomaCOFINSSTToStr(c.indSomaCOFINSST), QStringLiteral("pCOFINS"), QStringLiteral("vCOFINS"),
        QStringLiteral("Alíquota da COFINS (em percentual)"), QStringLiteral("Valor do COFINS"),
        QStringLiteral("Indica se o valor da COFINS ST compõe o valor total da NF-e"), {} });
}

// Writes PISST or COFINSST. There is no CST to go by, so the amounts alone decide which form is
// written, and with nothing above zero the group is left out.
void TNFeW::GerarContribuicaoST(const Contribuicao& c)
{
    // Builds an id from the letter and a number padded to two digits: for PISST, id(2) gives
    // "R02". The numbers used run from 1 to 7 and mean the same field for both taxes.
    const auto id = [&c](int n) { return c.letra + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // One filled amount of a pair is enough to select its form; the other then goes out as it is,
    // zero included.
    const bool porAliquota = positivo(c.aliquota + c.vBC);
    const bool porQuantidade = positivo(c.vAliqProd + c.qBCProd);
    if (!porAliquota && !porQuantidade && !positivo(c.valor))
        return;
    // chopped(2) drops the final "ST" from the name, so the message speaks of "PIS Substituição
    // Tributária". It relies on both names ending in those two letters.
    if (porAliquota && porQuantidade)
        alerta(id(1), c.nome, QStringLiteral("Grupo de %1 Substituição Tributária").arg(c.nome.chopped(2)),
            mensagemConjunto(c.tagAliquota));
    // The common end of both forms: value, sum flag, closing tag. It closes the group, so each
    // form must open its own before calling it.
    const auto fim = [&] {
        dec2(id(6), c.tagValor, 15, 1, c.valor, c.descricaoValor);
        // The flag saying whether the ST is part of the invoice total exists from 4.00 and is
        // skipped when its code is empty. Its tag is built from the name, as in indSomaPISST.
        if (versaoAPartirDe(4) && !c.indSoma.isEmpty())
            texto(id(7), QStringLiteral("indSoma") + c.nome, 1, 1, 1, c.indSoma, c.descricaoIndSoma);
        Gerador.wGrupo(QLatin1Char('/') + c.nome);
    };
    // Both forms filled write both groups, after the alert.
    if (porAliquota) {
        Gerador.wGrupo(c.nome, id(1));
        dec2(id(2), QStringLiteral("vBC"), 15, 1, c.vBC, kDescricaoVBC);
        taxa(id(3), c.tagAliquota, 1, c.aliquota, c.descricaoAliquota);
        fim();
    }
    if (porQuantidade) {
        Gerador.wGrupo(c.nome, id(1));
        decimal(TTipoCampoXML::tcDec4, id(4), QStringLiteral("qBCProd"), 1, 16, 1, c.qBCProd, kDescricaoQBCProd);
        decimal(TTipoCampoXML::tcDec4, id(5), QStringLiteral("vAliqProd"), 1, 15, 1, c.vAliqProd, kDescricaoVAliqProd);
        fim();
    }
}

// Writes the service tax in place of ICMS. It is skipped when base, rate, value, municipality and
// list code are all blank, even if the taxation code made the item a service.
void TNFeW::GerarGrupoISSQN(int i)
{
    const TISSQN& s = NFe.Det[i].Imposto.ISSQN;
    if (!s.vBC.positivo() && !s.vAliq.positivo() && !s.vISSQN.positivo() && s.cMunFG < 1 && s.cListServ.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
    dec2(QStringLiteral("U02"), QStringLiteral("vBC"), 15, 1, s.vBC,
        QStringLiteral("Valor da Base de Cálculo do ISSQN"));
    taxa(QStringLiteral("U03"), QStringLiteral("vAliq"), 1, s.vAliq, QStringLiteral("Alíquota"));
    dec2(QStringLiteral("U04"), QStringLiteral("vISSQN"), 15, 1, s.vISSQN,
        QStringLiteral("Valor do Imposto sobre Serviço de Qualquer Natureza"));
    inteiro(
        QStringLiteral("U05"), QStringLiteral("cMunFG"), 7, 7, 1, s.cMunFG, QStringLiteral("Código do Município FG"));
    // The check follows the writing: an unknown municipality code stays in the XML and is reported
    // beside it.
    if (!ValidarMunicipio(s.cMunFG))
        alertaInvalido(QStringLiteral("U05"), QStringLiteral("cMunFG"), QStringLiteral("Código do Município FG"));
    const QString descricaoLista = QStringLiteral("Lista Prestação de Serviços");
    const bool a310 = versaoAPartirDe(3.1);
    // From 3.10 the code has exactly five characters, the dot included; earlier it has three or
    // four digits and no dot.
    texto(
        QStringLiteral("U06"), QStringLiteral("cListServ"), a310 ? 5 : 3, a310 ? 5 : 4, 1, s.cListServ, descricaoLista);
    // An empty code is not looked up here; the field above already asks for it with occurrence 1.
    if (Opcoes.ValidarListaServicos && !s.cListServ.isEmpty()) {
        // From 3.10 the code is written "14.01"; the list holds it as 1401.
        const QString codigo = a310 ? s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2) : s.cListServ;
        // The lookup is by number, so leading zeros fall away: "01.02" becomes "0102" and is
        // looked up as 102.
        if (!ValidarCodigoListaServico(codigo.toInt()))
            alertaInvalido(QStringLiteral("U06"), QStringLiteral("cListServ"), descricaoLista);
    }
    // True for the 2.x layouts alone: the taxation code is absent before 2 and dropped again from
    // 3.
    if (versaoAPartirDe(2) && !versaoAPartirDe(3))
        texto(QStringLiteral("U07"), QStringLiteral("cSitTrib"), 1, 1, 1, ISSQNcSitTribToStr(s.cSitTrib),
            QStringLiteral("Código de Tributação do ISSQN"));
    // The fields added in 3.10. Deductions, discounts, withheld tax, service code, places and
    // process number are optional (0); the two indicators indISS and indIncentivo have occurrence
    // 1.
    if (a310) {
        dec2(QStringLiteral("U07"), QStringLiteral("vDeducao"), 15, 0, s.vDeducao, QStringLiteral("Valor da Dedução"));
        dec2(QStringLiteral("U08"), QStringLiteral("vOutro"), 15, 0, s.vOutro, QStringLiteral("Valor Outras Deduções"));
        dec2(QStringLiteral("U09"), QStringLiteral("vDescIncond"), 15, 0, s.vDescIncond,
            QStringLiteral("Valor Desconto Incondicionado"));
        dec2(QStringLiteral("U10"), QStringLiteral("vDescCond"), 15, 0, s.vDescCond,
            QStringLiteral("Valor Desconto Condicionado"));
        dec2(QStringLiteral("U12"), QStringLiteral("vISSRet"), 15, 0, s.vISSRet, QStringLiteral("Valor Retenção ISS"));
        texto(QStringLiteral("U13"), QStringLiteral("indISS"), 1, 1, 1, indISSToStr(s.indISS),
            QStringLiteral("Indicador da Exigibilidade do ISS"));
        texto(QStringLiteral("U14"), QStringLiteral("cServico"), 1, 20, 0, s.cServico,
            QStringLiteral("Código do Serviço"));
        inteiro(
            QStringLiteral("U15"), QStringLiteral("cMun"), 1, 7, 0, s.cMun, QStringLiteral("Código IBGE do município"));
        inteiro(QStringLiteral("U16"), QStringLiteral("cPais"), 1, 4, 0, s.cPais, QStringLiteral("Código do País"));
        texto(QStringLiteral("U17"), QStringLiteral("nProcesso"), 1, 30, 0, s.nProcesso,
            QStringLiteral("Número do Processo"));
        texto(QStringLiteral("U18"), QStringLiteral("indIncentivo"), 1, 1, 1, indIncentivoToStr(s.indIncentivo),
            QStringLiteral("Indicador de Incentivo Fiscal"));
    }
    Gerador.wGrupo(QStringLiteral("/ISSQN"));
}

// Writes the ICMS share of the destination UF. It does not test whether the group is wanted;
// GerarGrupoImposto has done so through pICMSInterPart.
void TNFeW::GerarGrupoICMSUFDest(int i)
{
    const TICMSUFDest& d = NFe.Det[i].Imposto.ICMSUFDest;
    Gerador.wGrupo(QStringLiteral("ICMSUFDest"), QStringLiteral("NA01"));
    const QString descricaoBC = QStringLiteral("Valor da BC do ICMS na UF do destinatário");
    dec2(QStringLiteral("NA03"), QStringLiteral("vBCUFDest"), 15, 1, d.vBCUFDest, descricaoBC);
    // A destination without a poverty fund has no rate to state: the fund's fields stay out (0 % is refused).
    const bool comFundo = d.pFCPUFDest.positivo();
    // The fund's base came with 4.00, while its rate and value are written in earlier layouts too.
    // comFundo controls all three, so the value further down cannot appear without its rate.
    if (versaoAPartirDe(4) && comFundo)
        dec2(QStringLiteral("NA04"), QStringLiteral("vBCFCPUFDest"), 15, 1, d.vBCFCPUFDest, descricaoBC);
    if (comFundo)
        taxa(QStringLiteral("NA05"), QStringLiteral("pFCPUFDest"), 1, d.pFCPUFDest,
            QStringLiteral("Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"));
    taxa(QStringLiteral("NA07"), QStringLiteral("pICMSUFDest"), 1, d.pICMSUFDest,
        QStringLiteral("Alíquota interna da UF do destinatário"));
    // The interstate rate goes through dec2 and keeps two decimals in all layouts, unlike the
    // rates around it, which follow the document's rate format.
    dec2(QStringLiteral("NA09"), QStringLiteral("pICMSInter"), 5, 1, d.pICMSInter,
        QStringLiteral("Alíquota interestadual das UF envolvidas"));
    taxa(QStringLiteral("NA11"), QStringLiteral("pICMSInterPart"), 1, d.pICMSInterPart,
        QStringLiteral("Percentual provisório de partilha entre os Estados"));
    if (comFundo)
        dec2(QStringLiteral("NA13"), QStringLiteral("vFCPUFDest"), 15, 1, d.vFCPUFDest,
            QStringLiteral("Valor do ICMS realtivo ao Fundo de Combate à Pobreza"));
    dec2(QStringLiteral("NA15"), QStringLiteral("vICMSUFDest"), 15, 1, d.vICMSUFDest,
        QStringLiteral("Valor do ICMS de partilha para a UF do destinatário"));
    dec2(QStringLiteral("NA17"), QStringLiteral("vICMSUFRemet"), 15, 1, d.vICMSUFRemet,
        QStringLiteral("Valor do ICMS de partilha para a UF do remetente"));
    Gerador.wGrupo(QStringLiteral("/ICMSUFDest"));
}

// Writes the percentage of goods returned and the IPI given back. Nothing is tested here, so both
// fields are asked for even at zero and the caller decides whether the item needs the group. The
// inner IPI group is separate from the one GerarGrupoIPI writes.
void TNFeW::GerarGrupoImpostoDevol(int i)
{
    const TDetCollectionItem& det = NFe.Det[i];
    Gerador.wGrupo(QStringLiteral("impostoDevol"), QStringLiteral("U50"));
    dec2(QStringLiteral("U51"), QStringLiteral("pDevol"), 5, 1, det.pDevol,
        QStringLiteral("Percentual da Mercadoria Devolvida"));
    Gerador.wGrupo(QStringLiteral("IPI"), QStringLiteral("U60"));
    dec2(QStringLiteral("U61"), QStringLiteral("vIPIDevol"), 15, 1, det.vIPIDevol,
        QStringLiteral("Valor do IPI Devolvido"));
    Gerador.wGrupo(QStringLiteral("/IPI"));
    Gerador.wGrupo(QStringLiteral("/impostoDevol"));
}

// Writes the item's notes, the taxpayer's before the tax authority's. A note exists if it has
// text; a field name without text is ignored.
void TNFeW::GerarGrupoObsItem(int i)
{
    const TDetCollectionItem& det = NFe.Det[i];
    // The outer group is opened only once a note is known to exist, which keeps an empty obsItem
    // out of the XML.
    if (det.obsCont.xTexto.isEmpty() && det.obsFisco.xTexto.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("obsItem"), QStringLiteral("VA01"));
    // Both notes have the same shape and differ in tag and ids, so one loop writes them. The rows
    // hold references into NFe, with no copies of the notes, and their order is the order in the
    // XML.
    const struct {
        const TobsItem& obs;
        const char* tag;
        const char* id;
        const char* idXCampo;
        const char* idXTexto;
    } observacoes[]
        = { { det.obsCont, "obsCont", "VA02", "VA03", "VA04" }, { det.obsFisco, "obsFisco", "VA05", "VA06", "VA07" } };
    for (const auto& o : observacoes) {
        // Reached when just one of the two notes is filled; the other gets no element.
        if (o.obs.xTexto.isEmpty())
            continue;
        alertasXCampo(o.obs.xCampo, QLatin1String(o.idXCampo));
        // The field name is an attribute, put into the opening tag as plain text, hence the
        // escaping: a quote or an ampersand in it would otherwise break the tag. Both values go
        // into one arg() call, so a "%1" inside the name is not replaced.
        Gerador.wGrupo(QStringLiteral("%1 xCampo=\"%2\"").arg(QLatin1String(o.tag), EscaparTextoXML(o.obs.xCampo)),
            QLatin1String(o.id));
        texto(QLatin1String(o.idXTexto), QStringLiteral("xTexto"), 1, 60, 1, o.obs.xTexto,
            QStringLiteral("Conteúdo do Campo"));
        // The closing tag takes the bare tag name, without the attribute used to open it.
        Gerador.wGrupo(QLatin1Char('/') + QLatin1String(o.tag));
    }
    Gerador.wGrupo(QStringLiteral("/obsItem"));
}

} // namespace pellurix::dfe::nfe
