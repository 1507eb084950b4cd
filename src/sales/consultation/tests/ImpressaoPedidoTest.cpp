/*
 * Follows a saved order from its rows to the printed result: loading, composing half and full text
 * pages, composing the 40-column ticket, and sending a page to preview, printer, file or remote
 * base. The fixture inserts one order with key 9301, and the tests add items and compare the
 * composed lines literally. Output and remote base are swapped for recording doubles that write
 * into lists local to the test, so the doubles are removed before those lists go away. Answers to
 * message boxes and password prompts are queued before the call that raises them.
 */
#include "platform/Caminhos.h"
#include "sales/consultation/impressao/ComandaPedido.h"
#include "sales/consultation/impressao/PedidoImpressao.h"
#include "sales/consultation/impressao/PedidoModoTexto.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

// Line texts of a text page as the printer places them: each piece written at its own column of the
// 137-column grid (pieces of other pitches keep their own text).
QMap<int, QString> linhasDaPagina(const QList<PecaTexto>& pagina)
{
    // A line without pieces gets no entry in the map, which lets a test ask with contains()
    // whether something was printed there. Pieces sharing a line are joined in the order of the
    // list; their columns are not looked at.
    QMap<int, QString> linhas;
    for (const PecaTexto& p : pagina) {
        QString& l = linhas[p.linha];
        if (!l.isEmpty())
            l += QLatin1Char('~'); // two pieces on one line
        l += p.texto;
    }
    return linhas;
}

// A saved order (key 9301) with its client, salesperson, plan and as many items as the test asks.
class ImpressaoPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        reiniciarImpressaoCorrente();
        // The discount of 1 and the freight of 5 add 4 to the item total, which itens() relies on.
        // The instalments are numbered 0 and 1, so the tests can tell whether instalment 0 is kept
        // or left out.
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (7, 'MARIA APARECIDA', 1)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, PESSOA, INSC_EST_RG) VALUES (9301, 'JOSE DA SILVA', 'J', "
            "'0745123400155')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (931, 'DINHEIRO', 'DINHEIRO', "
            "'DIN')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (932, 'BOLETO 30', 'BOLETO', "
            "'BOLETO')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_VALOR, DESCONTO_PERCENT, FRETE, ACRESC_W15, "
            "VR_TOTAL_LIQUIDO, TROCO) VALUES (9301, 'PED', 'PED01-31', 1, 1, 9301, 7, '2026-03-05', '14:30:00', 1, 0, "
            "5, 0, 0, 0)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, ENDERECO, NUMERO_ENDE, COMPLE_ENDE, BAIRRO, CIDADE, ESTADO, "
            "CEP, FONE1, CGC_CPF, OBSERV1, PRAZO_ENTREGA, DATA_ENTREGA, VALIDADE) VALUES (9301, 'JOSE DA SILVA', "
            "'QD 1', '2', 'CASA', 'ASA SUL', 'BRASILIA', 'DF', '70000-000', '(61)3333-4444', '12.345.678/0001-95', "
            "'ENTREGAR PELA MANHA', '5 DIAS', '2026-03-10', '10 DIAS')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (9301, 0, 931, "
            "'2026-03-05', 10)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (9301, 1, 932, "
            "'2026-04-05', 0)",
        });
    }

    // Items 1..n: product P<n> of 2 units at 1,50 each; item 3 has a long name.
    void itens(int n)
    {
        // The sum starts at zero, so itens(0) inserts nothing and just sets the net total to 4. A
        // second call with n above 0 would insert TP1 again.
        Decimal total;
        for (int i = 1; i <= n; ++i) {
            const std::string codigo = "TP" + std::to_string(i);
            const std::string nome
                = i == 3 ? "PARAFUSO SEXTAVADO ZINCADO 1/4 X 2 POLEGADAS" : "PRODUTO " + std::to_string(i);
            // The strings are held in an array so that the c_str() pointers stay valid while the
            // statements run.
            const std::string sql[] = {
                "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA) VALUES ('" + codigo + "', '" + nome + "', 'UN')",
                "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) VALUES (9301, "
                    + std::to_string(i) + ", '" + codigo + "', 2, 3)",
            };
            executarSql({ sql[0].c_str(), sql[1].c_str() });
            total += Decimal(3);
        }
        // Net total = items + freight 5 - discount 1. Two items give 6 + 4 = 10, one item gives 3
        // + 4 = 7.
        const std::string liquido = "UPDATE VEN_BASIC SET VR_TOTAL_LIQUIDO = "
            + (total + Decimal(4)).toString().toStdString() + " WHERE CHAVE_TABELA = 9301";
        executarSql({ liquido.c_str() });
    }

    // `cabecalhoCompleto`: all four company texts filled, so no item takes their place.
    RelatorioTexto compor(const QString& pagina, bool cabecalhoCompleto = false)
    {
        TIDDocVenda id = Identifica_Documento_Chave(9301);
        // EXPECT is used because ASSERT cannot return from a function that has a result. The order
        // must be loadable, since *p is read below.
        std::optional<PedidoImpressao> p = Carrega_Pedido(id, {});
        EXPECT_TRUE(p.has_value());
        DadosModoTexto d;
        d.nomeEmpresa = QStringLiteral("LOJA MODELO");
        // A company text left blank gives its line to the items: the three blank ones raise the
        // half page from 21 places to 24.
        if (cabecalhoCompleto) {
            d.nomeEmpresa2 = QStringLiteral("MATERIAIS DE CONSTRUCAO");
            d.nomeEmpresa3 = QStringLiteral("CNPJ 12.345.678/0001-95");
            d.endereco = QStringLiteral("QD 1 LOJA 2 - BRASILIA DF");
        }
        d.nomeDocumento = QStringLiteral("PEDIDO");
        d.dataEmissao = QStringLiteral("05/03/2026");
        d.horaEmissao = QStringLiteral("14:30:00");
        d.nomeFilialEstoque = QStringLiteral("MATRIZ");
        const PlanoImpressao plano = Carrega_Plano_Pagamento(9301);
        return Compoe_Pedido_ModoTexto(
            *p, d, QList<ParcelaImpressao>(plano.begin(), plano.end()), pagina, QStringLiteral("PED"));
    }
};

TEST_F(ImpressaoPedido, CarregaDocumentoEPlano)
{
    itens(2);
    // The layout name decides the title: with this one the order is headed RECIBO instead of
    // PEDIDO.
    const std::optional<PedidoImpressao> p
        = Carrega_Pedido(Identifica_Documento_Chave(9301), QStringLiteral("f-recibo.lay"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->titulo, QStringLiteral("RECIBO : PED01-31"));
    EXPECT_EQ(p->itens.size(), 2);
    // The unit price is not stored in the item rows; it follows from the total of 3 divided by the
    // quantity 2.
    EXPECT_EQ(p->itens[0].valorUnitario, Decimal::fromString(u"1.50"));
    EXPECT_EQ(p->totalDescontos, Decimal(1));
    // The full name MARIA APARECIDA is cut to its first word, and code 7 is filled up to three
    // digits.
    EXPECT_EQ(p->textoVendedor, QStringLiteral("Vendedor : MARIA (007) "));
    // Stored in CLIENTES; the order's own VEN_ORCA row is inserted without it.
    EXPECT_EQ(p->inscEstRg, QStringLiteral("0745123400155"));
    EXPECT_EQ(p->endereco, QStringLiteral("QD 1, 2 CASA"));
    // Plans numbered from 0 start at 1 on the full page; the half page leaves instalment 0 out.
    const PlanoImpressao plano = Carrega_Plano_Pagamento(9301);
    EXPECT_EQ(plano[0].abreviatura, QStringLiteral("DIN"));
    EXPECT_EQ(plano[1].abreviatura, QStringLiteral("BOLETO"));
    EXPECT_EQ(plano[1].vencimento, QStringLiteral("05/04/26"));
    // With false, instalment 0 is left out, so BOLETO moves up from index 1 to index 0.
    EXPECT_EQ(Carrega_Plano_Pagamento(9301, false)[0].abreviatura, QStringLiteral("BOLETO"));

    // A salesperson who is not registered: nothing is loaded.
    executarSql({ "UPDATE VEN_BASIC SET CODIGO_VENDEDOR = 99 WHERE CHAVE_TABELA = 9301" });
    // The message box opens during the load, so its answer has to be queued first.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Carrega_Pedido(Identifica_Documento_Chave(9301), {}).has_value());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum lançamento foi encontrado.")));
    // Only orders, quotes and coupon copies are printed here.
    EXPECT_TRUE(Identifica_Documento_Chave(123456).NR_PED_ORC_OS.isEmpty());
}

TEST_F(ImpressaoPedido, MeiaPaginaEmTextoComContinuacao)
{
    itens(21);
    // 21 items of which one takes two lines, three blank company texts: 21 + 3 places on the first page.
    RelatorioTexto uma = compor(QStringLiteral("PAGINA_MEIA"));
    ASSERT_EQ(uma.paginas().size(), 1);
    const QMap<int, QString> l = linhasDaPagina(uma.paginas().at(0));
    EXPECT_EQ(
        l.value(1), QStringLiteral(" S E M   E F E I T O   F I S C A L   (N A O   V A L E   C O M O   R E C I B O)  "));
    EXPECT_EQ(l.value(2), QStringLiteral("   PEDIDO Nr: PED01-31 PG: 01/01  -  05/03/2026  -  14:30:00 Hs   "));
    EXPECT_EQ(l.value(3), QStringLiteral("                            LOJA MODELO                             "));
    EXPECT_EQ(
        l.value(4), QStringLiteral("                         Vendedor:007-MARIA APARECIDA                           "));
    EXPECT_EQ(
        l.value(6), QStringLiteral("Cliente :009301 - JOSE DA SILVA                                                 "));
    // This text is not filled up to the page width, unlike its neighbours, so the expected string
    // ends with the address.
    EXPECT_EQ(l.value(7), QStringLiteral("Endereco:QD 1, 2 CASA"));
    EXPECT_EQ(
        l.value(8), QStringLiteral("Bairro  :ASA SUL                  Cid :BRASILIA         -DF Fone1:(61)3333-4444 "));
    EXPECT_EQ(
        l.value(9), QStringLiteral("CPF/CNPJ:12.345.678/0001-95     IE/RG :0745123400155        Fone2:              "));
    EXPECT_EQ(l.value(10),
        QStringLiteral("Observ. :ENTREGAR PELA MANHA                                  CEP:70000-000     "));
    EXPECT_EQ(l.value(12),
        QStringLiteral("01|TP1    |       2|PRODUTO 1 UN                              |   1,50|     3,00"));
    // The description column holds 42 characters. Name and unit together are longer, so the text
    // is cut after POLEGAD and the remaining "AS UN" goes to a line with the other columns blank.
    EXPECT_EQ(l.value(14),
        QStringLiteral("03|TP3    |       2|PARAFUSO SEXTAVADO ZINCADO 1/4 X 2 POLEGAD|   1,50|     3,00"));
    EXPECT_EQ(l.value(15),
        QStringLiteral("  |       |        |AS UN                                     |       |         "));
    // Totals where the 25th place would be (12 + 24).
    EXPECT_EQ(l.value(36),
        QStringLiteral("===============================+========================+======================="));
    // Sub-total is 21 x 3 = 63.
    EXPECT_EQ(
        l.value(37), QStringLiteral("Data de entrega ..:10/03/26    |Sub-total (=):   63,00 | Frete   (+):     5,00"));
    // Amount due is 63 + 5 - 1 = 67. It is a piece of its own on the line, hence the "~" in the
    // expected text.
    EXPECT_EQ(l.value(38),
        QStringLiteral("Prazo p/ entregar :5 DIAS      |Descontos (-):    1,00 | A Pagar (=):          ~   67,00"));
    // Three instalments fit on a line; the third has no plan and is filled with dots and a zero
    // amount.
    EXPECT_EQ(l.value(39),
        QStringLiteral("DIN......:  10,00 05/03/26~BOLETO...:   0,00 05/04/26~.........:   0,00         "));
    EXPECT_FALSE(l.contains(45));

    // Four more items: a second page, "Continua" in every total of the first.
    itens(0);
    // Copies items 1 to 4 as 22 to 25, using products that already exist. Item 24 repeats the
    // two-line name of item 3, so 25 items need 27 places and no longer fit in 24.
    executarSql({ "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) SELECT 9301, ORDEM + "
                  "21, CODIGO_PRODUTO, QTDE, VALOR_TOTAL FROM VEN_ITENS WHERE CHAVE_TABELA = 9301 AND ORDEM <= 4" });
    RelatorioTexto duas = compor(QStringLiteral("PAGINA_MEIA"));
    ASSERT_EQ(duas.paginas().size(), 2);
    const QMap<int, QString> p1 = linhasDaPagina(duas.paginas().at(0));
    EXPECT_TRUE(p1.value(2).contains(QStringLiteral("PG: 01/02")));
    // The first page must not show amounts that could be taken for the final ones, so sub-total
    // and freight give way to the word, while the delivery date stays.
    EXPECT_EQ(
        p1.value(37), QStringLiteral("Data de entrega ..:10/03/26    |Sub-total (=):Continua | Frete   (+): Continua"));
    EXPECT_TRUE(p1.value(38).endsWith(QStringLiteral("~Continua")));
    const QMap<int, QString> p2 = linhasDaPagina(duas.paginas().at(1));
    EXPECT_TRUE(p2.value(2).contains(QStringLiteral("PG: 02/02")));
    // 25 x 3 = 75, added up from the items of both pages. The stored net total cannot be its
    // source, as itens(0) has just set that to 4.
    EXPECT_TRUE(p2.value(37).contains(QStringLiteral("Sub-total (=):   75,00")));
}

TEST_F(ImpressaoPedido, PaginasContadasPelaCapacidadeReal)
{
    // 22 items, item 3 on two lines: 23 places, and the three blank company texts make room for 24.
    itens(22);
    const RelatorioTexto uma = compor(QStringLiteral("PAGINA_MEIA"));
    ASSERT_EQ(uma.paginas().size(), 1);
    EXPECT_TRUE(linhasDaPagina(uma.paginas().at(0)).value(2).contains(QStringLiteral("PG: 01/01")));

    // With the whole heading, 21 items and the two-line one take 22 of the 21 places: two pages.
    executarSql({ "DELETE FROM VEN_ITENS WHERE CHAVE_TABELA = 9301 AND ORDEM > 21" });
    const RelatorioTexto duas = compor(QStringLiteral("PAGINA_MEIA"), true);
    ASSERT_EQ(duas.paginas().size(), 2);
    // The total number of pages must be known before the first heading is written, so the count
    // has to agree with how the items really break.
    EXPECT_TRUE(linhasDaPagina(duas.paginas().at(0)).value(2).contains(QStringLiteral("PG: 01/02")));
    EXPECT_TRUE(linhasDaPagina(duas.paginas().at(1)).value(2).contains(QStringLiteral("PG: 02/02")));

    // The full page holds one line per item: 31 with the whole heading.
    const RelatorioTexto inteira = compor(QStringLiteral("PAGINA_INTEIRA"), true);
    // The 21 items fit easily, since the long name of item 3 does not take a second line on this
    // page.
    ASSERT_EQ(inteira.paginas().size(), 1);
    EXPECT_TRUE(linhasDaPagina(inteira.paginas().at(0)).value(2).contains(QStringLiteral("PG:01/01")));
}

TEST_F(ImpressaoPedido, PaginaInteiraEmTexto)
{
    itens(2);
    RelatorioTexto r = compor(QStringLiteral("PAGINA_INTEIRA"));
    ASSERT_EQ(r.paginas().size(), 1);
    const QMap<int, QString> l = linhasDaPagina(r.paginas().at(0));
    EXPECT_EQ(l.value(2), QStringLiteral("PEDIDO Nr: PED01-31 PG:01/01  -  05/03/2026  -  14:30:00 Hs"));
    EXPECT_EQ(l.value(10),
        QStringLiteral("UF .........: DF             CEP :70000-000        CPF/CNPJ .:12.345.678/0001-95"));
    // On the full page the item number has three digits and the description leaves out the unit of
    // measure, unlike on the half page.
    EXPECT_EQ(l.value(17),
        QStringLiteral("001 | 0TP1     |         2 | PRODUTO 1                                                   "
                       "                    |        1,50 |         3,00"));
    // The full width of the 137-column grid; a column changed in size would show up here.
    EXPECT_EQ(l.value(17).size(), 137);
    // 31 places plus three blank company texts; totals after them.
    EXPECT_EQ(l.value(17 + 34),
        QStringLiteral("---------------------------------------------------------------<<< Totais >>>---"));
    // 6 for the items + 5 freight - 1 discount = 10.
    EXPECT_EQ(l.value(17 + 38),
        QStringLiteral("                                                       |A Pagar ..(=):     10,00"));
    // Both instalments share one line, and the one numbered 0 comes first.
    EXPECT_EQ(l.value(17 + 40),
        QStringLiteral("DIN       :     10,00  VCTO :05/03/26      BOLETO    :      0,00  VCTO :05/04/26"));
}

// Keeps what would have gone to the screen or the printer.
class SaidaGravada : public SaidaRelatorioTexto {
public:
    explicit SaidaGravada(QList<RelatorioTexto>& saidas, bool aceita = true)
        : m_saidas(saidas)
        , m_aceita(aceita)
    {
    }
    bool visualizar(RelatorioTexto& r) override
    {
        m_saidas << r;
        return true;
    }
    // A refused print is reported by the return value and leaves nothing in the list, so the list
    // holds accepted output alone.
    bool imprimir(RelatorioTexto& r) override
    {
        if (m_aceita)
            m_saidas << r;
        return m_aceita;
    }

private:
    // Refers to a list in the test body, so that list must live as long as this object is
    // installed as the output.
    QList<RelatorioTexto>& m_saidas;
    bool m_aceita;
};

TEST_F(ImpressaoPedido, ComandaLinhaALinha)
{
    itens(2);
    // The address with its number is 42 characters long, two more than the roll is wide, so it has
    // to break at a blank. The total of 10 agrees with 6 + 5 - 1.
    executarSql({ "UPDATE VEN_BASIC SET VR_TOTAL_LIQUIDO = 10, TROCO = 0 WHERE CHAVE_TABELA = 9301",
        "UPDATE VEN_ORCA SET ENDERECO = 'QUADRA 104 NORTE BLOCO B APARTAMENTO', NUMERO_ENDE = '305', "
        "COMPLE_ENDE = NULL WHERE CHAVE_TABELA = 9301" });
    const std::optional<PedidoImpressao> p = Carrega_Pedido(Identifica_Documento_Chave(9301), {});
    ASSERT_TRUE(p.has_value());
    DadosComanda d;
    d.nomeFilial = QStringLiteral("LOJA MODELO");
    // The blanks around the telephone are there to be trimmed: the expected heading shows a single
    // blank after the dash.
    d.telefoneFilial = QStringLiteral(" (61)3333-0000 ");
    d.pagamentos = { { QStringLiteral("DIN"), Decimal(10) }, { QStringLiteral("BOLETO"), Decimal(0) } };
    d.assinatura = true;
    // The empty second footer adds no line: the expected ticket ends with the first one, trimmed
    // and centred.
    d.rodape = { QStringLiteral(" VOLTE SEMPRE "), {} };
    const ConteudoComanda c = Compoe_Comanda(*p, d);
    QStringList linhas;
    // unida() gives the two columns of a line as one text, so the whole ticket can be compared as
    // a list of strings.
    for (const LinhaComanda& l : c.linhas)
        linhas << l.unida();
    const QStringList esperado = {
        "---------- SEM EFEITO FISCAL -----------",
        "      LOJA MODELO - (61)3333-0000       ",
        "      PED01-31 - 05/03/26 - 14:30       ",
        "Vend:MARIA APARECIDA | Entr:            ",
        "----------------------------------------",
        "JOSE DA SILVA",
        "QUADRA 104 NORTE BLOCO B APARTAMENTO, ",
        "305 ",
        "ASA SUL, BRASILIA",
        "DF (61)3333-4444 /              ",
        "ENTREGAR PELA MANHA",
        "+======================================+",
        "|    Ordem   |  Descricao_do_Produto   |",
        "|  Cod.Prod  | Qtde | Vr.Unit |Tot.Item|",
        "+======================================+",
        "01 PRODUTO 1",
        "TP1            2 X      1,50 =      3,00",
        "02 PRODUTO 2",
        "TP2            2 X      1,50 =      3,00",
        "----------------------------------------",
        "Tot.Prod.:     6,00  Desconto :     1,00",
        "Taxa Entr:     5,00  Acrescim.:     0,00",
        "Total....:    10,00",
        "                     Troco ...:     0,00",
        "DIN      :    10,00  BOLETO   :     0,00",
        "",
        "----------------------------------------",
        "",
        "________________________________________",
        "             JOSE DA SILVA              ",
        "              VOLTE SEMPRE              ",
    };
    EXPECT_EQ(linhas, esperado);
    // The sum of the parts, 6 + 5 - 1, equals the stored net total of 10, so there is nothing to
    // confirm.
    EXPECT_TRUE(c.diferenca.isZero());
    // The text roll places the second column at 22 and feeds the paper before the cut.
    const RelatorioTexto r = Relatorio_Comanda_Texto(c, 3, 1);
    ASSERT_EQ(r.paginas().size(), 1);
    const QMap<int, QString> l = linhasDaPagina(r.paginas().at(0));
    // The same line as in the expected list, but here its second column is a separate piece. Page
    // lines count from 1, so this is element 20 of the list.
    EXPECT_EQ(l.value(21), QStringLiteral("Tot.Prod.:     6,00~Desconto :     1,00"));
    // The ticket has 31 lines, so the blank ones are 32 to 35 and the dot stands on 36. Without a
    // printed character at the end, the last entry would not mark how far the paper is fed.
    EXPECT_EQ(l.lastKey(), esperado.size() + 5); // four blank lines, then the dot
    EXPECT_EQ(l.last(), QStringLiteral("."));
}

TEST_F(ImpressaoPedido, ComandaDetalhes)
{
    // With pizzaria set, 0.5, 0.333 and 0.25 are shown as fractions and 1 stands at the left; 2
    // stands at the right as an ordinary number. Without it, 0.5 is written as a decimal with a
    // comma.
    const struct {
        const char* qtde;
        bool pizzaria;
        const char* texto;
    } quantidades[] = { { "0.5", true, "1/2" }, { "1", true, "1  " }, { "0.333", true, "1/3" }, { "0.25", true, "1/4" },
        { "2", true, "  2" }, { "0.5", false, "0,5" }, { "12", false, " 12" } };
    for (const auto& q : quantidades) {
        PedidoImpressao p;
        ItemPedidoImpressao item;
        item.codigoProduto = QStringLiteral("X");
        item.qtde = Decimal::fromString(QString::fromLatin1(q.qtde));
        p.itens << item;
        DadosComanda d;
        d.pizzaria = q.pizzaria;
        const ConteudoComanda c = Compoe_Comanda(p, d);
        // The item line is found by its code followed by blanks, because the heading above it has
        // a length this test does not depend on.
        const auto it = std::find_if(c.linhas.begin(), c.linhas.end(),
            [](const LinhaComanda& l) { return l.texto.startsWith(QStringLiteral("X  ")); });
        // Must come before the iterator is read, since a missing line would leave it at end().
        ASSERT_NE(it, c.linhas.end());
        // The quantity takes three places from position 13, after 12 columns for the code and one
        // blank.
        EXPECT_EQ(it->texto.mid(13, 3), QString::fromLatin1(q.texto)) << q.qtde;
    }
    // The product code whole: in its 12 columns, or on a line of its own when longer; the branch's name whole
    // when no telephone stands beside it.
    const struct {
        // The first code is exactly 12 characters long and shares the line with the amounts. The
        // second has 15, so it takes a line of its own and the amounts follow with the code column
        // blank.
        const char* codigo;
        QStringList linhas;
    } codigos[] = {
        { "000000002.75", { "000000002.75   1 X      2,50 =      2,50" } },
        { "7891234567895-A", { "7891234567895-A", "               1 X      2,50 =      2,50" } },
    };
    for (const auto& k : codigos) {
        PedidoImpressao p;
        ItemPedidoImpressao item;
        item.codigoProduto = QString::fromLatin1(k.codigo);
        item.nomeProduto = QStringLiteral("CANETA");
        item.qtde = Decimal(1);
        item.valorUnitario = item.valorTotal = Decimal::fromString(u"2.50");
        p.itens << item;
        DadosComanda d;
        d.nomeFilial = QStringLiteral("PELLURIX DEMONSTRAÇÃO LTDA - ASA NORTE");
        QStringList linhas;
        for (const LinhaComanda& l : Compoe_Comanda(p, d).linhas)
            linhas << l.unida();
        // The name has 38 characters, so centring it in 40 leaves one blank at either side.
        EXPECT_EQ(linhas.value(1), QStringLiteral(" PELLURIX DEMONSTRAÇÃO LTDA - ASA NORTE "));
        const qsizetype nome = linhas.indexOf(QStringLiteral("01 CANETA"));
        // indexOf gives -1 when the name is absent, and mid() would then start at the top of the
        // ticket.
        ASSERT_GE(nome, 0) << k.codigo;
        EXPECT_EQ(linhas.mid(nome + 1, k.linhas.size()), k.linhas) << k.codigo;
        for (const QString& l : linhas)
            EXPECT_LE(l.size(), 40) << l.toStdString();
    }
    // A waiter-service product is the service amount, not an item line.
    PedidoImpressao mesa;
    ItemPedidoImpressao servico;
    servico.codigoProduto = QStringLiteral("SERV");
    servico.valorTotal = Decimal::fromString(u"4.50");
    mesa.itens << servico;
    // Set 0.03 above the service amount of 4.50 to create a difference just over what is accepted.
    mesa.totalLiquido = Decimal::fromString(u"4.53");
    DadosComanda d;
    d.produtoServico = QStringLiteral("SERV");
    ConteudoComanda c = Compoe_Comanda(mesa, d);
    // The service item also changes the heading: the ticket becomes the closing of a table.
    EXPECT_EQ(c.linhas.first().texto, QStringLiteral("--FECHAMENTO MESA - SEM  EFEITO FISCAL--"));
    EXPECT_TRUE(std::any_of(c.linhas.begin(), c.linhas.end(),
        [](const LinhaComanda& l) { return l.texto == QStringLiteral("Servi. R$:     4,50"); }));
    // 4.53 stored - 4.50 composed = 0.03.
    EXPECT_EQ(c.diferenca, Decimal::fromString(u"0.03"));
    // 0.03 asks (default Não); 0.02 passes without asking.
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confere_Total_Comanda(c));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Diferença = R$0,03")));
    // The difference is overwritten directly, to try the limit without composing another ticket.
    // No answer is queued for this call.
    c.diferenca = Decimal::fromString(u"0.02");
    EXPECT_TRUE(Confere_Total_Comanda(c));
    // An address of 45 characters without blanks: an empty line, then the whole address.
    PedidoImpressao longo;
    longo.endereco = QString(45, QLatin1Char('A'));
    const ConteudoComanda e = Compoe_Comanda(longo, DadosComanda {});
    // The line is searched for by its length: with no blank to break at, it keeps its 45
    // characters and goes past the usual 40.
    const auto pos
        = std::find_if(e.linhas.begin(), e.linhas.end(), [](const LinhaComanda& l) { return l.texto.size() == 45; });
    ASSERT_NE(pos, e.linhas.end());
    EXPECT_TRUE((pos - 1)->texto.isEmpty());
}

TEST_F(ImpressaoPedido, ComandaMarcaImpressoEGuardaReimpressao)
{
    itens(1);
    // 3 + 5 - 1 = 7, so the ticket adds up and no question about a difference comes between the
    // steps of this test.
    executarSql({ "UPDATE VEN_BASIC SET VR_TOTAL_LIQUIDO = 7 WHERE CHAVE_TABELA = 9301",
        "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)" });
    QList<RelatorioTexto> saidas;
    definirSaidaRelatorioTexto(std::make_unique<SaidaGravada>(saidas));
    impressaoCorrente().sAcaoImpressao = QStringLiteral("VISUALIZAR");
    Imprime_Comanda_ModoTexto(9301, 1); // the principal user: no warning
    ASSERT_EQ(saidas.size(), 1);
    // Reads the database again at each call, so it shows what the print has written and not a
    // value held in memory.
    const auto impresso = [] {
        return Consulta_Valor_SQL(QStringLiteral("SELECT IMPRESSO FROM VEN_BASIC WHERE CHAVE_TABELA = 9301"))
            .toString();
    };
    EXPECT_EQ(impresso(), QStringLiteral("S")); // a preview marks it as well

    // Printed again by a user without PED_RE-IMP: told, asked for an authoriser, refused: nothing printed.
    sessao().iCodigoUsuario = 3;
    impressaoCorrente().sAcaoImpressao = QStringLiteral("IMPRIMIR");
    mensagens().responder(RespOK);
    // Two prompts are answered in turn: OK to the notice that the order was already printed, then
    // a refusal of the password.
    entradas().cancelar();
    Imprime_Comanda_ModoTexto(9301, 1);
    // Still the one preview from before; the refused print reached no output.
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Este pedido já foi impresso")));
    // The ESC/P bytes of the roll carry the ticket's lines.
    EXPECT_TRUE(Gera_EscP(saidas.first()).contains("Total....:     7,00"));
    // The first preview was made by the principal user, who may print from it.
    EXPECT_FALSE(saidas.first().impressaoBloqueada);

    // Looked at by that user: told, and the preview does not print.
    impressaoCorrente().sAcaoImpressao = QStringLiteral("VISUALIZAR");
    mensagens().responder(RespOK);
    Imprime_Comanda_ModoTexto(9301, 1);
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Como você não tem acesso para re-imprimir pedido")));
    // The lock travels with the report itself, so the preview is still shown but carries the ban
    // on printing.
    EXPECT_TRUE(saidas.last().impressaoBloqueada);
    definirSaidaRelatorioTexto(nullptr);
}

// Anyone may look at a quote in text mode; the preview prints it only for a user with its right.
TEST_F(ImpressaoPedido, OrcamentoSemDireitoNaoImprimeDaVisualizacao)
{
    itens(1);
    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'ORC' WHERE CHAVE_TABELA = 9301",
        "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (3, 'BRUNO', 1)" });
    QList<RelatorioTexto> saidas;
    definirSaidaRelatorioTexto(std::make_unique<SaidaGravada>(saidas));
    impressaoCorrente().sAcaoImpressao = QStringLiteral("VISUALIZAR");
    // Run first with the session's initial user, then with user 3, so that the two previews differ
    // in the user alone.
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("ORC"));
    sessao().iCodigoUsuario = 3;
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("ORC"));
    // Removed ahead of the ASSERT, which would otherwise leave the test with an output still
    // referring to its local list.
    definirSaidaRelatorioTexto(nullptr);
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_FALSE(saidas[0].impressaoBloqueada);
    EXPECT_TRUE(saidas[1].impressaoBloqueada);
}

TEST_F(ImpressaoPedido, ImpressaoRemotaGuardaAsPaginas)
{
    itens(1);
    // This action sends the page to a file, which is why the test installs no recording output.
    impressaoCorrente().sAcaoImpressao = QStringLiteral("PRINT_REMOTO");
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("PED"));
    EXPECT_EQ(Arquivo_Impressao_Remota(), sessao().sPastaSistema + QStringLiteral("0_usuario_1_rdp.rdp"));
    // The path is built in the program's own form and has to pass through caminhoLocal before
    // QFile can open it.
    QFile arquivo(plataforma::caminhoLocal(Arquivo_Impressao_Remota()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("PRODUTO 1"));
    // A wrong page kind: the two boxes, nothing printed.
    mensagens().responder({ RespOK, RespOK });
    // The two boxes raised by the wrong page kind use up both queued answers.
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_DUPLA"), QStringLiteral("PED"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deve ser informado \"PAGINA_INTEIRA\" ou \"PAGINA_MEIA\" !")));
}

// The web base of remote printing as a double: what was uploaded, and whether it connects.
class BaseGravada : public BaseImpressaoRemota {
public:
    // The second argument is the number of connection attempts that fail before one succeeds; 0
    // connects at once.
    BaseGravada(QList<ImpressoRemoto>& enviados, int falhasConexao)
        : m_enviados(enviados)
        , m_falhas(falhasConexao)
    {
    }
    bool conectar(QString& erro) override
    {
        // Counted before the outcome is known, so failed attempts are included.
        ++conexoes;
        // The counter goes down at each call and may pass below zero, where connecting keeps
        // succeeding.
        if (m_falhas-- > 0) {
            erro = QStringLiteral("Can't connect to MySQL server");
            return false;
        }
        return true;
    }
    void apagarAntigos(const QString&) override { }
    bool gravar(const ImpressoRemoto& impresso, QString&) override
    {
        m_enviados << impresso;
        return true;
    }
    int conexoes = 0;

private:
    // Held by reference, which lets one list collect uploads from two doubles installed one after
    // the other.
    QList<ImpressoRemoto>& m_enviados;
    int m_falhas;
};

// A remote installation started with QUOPRINT uploads the text page first, then shows it as asked.
TEST_F(ImpressaoPedido, ImpressaoRemotaQuoPrintEnviaAntesDaSaida)
{
    itens(1);
    // Both session values are set here and put back at the end, as they would otherwise turn on
    // uploading for tests that run later.
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    sessao().bImpressaoRemota = true;
    QList<ImpressoRemoto> enviados;
    definirBaseImpressaoRemota(std::make_unique<BaseGravada>(enviados, 0));
    QList<RelatorioTexto> saidas;
    definirSaidaRelatorioTexto(std::make_unique<SaidaGravada>(saidas));
    impressaoCorrente().sAcaoImpressao = QStringLiteral("VISUALIZAR");
    // Answers the box saying the document was sent.
    mensagens().responder(RespOK);
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("PED"));
    ASSERT_EQ(enviados.size(), 1);
    // The upload does not replace the requested action: the page is previewed as well.
    EXPECT_EQ(saidas.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Seu documento acaba de|ser enviado para o QuoPrint")));
    const ImpressoRemoto& e = enviados.first();
    EXPECT_EQ(e.tipoDoc, QStringLiteral("PED"));
    EXPECT_EQ(e.nrDoc, QStringLiteral("PED01-31"));
    EXPECT_EQ(e.cliente, QStringLiteral("JOSE DA SILVA"));
    // One item of 3 + 5 freight - 1 discount.
    EXPECT_EQ(e.valor, QStringLiteral("7,00"));
    // The file name is made from number and client, with the hyphen and the blanks turned into
    // underscores.
    EXPECT_TRUE(e.nomeArquivo.startsWith(QStringLiteral("PED01_31_JOSE_DA_SILVA_"))) << e.nomeArquivo.toStdString();
    EXPECT_TRUE(e.nomeArquivo.endsWith(QStringLiteral("Hs_R$7,00.RDP"))) << e.nomeArquivo.toStdString();
    EXPECT_TRUE(e.arquivo.contains("PRODUTO 1"));
    // Uploaded: the local copy is gone.
    EXPECT_FALSE(
        QFile::exists(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("pdf\\") + e.nomeArquivo)));

    // A coupon copy uploads nothing.
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("ECF"));
    // The document kind passed to the call decides this; the saved order is still of type PED.
    EXPECT_EQ(enviados.size(), 1);
    EXPECT_EQ(saidas.size(), 2);

    // The web base unreachable: asked, "Cancelar" gives up the upload; the page is still shown.
    auto base = std::make_unique<BaseGravada>(enviados, 99);
    // The plain pointer is taken before ownership moves away, and can be used while this double
    // stays installed.
    BaseGravada* falha = base.get();
    definirBaseImpressaoRemota(std::move(base));
    // On this box Sim stands for "Cancelar" and Não for trying again, the reverse of what the
    // question suggests.
    mensagens().responder(RespSim);
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("PED"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja tentar se conectar mais 5 vezes?")));
    // One attempt is made before the question, and giving up adds no other.
    EXPECT_EQ(falha->conexoes, 1);
    EXPECT_EQ(enviados.size(), 1);
    EXPECT_EQ(saidas.size(), 3);
    // "Tentar Novamente": five more attempts, then the question again.
    mensagens().responder({ RespNao, RespSim });
    Imprime_ModoTexto(9301, QStringLiteral("PAGINA_MEIA"), QStringLiteral("PED"));
    // The count runs on from the earlier call: 1 from there, 1 before the question and 5 after it,
    // 7 in all. With 99 failures set, none of them connects.
    EXPECT_EQ(falha->conexoes, 1 + 1 + 5);

    // Destroys the double, so its plain pointer must not be used after this.
    definirBaseImpressaoRemota(nullptr);
    definirSaidaRelatorioTexto(nullptr);
    sessao().sInstalacaoRemota.clear();
    sessao().bImpressaoRemota = false;
}

} // namespace
} // namespace pellurix
