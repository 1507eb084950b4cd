/*
 * Works out the product rows and then the unit rows of records 0200 and 0190. The first function
 * follows each purchase to its items and keeps one row per product code; the second reads that
 * list, not the movement's whole product list, so a unit appears only if a listed product uses it.
 */
#include "sped/Produtos.h"

#include <QHash>
#include <QSet>

namespace pellurix::sped {

QList<ProdutoR0200> SpedFisc_CriaTab_R0200_ProdServ_Compr(
    const MovimentoSped& movimento, const QList<DocumentoC100>& compras)
{
    QList<ProdutoR0200> produtos;
    QSet<QString> listados;
    for (const DocumentoC100& documento : compras) {
        const CompraLida* compra = movimento.compra(documento.documento.chave);
        // A document whose key finds no purchase in the movement adds no product.
        if (!compra)
            continue;
        for (const ItemCompraLido& item : compra->itens) {
            if (listados.contains(item.codigoProduto))
                continue;
            listados.insert(item.codigoProduto);
            const ProdutoDoItem p = movimento.produto(item.codigoProduto);
            ProdutoR0200 r;
            r.codigo = p.codigo;
            r.nome = p.nome;
            r.unidade = p.medida;
            r.codigoBarra = p.codigoBarra;
            r.ncm = p.ncm;
            r.aliquotaIcms = p.aliquotaIcmsInterna;
            produtos.append(r);
        }
    }
    return produtos;
}

QList<UnidadeR0190> SpedFisc_CriaTab_R0190_UnidMedida(
    const MovimentoSped& movimento, const QList<ProdutoR0200>& produtos)
{
    // The units' names came with the products (MEDIDAS joined to each).
    QHash<QString, QString> nomes;
    // Products sharing a unit insert it again, and the last name read is the one that stays.
    for (const ProdutoDoItem& p : movimento.produtos)
        nomes.insert(p.medida, p.nomeMedida);
    QList<UnidadeR0190> unidades;
    QSet<QString> listadas;
    for (const ProdutoR0200& p : produtos) {
        if (listadas.contains(p.unidade))
            continue;
        listadas.insert(p.unidade);
        unidades.append({ p.unidade, nomes.value(p.unidade) });
    }
    return unidades;
}

} // namespace pellurix::sped
