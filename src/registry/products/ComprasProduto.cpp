/*
 * Reads what the purchases tab shows: a product's purchases, the expenses of one purchase and the
 * branches to filter by. The chaveCompra of a listed purchase is the key Despesas_Compra takes,
 * and a code from Filiais_Ativas serves as the branch filter. Nothing here writes.
 */
#include "registry/products/ComprasProduto.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

QList<CompraProduto> Compras_Produto(const QString& codigoProduto, int filial)
{
    // The branch is bound twice: once for the "0 means all" test and once for the comparison.
    // Grouping covers every column but the quantity, so items of 10 and 5 at equal values give one
    // line of 15, while a different unit price gives a second line.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT CI.CHAVE_COMPRA, CB.DATA, CB.NUMERO_DOC, CB.CODIGO_FORNECEDOR || ' - ' || F.NOME AS "
            "FORNECEDOR, CB.FILIAL, CB.FILIAL || ' - ' || FI.APELIDO AS FILIAL_DESC, CI.VR_UNITARIO_NF, "
            "CI.CUSTO_UNITARIO, CI.CUSTO_MEDIO, SUM(CI.QTDE) AS QTDE FROM COM_ITENS CI LEFT JOIN COM_BASIC CB "
            "ON CI.CHAVE_COMPRA = CB.CHAVE_COMPRA LEFT JOIN FORNECE F ON F.CODIGO = CB.CODIGO_FORNECEDOR "
            "LEFT JOIN FILIAIS FI ON FI.CODIGO = CB.FILIAL WHERE CI.CODIGO_PRODUTO = ? AND (? = 0 OR "
            "CB.FILIAL = ?) GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY CB.DATA DESC, CI.CHAVE_COMPRA DESC"),
        { codigoProduto, filial, filial });
    QList<CompraProduto> compras;
    while (q.next()) {
        CompraProduto c;
        c.chaveCompra = q.value(0).toInt();
        c.data = q.value(1).toDate();
        c.numeroDoc = q.value(2).toString();
        c.fornecedor = q.value(3).toString();
        c.filial = q.value(4).toInt();
        c.filialDescricao = q.value(5).toString();
        c.valorUnitario = decimalDoCampo(q, 6);
        c.custoUnitario = decimalDoCampo(q, 7);
        c.custoMedio = decimalDoCampo(q, 8);
        c.quantidade = decimalDoCampo(q, 9);
        compras << c;
    }
    return compras;
}

DespesasCompra Despesas_Compra(int chaveCompra)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT ICMS_SUBSTITUICAO, VALOR_IPI, FRETE, SEGURO, "
                                                "DESPESAS_ACESSORIAS FROM COM_BASIC CB WHERE CB.CHAVE_COMPRA = ?"),
        { chaveCompra });
    // An unknown purchase gives default amounts instead of an error.
    if (!q.next())
        return {};
    return { decimalDoCampo(q, 0), decimalDoCampo(q, 1), decimalDoCampo(q, 2), decimalDoCampo(q, 3),
        decimalDoCampo(q, 4) };
}

QList<QPair<int, QString>> Filiais_Ativas()
{
    // A null ATIVA counts as active.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO, NOME FROM FILIAIS WHERE COALESCE(ATIVA, 'S') = 'S' ORDER BY CODIGO"));
    QList<QPair<int, QString>> filiais;
    // The code is padded to three digits, so 7 shows as "007 - " and the name; a longer code is
    // not cut.
    while (q.next())
        filiais << qMakePair(q.value(0).toInt(),
            QString::number(q.value(0).toInt()).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ")
                + q.value(1).toString());
    return filiais;
}

} // namespace pellurix
