#include "sped/Analitico.h"

#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "sped/CalculoItens.h"

namespace pellurix::sped {

namespace {

void agrupa(QList<LinhaC190>& linhas, const QString& cst, const QString& cfop, const CalculoItem& c)
{
    for (LinhaC190& l : linhas) {
        if (l.cst == cst && l.cfop == cfop && l.aliquotaIcms == c.aliquotaIcms) {
            l.vlOpr += c.operacao;
            l.vlBcIcms += c.base;
            l.vlIcms += c.icms;
            l.vlBcIcmsSt += c.baseSt;
            l.vlIcmsSt += c.icmsSt;
            l.vlRedBc += c.reducaoBase;
            l.vlIpi += c.ipi;
            return;
        }
    }
    linhas.append(
        { cst, cfop, c.aliquotaIcms, c.operacao, c.base, c.icms, c.baseSt, c.icmsSt, c.reducaoBase, c.ipi, {} });
}

} // namespace

bool Verifica_CFOP_CST_Aliquota(const QString& operacao, const QString& numeroDocumento, const QString& codigoProduto,
    const QString& modo, const Decimal& aliquotaIcms, const QString& cst, const QString& cfop)
{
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
    if (const CompraLida* compra = movimento.compra(documento.documento.chave)) {
        for (const ItemCompraLido& item : compra->itens)
            agrupa(linhas, item.cst, item.cfop, item.calculo);
    }
    return linhas;
}

QList<LinhaC190> SpedFisc_CriaTab_RC190_AnalitVend(const DocumentoC100& documento, const MovimentoSped& movimento)
{
    QList<LinhaC190> linhas;
    const VendaLida* venda = movimento.venda(documento.documento.chave);
    if (!venda)
        return linhas;
    for (const ItemVendaLido& item : venda->itens) {
        const CalculoItem& c = item.analitico;
        Verifica_CFOP_CST_Aliquota(QStringLiteral("NF-E DE SAIDA"), documento.numero, item.codigoProduto,
            QStringLiteral("MOSTRAR_MENSAGEM"), c.aliquotaIcms, item.cst, item.cfop);
        agrupa(linhas, item.cst, item.cfop, c);
    }
    return linhas;
}

} // namespace pellurix::sped
