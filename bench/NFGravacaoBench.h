/*
 * Sets up, builds and writes the document the save benches time. The preparation runs first on a
 * fresh database, since it stores the settings and the products that the note's items name by
 * code. The note is then built in memory from a number, without touching the database, and the
 * bare save turns that same structure into rows, so both sides of a comparison start from equal
 * content. One item count sizes the products, the items and the totals.
 */
#pragma once

// The NF-e of the save benchmarks: 100 items of 3,00 with a variant text, a discount of 10,00 and 3 bank-slip
// instalments, the products it sells, and the floor its save is measured against (the same rows as bare bound
// statements in one transaction).
#include "ComandosBench.h"
#include "TamanhoBench.h"
#include "nfe/entry/NotaEntrada.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Transacao.h"

namespace pellurix::bench {

inline const int kItensNFGravacao = tamanho(100, 10); // the discount of 10 needs more than 3 items of 3

// Zero-padded to three digits: 7 gives N007 and 100 gives N100. The stored products and the note's
// items both take their codes from here, so the two always match.
inline QString codigoProdutoNFGravacao(int i)
{
    return QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
}

inline void prepararBancoNFGravacao()
{
    ConfigGrava(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
    // The bare save updates this setting by its upper-cased name, and an UPDATE that matched no
    // row would do less work than the one being measured.
    ConfigGrava(
        QStringLiteral("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E"), QStringLiteral("0"), QStringLiteral("N"));
    UnidadeDeTrabalho unidade;
    // Plain inserts, meant to run once per database. Each bare save takes 1 of every product, so a
    // stock of 1000000 outlasts any realistic number of rounds.
    for (int i = 1; i <= kItensNFGravacao; ++i)
        RodaSqlGenerico(
            QStringLiteral("INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES (?, ?, "
                           "'UN', 1000000)"),
            unidade, { codigoProdutoNFGravacao(i), QStringLiteral("PRODUTO ") + codigoProdutoNFGravacao(i) });
    unidade.commit();
}

// Only the note number changes between calls; customer, items, dates and values stay the same, so
// every save costs alike.
inline nfe::NotaEntrada notaNFGravacao(int numero)
{
    nfe::NotaEntrada n;
    n.cab.numeroNF = QString::number(numero);
    n.cab.modoEdicao = QStringLiteral("INCLUINDO");
    n.cab.codigoCliente = QStringLiteral("1");
    n.cab.nomeCliente = QStringLiteral("CONSUMIDOR FINAL");
    n.cab.indiceMotivo = 1;
    n.cab.ufDestinatario = QStringLiteral("DF");
    n.cab.naturezas = QStringList { QStringLiteral("003 - Venda") };
    n.cab.indiceNatureza = 0;
    n.cab.dataEmissao = QDate(2025, 2, 10);
    for (int i = 1; i <= kItensNFGravacao; ++i) {
        nfe::ItemNF item;
        item.CODIGO = codigoProdutoNFGravacao(i);
        // The stored product name plus a suffix; the bare save writes that suffix as the DESCRICAO
        // of VEN_GRADE.
        item.NOME = QStringLiteral("PRODUTO ") + codigoProdutoNFGravacao(i) + QStringLiteral(" AZUL");
        item.CFOP_ITENS = QStringLiteral("5,102");
        item.SITUACAO_TRIB = QStringLiteral("000");
        item.QTDE = Decimal(1);
        item.VALOR_UNITARIO = item.VALOR_TOTAL = Decimal(3);
        item.ALIQ_PIS = Decimal::fromString(u"1.65");
        item.ALIQ_COFINS = Decimal::fromString(u"7.6");
        n.itens << item;
    }
    // Computed from the item count, not summed from the items: a change of quantity or price above
    // must be repeated here and in the net total.
    n.totalProdutos = Decimal(3 * kItensNFGravacao);
    n.totais.descVr = Decimal(10);
    n.totais.totalLiq = Decimal(3 * kItensNFGravacao - 10);
    // The last instalment takes the cents left, so the plans add up to the net total as the closing check wants.
    const Decimal parcela = n.totais.totalLiq.dividido(Decimal(3), 2, Arredondamento::MeioParaCima);
    // With 100 items the net is 290, so the instalments are 96.67, 96.67 and 96.66, due on 10
    // March, 10 April and 10 May 2025.
    for (int p = 1; p <= 3; ++p)
        n.planos << nfe::PlanoNF { 8, QStringLiteral("BOLETO"), QDate(2025, 2, 10).addMonths(p),
            p < 3 ? parcela : n.totais.totalLiq - parcela - parcela };
    return n;
}

// The same rows as bare statements: no lock, no look-ups, no logs.
inline void gravarNuNFGravacao(const nfe::NotaEntrada& n, int i)
{
    UnidadeDeTrabalho unidade;
    const TransacaoEmUso emUso(unidade);
    // Local to one document: nine statement texts are prepared once each and reused across its
    // items and instalments. Declared last, it releases its queries before the unit of work ends.
    Comandos comando;
    // Keys and numbers come from the running number, not from the note: 7 gives key 1000007,
    // number 500007 and order NU-7. A repeated running number would repeat the key.
    const int chave = 1000000 + i;
    comando(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, SERIE_NF, DATA_EMISSAO, CODIGO_CLIENTE, "
                       "VR_TOTAL_LIQUIDO, FILIAL, FILIAL_ESTOQUE, STATUS, DF, NR_PED_ORC_OS) VALUES (?, 'NF', ?, 1, ?, "
                       "1, ?, 1, 1, 'F', 'S', ?)"),
        unidade,
        { chave, 500000 + i, n.cab.dataEmissao, QVariant::fromValue(n.totais.totalLiq),
            QStringLiteral("NU-%1").arg(i) });
    comando(QStringLiteral(
                "INSERT INTO VEN_NF (CHAVE_TABELA, NAT_OPERACAO, OPERACAO, FINALIDADE, NOME_CLI, ESTADO_CLI, "
                "TRANSPORT_CODIGO, NFE, NFE_ENVIADA, VR_PIS_W13, VR_COFINS_W14) VALUES (?, 3, 'S', '1', ?, 'DF', "
                "1, 'S', 'N', 0, 0)"),
        unidade, { chave, n.cab.nomeCliente });
    comando(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE UPPER(SECAO_CAMPO) = "
                           "'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NF-E' AND FILIAL = 1"),
        unidade, { QString::number(500000 + i) });
    int ordem = 0;
    for (const nfe::ItemNF& item : n.itens) {
        // Counts from 1 and goes into both VEN_ITENS and VEN_GRADE, tying the variant to its item
        // line.
        ++ordem;
        comando(QStringLiteral(
                    "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                    "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, SITUACAO_TRIB, DESCONTO_I17, VR_PIS_Q09, "
                    "VR_COFINS_S11) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            unidade,
            { chave, ordem, item.CODIGO, QVariant::fromValue(item.QTDE), QVariant::fromValue(item.VALOR_UNITARIO),
                QVariant::fromValue(item.VALOR_TOTAL), QVariant::fromValue(item.VALOR_TOTAL), item.CFOP_ITENS,
                item.SITUACAO_TRIB, 0, 0, 0 });
        // The subtraction happens inside the database, so no stock is read beforehand.
        comando(
            QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 - ? WHERE CODIGO = ?"),
            unidade, { QVariant::fromValue(item.QTDE), item.CODIGO });
        comando(
            QStringLiteral("INSERT INTO VEN_GRADE (CHAVE_TABELA, COD_PRODUTO, ORDEM_PRODUTO, DESCRICAO) VALUES (?, ?, "
                           "?, 'AZUL')"),
            unidade, { chave, item.CODIGO, ordem });
    }
    comando(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (?, ?)"), unidade,
        { chave, n.cab.nomeCliente });
    int p = 0;
    for (const nfe::PlanoNF& plano : n.planos) {
        ++p;
        comando(
            QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (?, ?, "
                           "?, ?, ?)"),
            unidade, { chave, p, plano.CodigoPlano, plano.Vencimento, QVariant::fromValue(plano.Valor) });
        // One receivable per instalment, named like NU-7/2 and linked to the sale by its key; the
        // generator supplies ORDEM.
        comando(
            QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, VALOR, "
                           "DATA_VENCIMENTO, CODIGO_PORTADOR, FORMA_PG, FILIAL, SITUACAO) VALUES (?, NEXT VALUE FOR "
                           "GEN_DUP_REC_ORDEM, ?, 1, ?, ?, '999', 1, 1, 'A')"),
            unidade,
            { QStringLiteral("NU-%1/%2").arg(i).arg(p), chave, QVariant::fromValue(plano.Valor), plano.Vencimento });
    }
    // The only commit: with 100 items it closes 310 executed statements, three per item, two per
    // instalment and four for the document.
    unidade.commit();
}
} // namespace pellurix::bench
