/*
 * Gathers one sale document into a single CupomLocal through four queries on the same key: header,
 * customer's CPF/CNPJ, items, payment lines. The header goes first because its branch is needed to
 * find each item's tax code. No query's lack of rows is reported: the fields or lists concerned
 * just keep their defaults.
 */
#include "sales/cupomfiscal/LeituraCupom.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"

namespace pellurix::cupomfiscal {

CupomLocal lerCupomLocal(int chave, const QString& ordemPagamentos)
{
    CupomLocal c;
    QSqlQuery basic = Executa_Select(QStringLiteral("select VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO, FILIAL, DATA_EMISSAO "
                                                    "from VEN_BASIC where CHAVE_TABELA = ?"),
        { chave });
    if (basic.next()) {
        c.total = decimalDoCampo(basic, 0);
        c.recebido = decimalDoCampo(basic, 1);
        c.troco = decimalDoCampo(basic, 2);
        c.filial = basic.value(3).toInt();
        c.emissao = basic.value(4).toDate();
    }
    QSqlQuery orca = Executa_Select(QStringLiteral("select CGC_CPF from VEN_ORCA where CHAVE_TABELA = ?"), { chave });
    if (orca.next())
        c.cpfCnpj = orca.value(0).toString().trimmed();
    // The left join keeps an item whose product is not in PRODUTOS; its descricao is then empty.
    QSqlQuery itens
        = Executa_Select(QStringLiteral("select I.ORDEM, I.CODIGO_PRODUTO, I.QTDE, I.VALOR_TOTAL, P.NOME "
                                        "from VEN_ITENS I left join PRODUTOS P on P.CODIGO = I.CODIGO_PRODUTO "
                                        "where I.CHAVE_TABELA = ? order by I.ORDEM"),
            { chave });
    while (itens.next()) {
        ItemCupomTef item;
        item.ordem = itens.value(0).toInt();
        item.codigo = itens.value(1).toString().trimmed();
        item.quantidade = decimalDoCampo(itens, 2);
        item.valorTotal = decimalDoCampo(itens, 3);
        item.descricao = itens.value(4).toString().trimmed();
        Codigo_Tributo_Produto(false, item.codigo, c.filial, item.aliquota);
        c.itens.push_back(item);
    }
    // Only the exact text "CODIGO_PLANO" sorts by plan; any other value falls back to ORDEM, and
    // the argument itself never enters the SQL. imprimirCupomTef pays in this order and prints the
    // TEF receipt only if the last line is a card: with card (plan 4, ORDEM 1) and cash (plan 1,
    // ORDEM 2), ORDEM ends on cash, CODIGO_PLANO on the card.
    const QString ordem = ordemPagamentos == QLatin1String("CODIGO_PLANO") ? QStringLiteral("V.CODIGO_PLANO, V.ORDEM")
                                                                           : QStringLiteral("V.ORDEM");
    QSqlQuery planos = Executa_Select(
        QStringLiteral("select V.CODIGO_PLANO, V.VALOR, V.VENCIMENTO, V.ORDEM, P.INDICE_ECF, P.NOME_PLANO_JUNTO_AO_ECF "
                       "from VEN_PLANO V left join PLANOS_PG P on P.CODIGO_PLANO = V.CODIGO_PLANO "
                       "where V.CHAVE_TABELA = ? order by ")
            + ordem,
        { chave });
    while (planos.next()) {
        PagamentoCupomTef p;
        p.codigoPlano = planos.value(0).toInt();
        p.valor = decimalDoCampo(planos, 1);
        p.vencimento = planos.value(2).toDate();
        p.ordem = planos.value(3).toInt();
        p.indiceEcf = planos.value(4).toString().trimmed();
        p.nomeEcf = planos.value(5).toString().trimmed().left(16);
        c.pagamentos.push_back(p);
    }
    return c;
}

} // namespace pellurix::cupomfiscal
