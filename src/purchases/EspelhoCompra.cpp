/*
 * Loads everything the mirror of one purchase shows, in two queries. The first joins header and
 * lines, so the header comes repeated on each row and is taken from the first one only; the second
 * adds the payables, and runs only when the first gave a row.
 */
#include "purchases/EspelhoCompra.h"

#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::compras {

std::optional<DadosEspelho> Dados_Espelho_Compra(qint64 chave)
{
    // The fields are read below by position, so a column added or moved here shifts every index
    // after it. The user is the one LEFT JOIN: a purchase whose user is not registered still
    // shows, with an empty name, while the other joins drop the row.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT b.CHAVE_COMPRA, b.TIPO, b.NUMERO_DOC, b.FILIAL, f.CODIGO || ' - ' || f.NOME, f.CGC_CPF, f.EMAIL1, "
            "b.OBS, fu.CODIGO || ' - ' || fu.NOME, b.DATA, b.BASE_CALC_ICMS, b.BASE_CALC_ICMS_SUBSTITUICAO, b.FRETE, "
            "b.DESCONTO, b.VALOR_IPI, b.VALOR_ICMS, b.ICMS_SUBSTITUICAO, b.SEGURO, b.DESPESAS_ACESSORIAS, "
            "b.VR_TOTAL_PRODUTOS, b.VALOR_TOTAL_NF, i.CODIGO_PRODUTO, p.NOME, p.MEDIDA, i.QTDE, i.VR_UNITARIO_NF, "
            "i.VR_UNITARIO_NF * i.QTDE, i.PCO_VENDA1, i.ESTOQ_ANTERIOR, i.ESTOQ_ATUAL "
            "FROM COM_BASIC b "
            "JOIN COM_ITENS i ON i.CHAVE_COMPRA = b.CHAVE_COMPRA "
            "JOIN PRODUTOS p ON p.CODIGO = i.CODIGO_PRODUTO "
            "JOIN PCO_PROD pc ON pc.CODIGO_PRODUTO = i.CODIGO_PRODUTO AND pc.GRUPO_DE_PRECO = 1 "
            "JOIN FORNECE f ON f.CODIGO = b.CODIGO_FORNECEDOR "
            "LEFT JOIN FUNCIONA fu ON fu.CODIGO = b.CODIGO_USUARIO "
            "WHERE b.CHAVE_COMPRA = ? ORDER BY i.ORDEM"),
        { chave });
    // Empty until the first row, which makes it both the mark that the header is still to be read
    // and the answer when there are no rows.
    std::optional<DadosEspelho> d;
    while (q.next()) {
        if (!d) {
            d.emplace();
            d->chave = q.value(0).toLongLong();
            d->ordem = q.value(1).toString().trimmed() == QLatin1String("OC");
            d->numeroNF = q.value(2).toString().trimmed();
            d->filial = q.value(3).toInt();
            d->fornecedor = q.value(4).toString();
            d->cnpj = q.value(5).toString();
            d->email = q.value(6).toString();
            d->obs = q.value(7).toString();
            d->funcionario = q.value(8).toString();
            d->data = q.value(9).toDate();
            // In the order of columns 10 to 20 of the SELECT: entry 4, ipi, takes column 14,
            // VALOR_IPI. A new total needs its place in both lists and a higher loop limit.
            Decimal* totais[] = { &d->baseIcms, &d->baseIcmsSubst, &d->frete, &d->desconto, &d->ipi, &d->icms,
                &d->icmsSubst, &d->seguro, &d->despesas, &d->totalProdutos, &d->totalNF };
            for (int i = 0; i < 11; ++i)
                *totais[i] = decimalDoCampo(q, 10 + i);
        }
        LinhaEspelho l;
        l.codigo = q.value(21).toString().trimmed();
        l.nome = q.value(22).toString();
        l.unidade = q.value(23).toString();
        l.qtde = decimalDoCampo(q, 24);
        l.valorUnitario = decimalDoCampo(q, 25);
        // Multiplied by the query from unit value and quantity, not a stored total, so it may
        // differ from the header's total of products.
        l.valorTotal = decimalDoCampo(q, 26);
        l.precoVenda1 = decimalDoCampo(q, 27);
        l.estoqueAnterior = decimalDoCampo(q, 28);
        l.estoqueAtual = decimalDoCampo(q, 29);
        d->linhas << l;
    }
    if (!d)
        return d;
    // Payables due on the same day are ordered by their key, so the list comes out the same each
    // time.
    QSqlQuery p = Executa_Select(QStringLiteral("SELECT NUMERO_DOC, DATA_VENCIMENTO, VALOR FROM DUP_PAG WHERE "
                                                "NUMERO_COMPRA = ? ORDER BY DATA_VENCIMENTO, CHAVE_DUP_PAG"),
        { chave });
    while (p.next())
        d->duplicatas << DuplicataEspelho { p.value(0).toString(), p.value(1).toDate(), decimalDoCampo(p, 2) };
    return d;
}

} // namespace pellurix::compras
