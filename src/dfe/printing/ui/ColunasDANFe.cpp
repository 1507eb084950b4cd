/*
 * Lays out the product table of the DANFE and supplies the texts of its rows. Colunas_DANFe builds
 * the column list from the orientation, the issuer's tax regime and the print settings;
 * Valores_Item_DANFe then walks that same list and returns one text per column. Both must be
 * called with the same note, settings and orientation, because captions and values depend on them
 * separately and are matched only by position.
 */
#include "dfe/printing/ui/ColunasDANFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/BlocosDANFe.h"
#include "dfe/printing/ui/DANFeRL.h"

#include <cmath>

namespace pellurix::dfe::printing {

// Returns null when the layout lacks the column, such as GTIN in portrait or Desconto when no
// discount is shown. The pointer refers into lista, so it holds only while that list lives
// unchanged.
const ColunaDANFe* ColunasDANFe::coluna(CampoItem campo) const
{
    for (const ColunaDANFe& c : lista)
        if (c.campo == campo)
            return &c;
    return nullptr;
}

namespace {

constexpr auto kDireita = Qt::AlignRight;
constexpr auto kCentro = Qt::AlignHCenter;

// Exactly this one CRT value selects CSOSN; any other value is handled as the CST regime.
bool simples(const nfe::TNFe& nfe)
{
    return nfe.Emit.CRT == TdfxCRT::crtSimplesNacional;
}

} // namespace

// Columns are added from left to right, each starting where the one before it ends. The code
// column's width is configurable and the description absorbs the difference, so everything from
// the NCM on keeps its designed place.
ColunasDANFe Colunas_DANFe(const TDfxNFeDANFeRL& d, const nfe::TNFe& nfe, bool paisagem)
{
    ColunasDANFe r;
    auto& l = r.lista;
    // Widths below 10 are raised to 10; the column itself is 2 wider than L.
    const qreal L = std::max(10, d.LarguraCodProd);
    const bool comDesconto = d.DeveImprimirDescAcresc(nfe.Total.ICMSTot.vDesc.valor());
    const auto add = [&l](CampoItem campo, qreal x, qreal w, const QString& c1, const QString& c2, Qt::Alignment a) {
        l.append(ColunaDANFe { campo, x, w, c1, c2, a, std::nullopt });
    };

    // Left part: code, GTIN (landscape), description up to the NCM.
    const qreal xNCM = paisagem ? 364 : 243;
    const QString codigo
        = L < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.") : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO");
    add(CampoItem::Codigo, 0, L + 2, codigo, {}, Qt::AlignLeft);
    qreal xDesc = L + 2;
    if (paisagem && d.ExibeEAN()) {
        add(CampoItem::GTIN, xDesc, 62, QStringLiteral("EAN"), {}, kCentro);
        xDesc += 62;
    }
    // What the description caption can use. In portrait with L = 170 it is 243 - 172 - 3 = 68,
    // below 73, so the short caption is chosen.
    const qreal wCaptionDesc = xNCM - xDesc - 3;
    add(CampoItem::Descricao, xDesc, xNCM - xDesc,
        wCaptionDesc < 73 ? QStringLiteral("DESCR. PROD. / SERV.") : QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"),
        {}, Qt::AlignLeft);

    // Right part, by the designed positions (landscape: from the right panel's left edge).
    const qreal o = paisagem ? xNCM : 0;
    QFont fonteCST(Fontes_DANFe(d).rotulo);
    // The caption CSOSN is longer than CST and gets a smaller size to fit the same narrow column.
    fonteCST.setPointSizeF(simples(nfe) ? 4 : 5);
    if (paisagem) {
        add(CampoItem::NCM, o, 45, QStringLiteral("NCM / SH"), {}, kCentro);
        add(CampoItem::CST, o + 45, 25, simples(nfe) ? QStringLiteral("CSOSN") : QStringLiteral("CST"),
            simples(nfe) ? QStringLiteral("/ CST") : QString(), kCentro);
        add(CampoItem::CFOP, o + 70, 25, QStringLiteral("CFOP"), {}, kCentro);
        add(CampoItem::Unidade, o + 95, 33, QStringLiteral("UNID."), {}, kCentro);
    } else {
        add(CampoItem::NCM, 243, 39, QStringLiteral("NCM / SH"), {}, kCentro);
        add(CampoItem::CST, 282, 21, simples(nfe) ? QStringLiteral("CSOSN") : QStringLiteral("CST"), {}, kCentro);
        add(CampoItem::CFOP, 303, 21, QStringLiteral("CFOP"), {}, kCentro);
        add(CampoItem::Unidade, 324, 19, QStringLiteral("UND"), {}, kCentro);
    }
    // Third from the end is the CST column, as long as this runs right after NCM, CST, CFOP and
    // unit were added. Portrait with the plain CST caption needs no font of its own.
    if (paisagem || simples(nfe))
        l[l.size() - 3].fonteCabecalho = fonteCST;

    // Quantity, unit value, total and discount: with the discount column at their designed places, without
    // it sharing the space up to the discount's right edge in three.
    const qreal xQtd = o + (paisagem ? 128 : 343);
    // Also the left edge of the ICMS base column, so whichever branch runs below must fill the
    // space from xQtd exactly up to here.
    const qreal fimDesc = o + (paisagem ? 335 : 554);
    qreal wQtd, wUnit, wTot, xUnit, xTot, xDescCol = 0;
    qreal cQtd, cUnit, cTot; // caption widths
    if (comDesconto) {
        xUnit = o + (paisagem ? 180 : 387);
        xTot = o + (paisagem ? 244 : 455);
        xDescCol = o + (paisagem ? 290 : 508);
        wQtd = xUnit - xQtd;
        wUnit = xTot - xUnit;
        wTot = xDescCol - xTot;
        cQtd = paisagem ? 51 : 40;
        cUnit = paisagem ? 62 : 65;
        cTot = paisagem ? 43 : 52;
    } else {
        // Takes 12 off for the gaps and splits the rest in three. In portrait (553 - 344 - 12) / 3
        // rounds to 66, giving xUnit = 412 and xTot = 480. The total column runs to fimDesc and so
        // absorbs the rounding: 69 + 68 + 74 = 211 = 554 - 343.
        const qreal largura = std::round((fimDesc - 1 - (xQtd + 1) - 12) / 3.0);
        xUnit = xQtd + 1 + largura + 2;
        xTot = xUnit + largura + 2;
        wQtd = xUnit - xQtd;
        wUnit = xTot - xUnit;
        wTot = fimDesc - xTot;
        cQtd = largura;
        cUnit = largura;
        cTot = fimDesc - 1 - (xTot + 2);
    }
    // Captions follow the width at hand. Portrait with a discount has 40, 65 and 52: a shortened
    // quantity, a one-line unit value and a two-line total. Without a discount it has 66, 66 and
    // 71, and all three fit in full on one line.
    add(CampoItem::Quantidade, xQtd, wQtd, cQtd < 48 ? QStringLiteral("QUANT.") : QStringLiteral("QUANTIDADE"), {},
        kCentro);
    if (cUnit < 62)
        add(CampoItem::Unitario, xUnit, wUnit, QStringLiteral("VALOR"), QStringLiteral("UNITÁRIO"), kDireita);
    else
        add(CampoItem::Unitario, xUnit, wUnit, QStringLiteral("VALOR UNITÁRIO"), {}, kDireita);
    // With ImprimeTotalLiquido the two columns change roles: Total carries the discount and
    // Desconto the net value. Valores_Item_DANFe swaps the figures in the same way, so a change
    // here needs its counterpart there.
    if (d.ImprimeTotalLiquido)
        add(CampoItem::Total, xTot, wTot, QStringLiteral("VALOR"), QStringLiteral("DESCONTO"), kDireita);
    else if (cTot < 53)
        add(CampoItem::Total, xTot, wTot, QStringLiteral("VALOR"), QStringLiteral("TOTAL"), kDireita);
    else
        add(CampoItem::Total, xTot, wTot, QStringLiteral("VALOR TOTAL"), {}, kDireita);
    if (comDesconto)
        add(CampoItem::Desconto, xDescCol, fimDesc - xDescCol,
            d.ImprimeDescPorPercentual ? QStringLiteral("PERC.(%)") : QStringLiteral("VALOR"),
            d.ImprimeTotalLiquido ? QStringLiteral("LÍQUIDO") : QStringLiteral("DESCONTO"), kDireita);

    // Only landscape has room for the two ICMS S.T. columns. The portrait columns end at 714 + 26
    // = 740, the landscape ones at 364 + 634 = 998.
    if (paisagem) {
        add(CampoItem::BaseICMS, o + 335, 55, QStringLiteral("BASE"), QStringLiteral("CÁLC. ICMS"), kDireita);
        add(CampoItem::ValorICMS, o + 390, 45, QStringLiteral("VALOR"), QStringLiteral("I.C.M.S."), kDireita);
        add(CampoItem::BaseST, o + 435, 55, QStringLiteral("BASE CALC"), QStringLiteral("ICMS S.T."), kDireita);
        add(CampoItem::ValorST, o + 490, 45, QStringLiteral("VALOR"), QStringLiteral("ICMS S.T."), kDireita);
        add(CampoItem::ValorIPI, o + 535, 40, QStringLiteral("VALOR"), QStringLiteral("I.P.I."), kDireita);
        add(CampoItem::AliquotaICMS, o + 575, 29, QStringLiteral("ALÍQ."), QStringLiteral("ICMS"), kDireita);
        add(CampoItem::AliquotaIPI, o + 604, 30, QStringLiteral("ALÍQ."), QStringLiteral("IPI"), kDireita);
    } else {
        add(CampoItem::BaseICMS, 554, 55, QStringLiteral("BASE"), QStringLiteral("CÁLC. ICMS"), kDireita);
        add(CampoItem::ValorICMS, 609, 41, QStringLiteral("VALOR"), QStringLiteral("I.C.M.S."), kDireita);
        add(CampoItem::ValorIPI, 650, 40, QStringLiteral("VALOR"), QStringLiteral("I.P.I."), kDireita);
        add(CampoItem::AliquotaICMS, 690, 24, QStringLiteral("ALÍQ."), QStringLiteral("ICMS"), kDireita);
        add(CampoItem::AliquotaIPI, 714, 26, QStringLiteral("ALÍQ."), QStringLiteral("IPI"), kDireita);
    }
    return r;
}

// Prepares the values that depend on settings or regime first, then picks one text per entry of
// colunas. The index i must be valid in nfe.Det.
QStringList Valores_Item_DANFe(
    const TDfxNFeDANFeRL& d, const nfe::TNFe& nfe, int i, bool paisagem, const ColunasDANFe& colunas)
{
    const auto& det = nfe.Det[i];
    const auto& prod = det.Prod;
    const auto& icms = det.Imposto.ICMS;
    const bool regimeSimples = simples(nfe);

    QString unidade = prod.uCom, quantidade, unitario;
    switch (d.ImprimeValor) {
    case TImprimirUnidQtdeValor::iuTributavel:
        unidade = prod.uTrib;
        quantidade = d.FormatarQuantidade(prod.qTrib.valor());
        unitario = d.FormatarValorUnitario(prod.vUnTrib.valor());
        break;
    case TImprimirUnidQtdeValor::iuComercialETributavel:
        // Both units are printed only when they differ; with equal units the case falls through
        // and prints the commercial figures once.
        if (prod.uCom != prod.uTrib) {
            unidade = d.TextoUnidades(prod.uCom, prod.uTrib);
            quantidade = d.TextoQuantidades(prod.qCom.valor(), prod.qTrib.valor());
            unitario = d.TextoValoresUnitarios(prod.vUnCom.valor(), prod.vUnTrib.valor());
            break;
        }
        [[fallthrough]];
    default:
        quantidade = d.FormatarQuantidade(prod.qCom.valor());
        unitario = d.FormatarValorUnitario(prod.vUnCom.valor());
    }
    if (!paisagem) {
        // Printed again with only their significant decimals.
        quantidade = RemascararNumero(quantidade, 0, 4);
        unitario = RemascararNumero(unitario, 2, 10);
    }

    QString cst;
    // Both orientations put the origin before the situation code. Landscape lets TextoCSTCSOSN
    // compose the code and does so for every CFOP, whereas portrait picks CSOSN or CST by regime
    // and leaves the cell blank for CFOP 5933 and 6933.
    if (paisagem)
        cst = OrigToStr(icms.orig)
            + d.TextoCSTCSOSN(!regimeSimples, CSOSNIcmsToStr(icms.CSOSN), CSTICMSToStr(icms.CST));
    else if (prod.CFOP != QLatin1String("5933") && prod.CFOP != QLatin1String("6933"))
        cst = OrigToStr(icms.orig) + (regimeSimples ? CSOSNIcmsToStr(icms.CSOSN) : CSTICMSToStr(icms.CST));

    const Decimal desconto = d.CalcularDescontoItem(prod.qCom.valor(), prod.vUnCom.valor(), prod.vDesc.valor());
    const Decimal vProd = prod.vProd.valor();
    // Example with a product value of 100 and a discount of 10: normally the columns show 100 and
    // 10, with ImprimeTotalLiquido they show 10 and 90.
    const QString total = FormatarValor(d.ImprimeTotalLiquido ? desconto : vProd);
    const QString colunaDesconto = FormatarValor(d.ImprimeTotalLiquido ? vProd - desconto : desconto);

    QStringList valores;
    for (const ColunaDANFe& c : colunas.lista) {
        // There is a case for each CampoItem and no default. A new field without a case would add
        // no text and shift the following ones a column to the left.
        switch (c.campo) {
        case CampoItem::Codigo:
            valores << (paisagem ? prod.cProd : d.TextoCodigoProduto(prod.cEAN, prod.cProd));
            break;
        case CampoItem::GTIN:
            valores << prod.cEAN;
            break;
        case CampoItem::Descricao:
            valores << d.TextoDescricaoProduto(nfe, i);
            break;
        case CampoItem::NCM:
            valores << prod.NCM;
            break;
        case CampoItem::CST:
            valores << cst;
            break;
        case CampoItem::CFOP:
            valores << prod.CFOP;
            break;
        case CampoItem::Unidade:
            valores << unidade;
            break;
        case CampoItem::Quantidade:
            valores << quantidade;
            break;
        case CampoItem::Unitario:
            valores << unitario;
            break;
        case CampoItem::Total:
            valores << total;
            break;
        case CampoItem::Desconto:
            valores << colunaDesconto;
            break;
        case CampoItem::BaseICMS:
            valores << FormatarValor(icms.vBC.valor());
            break;
        case CampoItem::ValorICMS:
            valores << FormatarValor(icms.vICMS.valor());
            break;
        case CampoItem::BaseST:
            valores << FormatarValor(icms.vBCST.valor());
            break;
        case CampoItem::ValorST:
            valores << FormatarValor(icms.vICMSST.valor());
            break;
        case CampoItem::ValorIPI:
            valores << FormatarValor(det.Imposto.IPI.vIPI.valor());
            break;
        case CampoItem::AliquotaICMS:
            valores << FormatarValor(icms.pICMS.valor());
            break;
        case CampoItem::AliquotaIPI:
            valores << FormatarValor(det.Imposto.IPI.pIPI.valor());
            break;
        }
    }
    return valores;
}

} // namespace pellurix::dfe::printing
