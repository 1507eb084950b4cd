/*
 * Turns the items of a purchase or of an own note into the C190 totals. Purchases reuse the
 * amounts already stored in each item's calculo, while sales take theirs from the note's items,
 * and both pass through agrupa, which merges rows by key. A document that is not found gives an
 * empty list. A separate check reports one inconsistent mix of CFOP, CST and rate.
 */
#include "sped/Analitico.h"

#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "sped/CalculoItens.h"

namespace pellurix::sped {

namespace {

// Adds the item to the row with the same CST, CFOP and rate, or appends it as a new row. Items of
// 18% and 12% under one CFOP thus give two rows. The codes are compared as text, so "5405" and
// "5.405" would not merge.
void agrupa(QList<LinhaC190>& linhas, const LinhaC190& item)
{
    for (LinhaC190& l : linhas) {
        if (l.cst == item.cst && l.cfop == item.cfop && l.aliquotaIcms == item.aliquotaIcms) {
            l.vlOpr += item.vlOpr;
            l.vlBcIcms += item.vlBcIcms;
            l.vlIcms += item.vlIcms;
            l.vlBcIcmsSt += item.vlBcIcmsSt;
            l.vlIcmsSt += item.vlIcmsSt;
            l.vlRedBc += item.vlRedBc;
            l.vlIpi += item.vlIpi;
            return;
        }
    }
    linhas.append(item);
}

// The values are listed in the field order of LinhaC190. Reordering that struct would silently put
// amounts in the wrong columns, as most of them share one type.
void agrupa(QList<LinhaC190>& linhas, const QString& cst, const QString& cfop, const CalculoItem& c)
{
    agrupa(linhas,
        { cst, cfop, c.aliquotaIcms, c.operacao, c.base, c.icms, c.baseSt, c.icmsSt, c.reducaoBase, c.ipi, {} });
}

// The first of the three digits is the origin, so "020" and "120" both count as reduced. Codes of
// another length do not.
bool reduzBase(const QString& cst)
{
    return cst.size() == 3 && (cst.endsWith(QLatin1String("20")) || cst.endsWith(QLatin1String("70")));
}

} // namespace

bool Verifica_CFOP_CST_Aliquota(const QString& operacao, const QString& numeroDocumento, const QString& codigoProduto,
    const QString& modo, const Decimal& aliquotaIcms, const QString& cst, const QString& cfop)
{
    // True means the combination is acceptable. The CFOP is reduced to digits, so "5.405" is
    // caught as well.
    if (Somente_Digitos(cfop) != QLatin1String("5405") || cst.trimmed() != QLatin1String("000")
        || !aliquotaIcms.isZero())
        return true;
    if (modo == QLatin1String("MOSTRAR_MENSAGEM"))
        ExibeMsg(QStringLiteral("Há uma incompatibilidade entre CFOP / CST / Aliq ICMS, para o item de código [%1] "
                                "Operaçao : [%2] NÚMERO DOCUMENTO : [%3]")
                     .arg(codigoProduto, operacao, numeroDocumento),
            QStringLiteral("INCOMPATIBILIDADE DE CFOP/CST/ALIQ ICMS."), MsgErro);
    return false;
}

QList<LinhaC190> SpedFisc_CriaTab_RC190_AnalitCompr(const DocumentoC100& documento, const MovimentoSped& movimento)
{
    QList<LinhaC190> linhas;
    // The item amounts must have been computed beforehand by calculaItensCompra. Otherwise the
    // rows would add up zeros.
    if (const CompraLida* compra = movimento.compra(documento.documento.chave)) {
        for (const ItemCompraLido& item : compra->itens)
            agrupa(linhas, item.cst, item.cfop, item.calculo);
    }
    return linhas;
}

QList<LinhaC190> analiticoDaNota(const NotaPropria& nota)
{
    QList<LinhaC190> linhas;
    for (const ItemNotaPropria& i : nota.itens) {
        // The value of the goods before taxes, used both for VL_OPR and for measuring the base
        // reduction.
        const Decimal mercadoria = i.vProd - i.vDesc + i.vFrete + i.vSeg + i.vOutro;
        // The items of a CST without ICMS of its own carry no base, whatever the note holds.
        const bool semIcms = cstSemIcmsProprio(i.cst);
        LinhaC190 l;
        l.cst = i.cst;
        l.cfop = i.cfop;
        l.aliquotaIcms = semIcms ? Decimal() : i.pICMS;
        l.vlOpr = mercadoria + i.vICMSST + i.vFCPST + i.vIPI + i.vII + i.vIPIDevol;
        l.vlBcIcms = semIcms ? Decimal() : i.vBC;
        l.vlIcms = semIcms ? Decimal() : i.vICMS;
        l.vlBcIcmsSt = i.vBCST;
        l.vlIcmsSt = i.vICMSST;
        // Goods of 1000.00 with a base of 700.00 give a reduction of 300.00. A base equal to or
        // above the goods value gives 0 rather than a negative amount.
        l.vlRedBc = reduzBase(i.cst) && mercadoria > i.vBC ? mercadoria - i.vBC : Decimal();
        l.vlIpi = i.vIPI;
        agrupa(linhas, l);
    }
    return linhas;
}

QList<LinhaC190> SpedFisc_CriaTab_RC190_AnalitVend(const DocumentoC100& documento, const MovimentoSped& movimento)
{
    const VendaLida* venda = movimento.venda(documento.documento.chave);
    // The null test on the sale must come first. A sale without a note gives the same empty list
    // as an unknown key.
    return venda && venda->nota ? analiticoDaNota(*venda->nota) : QList<LinhaC190>();
}

} // namespace pellurix::sped
