#include "platform/Relogio.h"
#include "purchases/LinhasCompra.h"
#include "purchases/PagamentosCompra.h"
#include "purchases/ProdutosCompra.h"
#include "purchases/tests/ComprasTeste.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix::compras {
namespace {

class LinhasCompra : public ComprasBanco {
protected:
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        ComprasBanco::TearDown();
    }
};

// A product brought into the panel: its prices in force, the markup of price 1 over the cost, the unit price
// from the cost; a group without price shows "Anterior: 0,00".
TEST_F(LinhasCompra, ProdutoNoPainelComPrecosAnterioresEMarkup)
{
    ItemCompra atual;
    atual.qtde = Decimal(3);
    const std::optional<ProdutoPainel> p = Chama_Produto(QStringLiteral("caf"), atual);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item.codigo, QStringLiteral("CAF"));
    EXPECT_EQ(p->item.nome, QStringLiteral("CAFE 500G"));
    EXPECT_EQ(p->item.ncm, QStringLiteral("09012100"));
    EXPECT_EQ(p->item.custoUnitario, Decimal(40));
    EXPECT_EQ(p->item.custoMedio, Decimal::fromString(u"38.5"));
    EXPECT_EQ(p->item.markup, Decimal(25));
    EXPECT_EQ(p->item.valorUnitario, Decimal(40));
    EXPECT_EQ(p->item.valorTotal, Decimal(120));
    EXPECT_EQ(Rotulo_Preco_Anterior(p->anteriores[1]), QStringLiteral("Anterior: 45,00"));
    EXPECT_EQ(Rotulo_Preco_Anterior(p->anteriores[2]), QStringLiteral("Anterior: 0,00"));
    EXPECT_EQ(Quantidade_Grupos_Preco(QStringLiteral("CAF")), 2);

    // An unknown code opens the product look-up; cancelled, nothing changes.
    consultas().cancelar();
    EXPECT_FALSE(Chama_Produto(QStringLiteral("NADA"), atual));
    consultas().escolher({ { QStringLiteral("TabProdutosConsCODIGO"), QStringLiteral("ACU") } });
    const std::optional<ProdutoPainel> escolhido = Chama_Produto(QStringLiteral("NADA"), atual);
    ASSERT_TRUE(escolhido);
    EXPECT_EQ(escolhido->item.codigo, QStringLiteral("ACU"));
    EXPECT_EQ(escolhido->item.markup, Decimal());
}

// A sub-product line takes its price and markup from the sub-product's last purchase; an unknown code opens the
// look-up, and cancelled gives nothing.
TEST_F(LinhasCompra, SubProdutoPelaUltimaCompra)
{
    ItemCompra atual;
    atual.tipoItem = QStringLiteral("S");
    atual.qtde = Decimal(4);
    std::optional<ItemCompra> sub = Chama_SubProduto(QStringLiteral("1"), atual, false);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->nome, QStringLiteral("SUB-PRODUTO PADRÃO"));
    EXPECT_EQ(sub->unidade, QStringLiteral("UND"));
    EXPECT_EQ(sub->situacaoTrib, QStringLiteral("000"));
    EXPECT_EQ(sub->valorUnitario, Decimal());

    executarSql({ "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL) VALUES (3, '2024-01-05', 7, "
                  "1)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF, "
        "MARKUP, CUSTO_MEDIO) VALUES (3, 1, 'SP', '000000001.98', '1', 1, 2.5, 10, 2.4)" });
    atual.aliquotaIpi = Decimal(10);
    sub = Chama_SubProduto(QStringLiteral("1"), atual, false);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->valorUnitario, Decimal::fromString(u"2.5"));
    EXPECT_EQ(sub->valorTotal, Decimal(10));
    EXPECT_EQ(sub->markup, Decimal(10));
    EXPECT_EQ(sub->custoMedio, Decimal::fromString(u"2.4"));
    EXPECT_EQ(sub->custoUnitario, Decimal::fromString(u"2.75"));

    consultas().cancelar();
    EXPECT_FALSE(Chama_SubProduto(QStringLiteral("NADA"), atual, false));
    EXPECT_FALSE(Chama_SubProduto(QStringLiteral(" "), atual, false));
}

// One line per product: the second line of a code goes, a sub-product of that code stays.
TEST_F(LinhasCompra, UmaLinhaPorProduto)
{
    QList<ItemCompra> itens { linha(QStringLiteral("CAF"), Decimal(1), Decimal(10)),
        linha(QStringLiteral("ACU"), Decimal(1), Decimal(3)) };
    EXPECT_EQ(Linha_Repetida(itens), -1);
    ItemCompra sub = linha(QStringLiteral("CAF"), Decimal(1), Decimal(1));
    sub.tipoItem = QStringLiteral("S");
    itens.append(sub);
    EXPECT_EQ(Linha_Repetida(itens), -1);
    itens.append(linha(QStringLiteral(" CAF "), Decimal(2), Decimal(10)));
    EXPECT_EQ(Linha_Repetida(itens), 3);
    EXPECT_EQ(Mensagem_Linha_Repetida(itens[3]), QStringLiteral("Esse produto já foi lançado nessa compra."));
    EXPECT_EQ(Mensagem_Linha_Repetida(sub), QStringLiteral("Esse sub-produto já foi lançado nessa compra."));
    EXPECT_TRUE(Produto_Ja_Lancado(itens, QStringLiteral("caf")));
    EXPECT_FALSE(Produto_Ja_Lancado(itens.mid(0, 1), QStringLiteral("CAF"), 0));
}

// Enter on an empty payables row: the document total, the invoice number and row, the entry date, today
// plus 30 days and the supplier; the second row is /02; a number the supplier already has stops the save.
TEST_F(LinhasCompra, DuplicatasComSeusPadroes)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 12), QTime(9, 0, 7)));
    DocumentoCompra d = compraValida();
    d.cabecalho.totais.totalNF = Decimal(500);
    DuplicataCompra primeira;
    primeira.centroCusto = QStringLiteral("2");
    Padroes_Duplicata(primeira, 0, d.cabecalho);
    EXPECT_EQ(primeira.numeroDoc, QStringLiteral("1234/01"));
    EXPECT_EQ(primeira.valor, Decimal(500));
    EXPECT_EQ(primeira.emissao, QDate(2024, 3, 10));
    EXPECT_EQ(primeira.vencimento, QDate(2024, 4, 11));
    EXPECT_EQ(primeira.historico, QStringLiteral("ATACADO BOM PRECO"));
    DuplicataCompra segunda;
    segunda.valor = Decimal(200);
    Padroes_Duplicata(segunda, 1, d.cabecalho);
    EXPECT_EQ(segunda.numeroDoc, QStringLiteral("1234/02"));
    EXPECT_EQ(segunda.valor, Decimal(200));

    DuplicataCompra ordem;
    d.cabecalho.tipoRegistro = kTipoOrdemCompra;
    Prepara_Duplicata_Fechamento(ordem, d.cabecalho);
    EXPECT_EQ(ordem.numeroDoc, QStringLiteral("OC-712071234/01"));

    d.duplicatas = { primeira, segunda };
    EXPECT_EQ(Soma_Duplicatas(d.duplicatas), Decimal(700));
    EXPECT_TRUE(Verifica_Duplicata_Existente(d));
    executarSql({ "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR) VALUES (1, '1234/02', 7)" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Duplicata_Existente(d));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nr. duplicata [1234/02] já existe para o mesmo fornecedor!")));
    // Another supplier's number, or a document paid otherwise, is no duplicate.
    d.cabecalho.codigoFornecedor = QStringLiteral("1");
    EXPECT_TRUE(Verifica_Duplicata_Existente(d));
    d.cabecalho.codigoFornecedor = QStringLiteral("7");
    d.cabecalho.tipoPgto = QStringLiteral("F");
    EXPECT_TRUE(Verifica_Duplicata_Existente(d));
}

TEST_F(LinhasCompra, ChequeComSeusPadroes)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    DocumentoCompra d = compraValida();
    d.cabecalho.totais.totalNF = Decimal(321);
    ChequeCompra c;
    c.contaPlano = QStringLiteral("1");
    Padroes_Cheque(c, d.cabecalho);
    EXPECT_EQ(c.valor, Decimal(321));
    EXPECT_EQ(c.dataLcto, QDate(2024, 4, 11));
    EXPECT_EQ(c.numeroConta, QStringLiteral("1"));
    EXPECT_EQ(c.historico, QStringLiteral("ATACADO BOM PRECO"));
    EXPECT_GT(c.chaveProvisoria, 0);
    QList<ChequeCompra> cheques { c, ChequeCompra {} };
    ExcluiChequesEmBranco(cheques);
    EXPECT_EQ(cheques.size(), 1);
}

// The NCM typed on a purchase may be registered on the spot; the last purchases come newest first.
TEST_F(LinhasCompra, NcmNovoEUltimasCompras)
{
    EXPECT_FALSE(NCM_Cadastrado(QStringLiteral("22011000")));
    const int ultima = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(SEQUENCIA) FROM NCM")).toInt();
    ASSERT_TRUE(Cadastra_NCM(QStringLiteral("22011000")));
    EXPECT_TRUE(NCM_Cadastrado(QStringLiteral("22011000")));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT SEQUENCIA FROM NCM WHERE COD_NCM = '22011000'")).toInt(),
        ultima + 1);

    executarSql(
        { "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL) VALUES (1, '2024-01-05', 7, 1)",
            "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL) VALUES (2, '2024-02-05', 7, 1)",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) "
            "VALUES (1, 1, 'PF', 'CAF', 1, 39.9)",
            "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) "
            "VALUES (2, 1, 'PF', 'CAF', 1, 41.25)" });
    const QList<UltimaCompra> ultimas = Ultimas_Compras(QStringLiteral("CAF"), 1);
    ASSERT_EQ(ultimas.size(), 2);
    EXPECT_EQ(ultimas[0].data, QDate(2024, 2, 5));
    EXPECT_EQ(ultimas[0].valorUnitario, Decimal::fromString(u"41.25"));
    EXPECT_TRUE(Ultimas_Compras(QStringLiteral("CAF"), 2).isEmpty());
    EXPECT_EQ(Fator_Dolar_Compras(), Decimal(1));
}

// A quantity of four places is stored and read back whole, in a new database and in one whose purchase lines
// had two places and were brought forward by the upgrade step (its older quantities kept).
TEST_F(LinhasCompra, QuantidadeDeQuatroCasasNaLinhaDaCompra)
{
    executarSql({ "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL) VALUES (9, '2024-01-05', 7, "
                  "1)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE) VALUES (9, 1, 'PF', 'CAF', 1.2345)" });
    const auto qtde = [](int ordem) {
        return decimalDoValor(Consulta_Valor_SQL(
            QStringLiteral("SELECT QTDE FROM COM_ITENS WHERE CHAVE_COMPRA = 9 AND ORDEM = ?"), { ordem }));
    };
    EXPECT_EQ(qtde(1), Decimal::fromString(u"1.2345"));

    // The column as an older installation has it, with a quantity stored then.
    executarSql({ "DELETE FROM COM_ITENS", "ALTER TABLE COM_ITENS DROP QTDE" });
    executarSql({ "ALTER TABLE COM_ITENS ADD QTDE NUMERIC(15,2)" });
    executarSql({ "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE) VALUES (9, 1, 'PF', 'CAF', "
                  "12345678901.25)" });
    std::optional<PassoAtualizacao> passo;
    for (const PassoAtualizacao& p : Passos_Atualizacao()) {
        if (p.arquivo.contains(QLatin1String("quantidade_das_compras")))
            passo = p;
    }
    ASSERT_TRUE(passo);
    passo->versao = Versao_Estrutura_Banco() + 1;
    const ResultadoAtualizacao r = Atualiza_Estrutura({ *passo });
    ASSERT_EQ(r.situacao, ResultadoAtualizacao::Atualizada) << r.erro.toStdString();
    executarSql({ "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, QTDE) VALUES (9, 2, 'PF', 'CAF', "
                  "0.0001)" });
    EXPECT_EQ(qtde(1), Decimal::fromString(u"12345678901.25"));
    EXPECT_EQ(qtde(2), Decimal::fromString(u"0.0001"));
}

} // namespace
} // namespace pellurix::compras
