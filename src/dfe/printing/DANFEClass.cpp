/*
 * Builds the strings a model-55 DANFE prints beyond its plain fields, and works out the discount
 * and tax percentages shown with them. TextoInfAdProd joins the base class text of an item with
 * its tax text and its vehicle, medicine, batch, weapon and fuel details, while
 * MontarDadosAdicionais joins the note-level texts and turns semicolons into line breaks. The text
 * methods change neither the note nor the settings, and a part built here that does not apply is
 * an empty string, so the chains concatenate without testing. Only the two percentage setters
 * write state, and their order matters.
 */
#include "dfe/printing/DANFEClass.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/tabelas/DescricoesNFe.h"
#include "dfe/printing/FormatacaoDANFE.h"

namespace pellurix::dfe::printing {

namespace {

// Items are counted from zero. The detail methods test this before they index Det, so a wrong
// index gives an empty text instead of a read outside the list.
bool itemValido(const TNFe& nfe, int item)
{
    return item >= 0 && item < nfe.Det.Count();
}

} // namespace

// Going from ptPersonalizado to another base and back does not restore the old percentage: it
// stays 0 until it is set again.
void TDfxNFeDANFEClass::setTributosPercentual(TpcnPercentualTributos base)
{
    m_tributosPercentual = base;
    if (base != TpcnPercentualTributos::ptPersonalizado)
        m_percentualPersonalizado = 0;
}

// The base must be set to ptPersonalizado first. A percentage given while another base is active
// is stored as 0, not remembered for later.
void TDfxNFeDANFEClass::setTributosPercentualPersonalizado(double percentual)
{
    m_percentualPersonalizado = m_tributosPercentual == TpcnPercentualTributos::ptPersonalizado ? percentual : 0;
}

QString TDfxNFeDANFEClass::TextoInfAdProd(const TNFe& nfe, int item) const
{
    // The base class version is called by its qualified name; an unqualified call would come back
    // to this override and never end. The tax text is added whatever ImprimeDetalhamentoEspecifico
    // says.
    QString t = TDfxDFeDANFeReport::TextoInfAdProd(nfe, item) + DescreverTributosItem(nfe, item);
    if (ImprimeDetalhamentoEspecifico)
        t += DetalharVeiculo(nfe, item) + DetalharMedicamentos(nfe, item) + DetalharRastros(nfe, item)
            + DetalharArmamentos(nfe, item) + DetalharCombustivel(nfe, item);
    return t;
}

// Gives the approximate tax amount of one item, followed by its share of the base in brackets. An
// item with no tax amount gets no text, not even the separator.
QString TDfxNFeDANFEClass::DescreverTributosItem(const TNFe& nfe, int item) const
{
    if (!ExibeTotalTributosItem || !itemValido(nfe, item))
        return {};
    const auto& det = nfe.Det[item];
    const Decimal vTotTrib = det.Imposto.vTotTrib;
    if (vTotTrib.isZero())
        return {};
    QString t = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") + FormatarValor(vTotTrib);
    // The product value is the base unless ptValorNF is chosen, which adds the item's freight,
    // other costs, insurance, IPI and ICMS-ST. With products of 100 and freight of 20 the base
    // becomes 120.
    Decimal base = det.Prod.vProd;
    if (m_tributosPercentual == TpcnPercentualTributos::ptValorNF)
        base = (base + det.Prod.vFrete.valor() + det.Prod.vOutro.valor() + det.Prod.vSeg.valor()
            + det.Imposto.IPI.vIPI.valor() + det.Imposto.ICMS.vICMSST.valor())
                   .arredondado(4, Arredondamento::MeioParaCima);
    // A zero base would mean a division by zero, so the amount is then printed without a
    // percentage. A tax of 30 on a base of 120 gives 30 * 100 / 120 = 25.
    if (!base.isZero())
        t += QStringLiteral(" (")
            + FormatarValor((vTotTrib * Decimal(100)).dividido(base, 4, Arredondamento::MeioParaCima))
            + QStringLiteral("%)");
    return t;
}

QString TDfxNFeDANFEClass::DetalharVeiculo(const TNFe& nfe, int item) const
{
    if (!itemValido(nfe, item))
        return {};
    const auto& v = nfe.Det[item].Prod.veicProd;
    // The chassis number tells whether the item is a vehicle: without it the whole block is left
    // out, even if other vehicle fields are filled.
    if (v.chassi.isEmpty())
        return {};
    const QString sep = SeparadorDetalhamentos();
    using D = TDetVeiculo;
    // The order of this table is the order of printing; the order inside DetVeiculos has no
    // effect. Every value is converted here before the filter runs, so the conversion functions
    // also see fields that will not be printed.
    const std::pair<D, std::pair<const char16_t*, QString>> linhas[] = {
        { D::dv_tpOp, { u"TIPO DA OPERAÇÃO: ", nfe::tpOpToDesStr(v.tpOp) } },
        { D::dv_chassi, { u"CHASSI: ", v.chassi } },
        { D::dv_cCor, { u"CÓDIGO DA COR: ", v.cCor } },
        { D::dv_xCor, { u"NOME DA COR: ", v.xCor } },
        { D::dv_pot, { u"POTÊNCIA DO MOTOR: ", v.pot } },
        { D::dv_cilin, { u"CILINDRADAS: ", v.cilin } },
        { D::dv_pesoL, { u"PESO LÍQUIDO: ", v.pesoL } },
        { D::dv_pesoB, { u"PESO BRUTO: ", v.pesoB } },
        { D::dv_nSerie, { u"NÚMERO DE SÉRIE: ", v.nSerie } },
        { D::dv_tpComb, { u"COMBUSTÍVEL: ", nfe::tpCombToDesStr(v.tpComb) } },
        { D::dv_nMotor, { u"NÚMERO DO MOTOR: ", v.nMotor } },
        { D::dv_CMT, { u"CAP. MÁX. TRAÇÃO: ", v.CMT } },
        { D::dv_dist, { u"DISTÂNCIA ENTRE EIXOS: ", v.dist } },
        { D::dv_anoMod, { u"ANO DO MODELO: ", QString::number(v.anoMod) } },
        { D::dv_anoFab, { u"ANO DE FABRICAÇÃO: ", QString::number(v.anoFab) } },
        { D::dv_tpPint, { u"TIPO DE PINTURA: ", v.tpPint } },
        { D::dv_tpVeic, { u"TIPO DE VEÍCULO: ", nfe::tpVeicToDesStr(v.tpVeic) } },
        { D::dv_espVeic, { u"ESPÉCIE DO VEÍCULO: ", nfe::espVeicToDesStr(v.espVeic) } },
        { D::dv_VIN, { u"VIN (CHASSI): ", nfe::VINToDesStr(v.VIN) } },
        { D::dv_condVeic, { u"CONDIÇÃO DO VEÍCULO: ", nfe::condVeicToDesStr(v.condVeic) } },
        { D::dv_cMod, { u"CÓDIGO MARCA MODELO: ", v.cMod } },
        { D::dv_cCorDENATRAN, { u"CÓDIGO COR DENATRAN: ", nfe::cCorDENATRANToDesStr(v.cCorDENATRAN) } },
        { D::dv_lota, { u"CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota) } },
        { D::dv_tpRest, { u"RESTRIÇÃO: ", nfe::tpRestToDesStr(v.tpRest) } },
    };
    // The text opens with a separator to set it apart from what TextoInfAdProd placed before it,
    // and each line then closes with its own.
    QString t = sep;
    for (const auto& [membro, linha] : linhas)
        if (DetVeiculos.contains(membro))
            t += QString::fromUtf16(linha.first) + linha.second + sep;
    return t;
}

// Lists the medicines of an item, choosing the fields by the layout version of the note. The PMC
// line is common to both branches.
QString TDfxNFeDANFEClass::DetalharMedicamentos(const TNFe& nfe, int item) const
{
    if (!itemValido(nfe, item) || nfe.Det[item].Prod.med.isEmpty())
        return {};
    const QString sep = SeparadorDetalhamentos();
    const auto tem = [this](TDetMedicamento m) { return DetMedicamentos.contains(m); };
    QString t = sep;
    for (const auto& med : nfe.Det[item].Prod.med) {
        // From layout 4.00 on, the ANVISA code takes the place of the batch fields and prints
        // whatever DetMedicamentos holds. Batches are a separate group in that layout, which
        // DetalharRastros prints.
        if (nfe.infNFe.GetVersao() >= 4) {
            t += QStringLiteral("C.P. ANVISA ") + med.cProdANVISA + sep;
        } else {
            if (tem(TDetMedicamento::dm_nLote))
                t += QStringLiteral("LOTE: ") + med.nLote + sep;
            if (tem(TDetMedicamento::dm_qLote))
                t += QStringLiteral("QTD: ") + FormatarValor(med.qLote, QStringLiteral(",0.000")) + sep;
            if (tem(TDetMedicamento::dm_dFab))
                t += QStringLiteral("FAB: ") + FormatarData(med.dFab) + sep;
            if (tem(TDetMedicamento::dm_dVal))
                t += QStringLiteral("VAL: ") + FormatarData(med.dVal) + sep;
        }
        // A price of zero counts as not informed and is left out even when dm_vPMC is selected.
        if (tem(TDetMedicamento::dm_vPMC) && med.vPMC.positivo())
            t += QStringLiteral("PMC: R$") + FormatarValor(med.vPMC) + sep;
    }
    return t;
}

// An item may hold several weapons; their selected fields follow one another in a single text,
// with no extra mark between one weapon and the next.
QString TDfxNFeDANFEClass::DetalharArmamentos(const TNFe& nfe, int item) const
{
    if (!itemValido(nfe, item) || nfe.Det[item].Prod.arma.isEmpty())
        return {};
    const QString sep = SeparadorDetalhamentos();
    const auto tem = [this](TDetArmamento a) { return DetArmamentos.contains(a); };
    QString t = sep;
    for (const auto& arma : nfe.Det[item].Prod.arma) {
        if (tem(TDetArmamento::da_tpArma))
            t += QStringLiteral("TIPO DE ARMA: ") + nfe::tpArmaToDesStr(arma.tpArma) + sep;
        if (tem(TDetArmamento::da_nSerie))
            t += QStringLiteral("No. SÉRIE ARMA: ") + arma.nSerie + sep;
        if (tem(TDetArmamento::da_nCano))
            t += QStringLiteral("No. SÉRIE CANO: ") + arma.nCano + sep;
        if (tem(TDetArmamento::da_descr))
            t += QStringLiteral("DESCRIÇÃO ARMA: ") + arma.descr + sep;
    }
    return t;
}

// Joins the fuel data of an item in three steps: the general fields, the CIDE values and the pump
// readings. The first two obey DetCombustiveis; the readings depend only on the note.
QString TDfxNFeDANFEClass::DetalharCombustivel(const TNFe& nfe, int item) const
{
    if (!itemValido(nfe, item))
        return {};
    const auto& comb = nfe.Det[item].Prod.comb;
    // A positive ANP product code marks the item as fuel; zero means the group is absent.
    if (comb.cProdANP <= 0)
        return {};
    const QString sep = SeparadorDetalhamentos();
    const auto tem = [this](TDetCombustivel c) { return DetCombustiveis.contains(c); };
    QString t = sep;
    if (tem(TDetCombustivel::dc_cProdANP))
        t += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(comb.cProdANP) + sep;
    if (tem(TDetCombustivel::dc_CODIF) && !comb.CODIF.isEmpty())
        t += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + comb.CODIF + sep;
    if (tem(TDetCombustivel::dc_qTemp) && comb.qTemp.positivo())
        t += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + FormatarValor(comb.qTemp, QStringLiteral(",0.0000"))
            + sep;
    if (tem(TDetCombustivel::dc_UFCons))
        t += QStringLiteral("UF DE CONSUMO: ") + comb.UFCons + sep;
    // The CIDE lines hang on a positive taxed quantity. Without it neither the rate nor the value
    // prints, even if selected.
    if (comb.CIDE.qBCProd.positivo()) {
        if (tem(TDetCombustivel::dc_qBCProd))
            t += QStringLiteral("BASE DE CÁLCULO CIDE: ") + FormatarValor(comb.CIDE.qBCProd, QStringLiteral(",0.0000"))
                + sep;
        if (tem(TDetCombustivel::dc_vAliqProd))
            t += QStringLiteral("ALÍQUOTA CIDE: ") + FormatarValor(comb.CIDE.vAliqProd, QStringLiteral(",0.0000"))
                + sep;
        if (tem(TDetCombustivel::dc_vCIDE))
            t += QStringLiteral("VALOR CIDE: ") + FormatarValor(comb.CIDE.vCIDE) + sep;
    }
    const auto& enc = comb.encerrante;
    // A positive nozzle number shows that readings were informed. The pump number may be missing,
    // so it has its own test, while tank, initial and final readings print even when zero.
    if (enc.nBico > 0) {
        t += QStringLiteral("ENCERRANTE") + sep + QStringLiteral("BICO: ") + QString::number(enc.nBico) + sep;
        if (enc.nBomba > 0)
            t += QStringLiteral("BOMBA: ") + QString::number(enc.nBomba) + sep;
        t += QStringLiteral("TANQUE: ") + QString::number(enc.nTanque) + sep;
        t += QStringLiteral("NO INÍCIO: ") + FormatarValor(enc.vEncIni, QStringLiteral(",0.000")) + sep;
        t += QStringLiteral("NO FINAL: ") + FormatarValor(enc.vEncFin, QStringLiteral(",0.000")) + sep;
    }
    return t;
}

// Lists the traced batches of an item. Each batch repeats the selected fields, and the aggregation
// code appears only where it is filled.
QString TDfxNFeDANFEClass::DetalharRastros(const TNFe& nfe, int item) const
{
    // An empty DetRastros switches the block off entirely, so that no lone separator is left in
    // the item text.
    if (DetRastros.isEmpty() || !itemValido(nfe, item) || nfe.Det[item].Prod.rastro.isEmpty())
        return {};
    const QString sep = SeparadorDetalhamentos();
    const auto tem = [this](TDetRastro r) { return DetRastros.contains(r); };
    QString t = sep;
    for (const auto& r : nfe.Det[item].Prod.rastro) {
        if (tem(TDetRastro::dr_nLote))
            t += QStringLiteral("LOTE: ") + r.nLote + sep;
        if (tem(TDetRastro::dr_qLote))
            t += QStringLiteral("QTD: ") + FormatarValor(r.qLote) + sep;
        if (tem(TDetRastro::dr_dFab))
            t += QStringLiteral("FAB: ") + FormatarData(r.dFab) + sep;
        if (tem(TDetRastro::dr_dVal))
            t += QStringLiteral("VAL: ") + FormatarData(r.dVal) + sep;
        if (tem(TDetRastro::dr_cAgreg) && !r.cAgreg.isEmpty())
            t += QStringLiteral("C.AGREGAÇÃO: ") + r.cAgreg + sep;
    }
    return t;
}

// Returns an amount or a percentage depending on ImprimeDescPorPercentual, so the caller must
// label the column by the same setting. For 3 units at 10 with a discount of 1, the percentage is
// 1 * 100 / 30 = 3.3333.
Decimal TDfxNFeDANFEClass::CalcularDescontoItem(
    const Decimal& quantidade, const Decimal& valorUnitario, const Decimal& desconto) const
{
    if (!ImprimeDescPorPercentual)
        return desconto;
    const Decimal zero(0);
    // All three must be positive: quantity and price form the divisor, and without a discount
    // there is nothing to express. Any other input gives zero.
    if (quantidade > zero && valorUnitario > zero && desconto > zero)
        return (desconto * Decimal(100)).dividido(valorUnitario * quantidade, 4, Arredondamento::MeioParaCima);
    return zero;
}

// Works out the tax percentage of the whole note from the totals passed in; the chosen base
// decides which total divides. Taxes of 50 on 300 give 50 * 100 / 300 = 16.6667, rounded half up
// at four places. A base that is not positive gives zero instead of a division error.
Decimal TDfxNFeDANFEClass::CalcularPercentualTributos(
    const Decimal& totalTributos, const Decimal& valorProdutos, const Decimal& valorNF) const
{
    const Decimal zero(0);
    switch (m_tributosPercentual) {
    case TpcnPercentualTributos::ptValorProdutos:
        return valorProdutos > zero
            ? (totalTributos * Decimal(100)).dividido(valorProdutos, 4, Arredondamento::MeioParaCima)
            : zero;
    case TpcnPercentualTributos::ptValorNF:
        return valorNF > zero ? (totalTributos * Decimal(100)).dividido(valorNF, 4, Arredondamento::MeioParaCima)
                              : zero;
    case TpcnPercentualTributos::ptPersonalizado:
        // The fixed percentage ignores all three arguments. It is 0 until
        // setTributosPercentualPersonalizado is called with this base active.
        return Decimal::fromDouble(m_percentualPersonalizado, 4);
    }
    return zero;
}

// With idaiComValor a zero or negative value hides the field; the other two choices do not look at
// the value.
bool TDfxNFeDANFEClass::DeveImprimirDescAcresc(const Decimal& valor) const
{
    switch (ImprimeDescAcrescItem) {
    case TImprimirDescAcrescItem::idaiSempre:
        return true;
    case TImprimirDescAcrescItem::idaiNunca:
        return false;
    case TImprimirDescAcrescItem::idaiComValor:
        return valor > Decimal(0);
    }
    return false;
}

QString TDfxNFeDANFEClass::RotuloDocReferenciado(const QString& chave)
{
    // In an access key the state takes 2 digits, the year and month 4 and the issuer's number 14,
    // so the model sits at positions 21 and 22, index 20 here. An empty or short key yields no
    // match and falls to the NF-e label.
    const QString modelo = CaracteresChave(chave).mid(20, 2);
    if (modelo == QStringLiteral("65"))
        return QStringLiteral("NFCe Ref.:");
    if (modelo == QStringLiteral("59"))
        return QStringLiteral("CFe-SAT Ref.:");
    return QStringLiteral("NFe Ref.:");
}

// Appends one reference to the running text, writing each label only the first time it occurs. Two
// NF-e keys A and B give "NFe Ref.:(A), (B)". When the condition is false the text comes back
// unchanged.
QString TDfxNFeDANFEClass::AcrescentarReferencia(
    bool condicao, const QString& texto, const QString& rotulo, const QString& valor)
{
    if (!condicao)
        return texto;
    QString t;
    if (texto.isEmpty())
        t = rotulo;
    else if (texto.contains(rotulo))
        t = texto + QStringLiteral(", ");
    else
        t = texto + QStringLiteral(", ") + rotulo;
    return t + u'(' + valor + u')';
}

// Works like AcrescentarReferencia but without condition or brackets, which lets the caller open a
// bracket in the label and close it after the last entry.
QString TDfxNFeDANFEClass::AcrescentarTexto(const QString& texto, const QString& rotulo, const QString& entrada)
{
    QString t;
    if (texto.isEmpty())
        t = rotulo;
    else if (texto.contains(rotulo))
        t = texto + QStringLiteral(", ");
    else
        t = texto + QStringLiteral(", ") + rotulo;
    return t + entrada;
}

QString TDfxNFeDANFEClass::DescreverDocsReferenciados(const TNFe& nfe) const
{
    if (!ExibeDadosDocReferenciados || nfe.Ide.NFref.isEmpty())
        return {};
    QString t;
    for (const auto& ref : nfe.Ide.NFref) {
        // The condition stops the entry from being added, not its arguments from being evaluated:
        // label and value are built for every kind of reference on each pass, so the formatting
        // functions must accept empty keys and documents.
        t = AcrescentarReferencia(
            !ref.refNFe.isEmpty(), t, RotuloDocReferenciado(ref.refNFe), FormatarChaveAcesso(ref.refNFe));
        t = AcrescentarReferencia(
            !ref.refCTe.isEmpty(), t, QStringLiteral("CTe Ref.:"), FormatarChaveAcesso(ref.refCTe));
        t = AcrescentarReferencia(ref.RefECF.mod != TdfxModRefECF::ecfVazio, t, QStringLiteral("ECF Ref.:"),
            QStringLiteral("modelo: ") + ECFModRefToStr(ref.RefECF.mod) + QStringLiteral(" ECF: ") + ref.RefECF.nECF
                + QStringLiteral(" COO: ") + ref.RefECF.nCOO);
        t = AcrescentarReferencia(!ref.RefNF.CNPJ.isEmpty(), t, QStringLiteral("NF Ref.:"),
            QStringLiteral("série: ") + QString::number(ref.RefNF.serie) + QStringLiteral(" número: ")
                + QString::number(ref.RefNF.nNF) + QStringLiteral(" emit: ") + FormatarCNPJouCPF(ref.RefNF.CNPJ)
                + QStringLiteral(" modelo: ") + QString::number(ref.RefNF.mod));
        t = AcrescentarReferencia(ref.RefNFP.nNF > 0, t, QStringLiteral("NFP Ref.:"),
            QStringLiteral("série: ") + QString::number(ref.RefNFP.serie) + QStringLiteral(" número: ")
                + QString::number(ref.RefNFP.nNF) + QStringLiteral(" modelo: ") + ref.RefNFP.mod
                + QStringLiteral(" emit: ") + FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) + QStringLiteral(" IE: ")
                + ref.RefNFP.IE + QStringLiteral(" UF: ") + CUFtoUF(ref.RefNFP.cUF));
    }
    // The closing separator is added only if some reference was recognised, so an unrecognised
    // list leaves no blank line.
    return t.isEmpty() ? t : t + SeparadorDetalhamentos();
}

// Chooses the contingency notice by emission type. Normal emission has none, DPEC states its start
// and reason, and every other type gets the general technical-problems text. The semicolons become
// line breaks in MontarDadosAdicionais.
QString TDfxNFeDANFEClass::DescreverContingencia(const TNFe& nfe) const
{
    const QString tecnica = QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    switch (nfe.Ide.tpEmis) {
    case TdfxTipoEmissao::teNormal:
        return {};
    case TdfxTipoEmissao::teDPEC: {
        // A missing start or reason becomes a single space, which keeps the label and its line in
        // place.
        const QString inicio = nfe.Ide.dhCont.isValid() ? FormatarDataHora(nfe.Ide.dhCont) : QStringLiteral(" ");
        const QString motivo = nfe.Ide.xJust.isEmpty() ? QStringLiteral(" ") : nfe.Ide.xJust;
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
                              "BRASIL;DATA/HORA INÍCIO: ")
            + inicio + QStringLiteral(";MOTIVO CONTINGÊNCIA: ") + motivo + u';';
    }
    default:
        return tecnica;
    }
}

QString TDfxNFeDANFEClass::DescreverProtocoloContingencia(const TNFe& nfe) const
{
    const auto tipo = nfe.Ide.tpEmis;
    // Only the two security-form types print this line, and only once the answer carries status
    // 100, use authorised; before that there is no protocol to show.
    if ((tipo != TdfxTipoEmissao::teContingencia && tipo != TdfxTipoEmissao::teFSDA) || nfe.procNFe.cStat != 100)
        return {};
    return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + nfe.procNFe.nProt + u' '
        + FormatarDataHora(nfe.procNFe.dhRecbto) + u';';
}

QString TDfxNFeDANFEClass::DescreverSuframa(const TNFe& nfe) const
{
    if (nfe.Dest.ISUF.isEmpty() || !ExibeDadosInscricaoSuframa)
        return {};
    return QStringLiteral("INSCRIÇÃO SUFRAMA: ") + nfe.Dest.ISUF + u';';
}

// Gives the payments as one bracketed list when they are set to go to the additional data.
// Payments A and B become "Pagamento(s): (A, B)".
QString TDfxNFeDANFEClass::DescreverPagamentos(const TNFe& nfe) const
{
    if (ExibeCampoDePagamento != TExibirCampoPagamento::eipAdicionais || nfe.pag.isEmpty())
        return {};
    QString t;
    for (const auto& p : nfe.pag)
        t = AcrescentarTexto(t, QStringLiteral("Pagamento(s): ("),
            FormaPagamentoToDescricao(p.tPag, p.xPag) + QStringLiteral(" R$") + FormatarValor(p.vPag));
    // The bracket opened inside the label is closed here, after the last payment, and never for an
    // empty text.
    return t.isEmpty() ? t : t + u')' + SeparadorDetalhamentos();
}

// Joins the note-level texts in the order in which they are printed, with the contingency notice
// last.
QString TDfxNFeDANFEClass::MontarDadosAdicionais(const TNFe& nfe) const
{
    QString t = DescreverProtocoloContingencia(nfe) + DescreverSuframa(nfe) + DescreverPagamentos(nfe)
        + DescreverDocsReferenciados(nfe) + TextoInfAdFisco(nfe) + TextoObsFisco(nfe) + TextoProcRef(nfe)
        + TextoObsCont(nfe) + TextoInfCpl(nfe) + DescreverContingencia(nfe);
    // The replacement runs once over the joined text, so semicolons typed in the note's own texts
    // also become line breaks, as do those written by the methods here.
    return t.replace(u';', QStringLiteral("\r\n"));
}

} // namespace pellurix::dfe::printing
