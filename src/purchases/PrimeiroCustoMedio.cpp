/*
 * Gives a product its first average cost from a purchase line and takes it back when that purchase
 * is altered or deleted. Primeiro_Custo_Medio only decides and writes nothing.
 * Devolve_Primeiros_Custos_Medios settles each product once: its new lines bring it in again,
 * another purchase takes over, or the cost goes to zero. CUSTO_MEDIO in PRODUTOS and the mark
 * DEU_CUSTO_MEDIO in COM_ITENS have to move together, in the same transaction.
 */
#include "purchases/PrimeiroCustoMedio.h"

#include "purchases/EstoqueCompra.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"

#include <QSqlQuery>

namespace pellurix::compras {

namespace {

Decimal custoMedioAtual(TDescTransacao& t, const QString& codigo)
{
    // The select below takes no transaction as an argument, so `t` is put in use for as long as
    // this object lives.
    const TransacaoEmUso emUso(t);
    return decimalDoValor(
        Consulta_Valor_SQL(QStringLiteral("SELECT CUSTO_MEDIO FROM PRODUTOS WHERE CODIGO = ?"), { codigo }));
}

void gravaCustoMedio(TDescTransacao& t, const QString& codigo, const Decimal& custo)
{
    Atualiza_Colunas_Produto(t, codigo, { { QStringLiteral("CUSTO_MEDIO = ?") }, { QVariant::fromValue(custo) } });
}

// The earliest line of another live purchase that would have given the product its first cost had the leaving
// line never come in; it takes over the mark.
bool passaAOutraCompra(TDescTransacao& t, const QString& codigo, qint64 chaveQueSai)
{
    std::optional<std::pair<qint64, int>> linha;
    Decimal custo;
    {
        const TransacaoEmUso emUso(t);
        // Earliest means the lowest purchase key, then the lowest line order, not the date. The
        // COALESCE calls let a purchase without a type count as no order and a line without a
        // previous stock count as one that met none.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT FIRST 1 I.CHAVE_COMPRA, I.ORDEM, I.CUSTO_UNITARIO FROM COM_ITENS I JOIN COM_BASIC C "
                           "ON C.CHAVE_COMPRA = I.CHAVE_COMPRA WHERE I.CODIGO_PRODUTO = ? AND I.TIPO = 'PF' AND "
                           "I.CHAVE_COMPRA <> ? AND COALESCE(C.TIPO, '') <> 'OC' AND C.ENTROU_CUSTO_MEDIO = 'N' AND "
                           "COALESCE(I.ESTOQ_ANTERIOR, 0) <= 0 AND I.CUSTO_UNITARIO > 0 "
                           "ORDER BY I.CHAVE_COMPRA, I.ORDEM"),
            { codigo, chaveQueSai });
        if (q.next()) {
            linha = std::pair { q.value(0).toLongLong(), q.value(1).toInt() };
            custo = decimalDoCampo(q, 2);
        }
    }
    if (!linha)
        return false;
    gravaCustoMedio(t, codigo, custo);
    // Without this mark, altering or deleting that other purchase later would not take the cost
    // back from the product.
    Executa_SQL_Comando(
        QStringLiteral("UPDATE COM_ITENS SET DEU_CUSTO_MEDIO = 'S' WHERE CHAVE_COMPRA = ? AND ORDEM = ?"), t,
        { linha->first, linha->second });
    return true;
}

} // namespace

std::optional<Decimal> Primeiro_Custo_Medio(TDescTransacao& t, const QString& codigo, const Decimal& custo, int filial)
{
    if (custo.isZero())
        return std::nullopt;
    const TransacaoEmUso emUso(t);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CUSTO_MEDIO, %1 FROM PRODUTOS WHERE CODIGO = ?").arg(colunaEstoqueDaFilial(filial)),
        { codigo });
    // No cost is given to an unknown product, one that already has an average, or one with stock
    // above zero; a negative stock still qualifies.
    if (!q.next() || !decimalDoCampo(q, 0).isZero() || decimalDoCampo(q, 1) > Decimal())
        return std::nullopt;
    return custo;
}

QStringList Devolve_Primeiros_Custos_Medios(TDescTransacao& t, const CompraGuardada& g, const QList<ItemCompra>& novas)
{
    QStringList vistos, voltamComANova;
    for (const CompraGuardada::LinhaDeCusto& l : g.custos) {
        // A product may stand on several lines, and only its first marked one is looked at.
        if (!l.deuPrimeiroCusto || vistos.contains(l.codigo))
            continue;
        vistos << l.codigo;
        // Another entry moved the average since (a method configured later): it is no longer this line's to take.
        if (custoMedioAtual(t, l.codigo) != l.custo)
            continue;
        // A new line at zero cost does not count, because Primeiro_Custo_Medio would give nothing
        // for it.
        const bool continua = std::any_of(novas.cbegin(), novas.cend(),
            [&](const ItemCompra& i) { return !i.subProduto() && i.codigo == l.codigo && !i.custoUnitario.isZero(); });
        if (continua)
            voltamComANova << l.codigo;
        else if (!passaAOutraCompra(t, l.codigo, g.chave))
            gravaCustoMedio(t, l.codigo, Decimal());
    }
    // Nothing was written for these products: they still hold the old cost, and
    // Primeiro_Custo_Medio answers nothing for them while it stands.
    return voltamComANova;
}

} // namespace pellurix::compras
