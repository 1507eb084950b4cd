/*
 * Checks the synthetic management balance from its figures up to its screen. The first tests
 * compute the balance for a period and compare it with amounts worked out by hand and with sums
 * read by separate SQL. The next ones take the same figures into the graphic document and into the
 * text page, where columns and page breaks are compared exactly. The last drives the screen
 * through view, export and text mode, with recorders in place of the viewer, the e-mail screen and
 * the layout chooser. Global replacements made inside a test are taken back before its locals end.
 */
#include "reports/management/BalanceteTexto.h"
#include "reports/management/forms/TF_DI_BalanceteGerencialSintetico.h"
#include "reports/management/forms/tests/ApoioGerenciais.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace pellurix::relatorios::teste {
namespace {

// Both ends count: the sums read apart use "between" with these same two days.
const Periodo kMarcoGerencial { QDate(2026, 3, 1), QDate(2026, 3, 31) };

// Adds nothing to the base; it gives these tests a suite name of their own.
class BalanceteGerencialTest : public BaseGerenciais { };

// Text reports the screen sends out, kept for the test.
class SaidaTextoBalancete : public SaidaRelatorioTexto {
public:
    // Keeps a reference to the caller's list, so the list must outlive the time this output is
    // installed.
    explicit SaidaTextoBalancete(QList<RelatorioTexto>& saidas)
        : m_saidas(saidas)
    {
    }
    bool visualizar(RelatorioTexto& r) override
    {
        // Stores a copy, so the page can be examined after the screen has finished with its own
        // report.
        m_saidas << r;
        // Reports success, so the caller goes on as after a real viewing.
        return true;
    }
    bool imprimir(RelatorioTexto& r) override
    {
        m_saidas << r;
        return true;
    }

private:
    QList<RelatorioTexto>& m_saidas;
};

// Pins the totals to numbers first, then ties them to the printed rows and to the database, so an
// error shared by rows and total still shows.
TEST_F(BalanceteGerencialTest, FigurasDoPeriodoBatemComAsLinhasEComOBanco)
{
    const BalanceteGerencial b = Monta_Balancete_Gerencial({ kMarcoGerencial, FaixaFiliais { 1, 1 } });
    // 25 on the radio and 15 on the other product of order 1001; the 99 of branch 2 and the 7 of
    // February stay out.
    EXPECT_EQ(b.lucroProdutos, d("40"));
    EXPECT_EQ(b.vendasServicos, d("40")); // a sold order's services count whatever its status
    // 60 from account 10 and 40 from account 11, both in the cash book of branch 1.
    EXPECT_EQ(b.totalReceitasCaixa, d("100"));
    EXPECT_EQ(b.totalDespesasCaixa, d("30"));
    EXPECT_EQ(b.totalReceitasBanco, d("50"));
    EXPECT_EQ(b.totalDespesasBanco, d("5")); // the debit paying payable 77 is counted under the payables only
    EXPECT_EQ(b.totalDuplicatasPagas, d("20"));
    // Product profit, not product sales, enters the credit: 40 + 40 of services + 100 in cash + 50
    // at the bank = 230.
    EXPECT_EQ(b.credito(), d("230"));
    // 30 in cash + 5 at the bank + 20 of paid payables; the open payable of 300 due in March is
    // not part of it.
    EXPECT_EQ(b.debito(), d("55"));
    EXPECT_EQ(b.resultado(), d("175"));

    // Every total is the sum of its printed rows and of the rows the database holds, read apart.
    const QVariantList marco { QDate(2026, 3, 1), QDate(2026, 3, 31) };
    // One section of the balance: its rows, the column to add, the total the balance states and
    // the same amount read from the database. The rows are held by reference, so b has to stay
    // alive while the cases are used.
    struct Caso {
        const LinhasRelatorio& linhas;
        const char* coluna;
        Decimal total;
        Decimal banco;
    };
    // The products are checked on LUCRO and the services on VENDAS, as these are the columns that
    // enter the credit. The bank expenses leave document 77 out by hand, since its 20,00 appears
    // in the last case as a paid payable.
    const Caso casos[] = {
        { b.grupoProdutos, "LUCRO", b.lucroProdutos,
            somaApart("select sum(I.LUCRO) from VEN_ITENS I join VEN_BASIC V on V.CHAVE_TABELA = I.CHAVE_TABELA "
                      "where V.VENDA = 'S' and V.TIPO_DOC = 'PED' and V.FILIAL = 1 and V.DATA_EMISSAO between ? and ?",
                marco) },
        { b.grupoServicos, "VENDAS", b.vendasServicos,
            somaApart("select sum(S.QTDE * S.VALOR_UNITARIO) from VEN_SERV S join VEN_BASIC V on V.CHAVE_TABELA = "
                      "S.CHAVE_TABELA where V.VENDA = 'S' and V.FILIAL = 1 and V.DATA_EMISSAO between ? and ?",
                marco) },
        { b.receitasCaixa, "TOTAL", b.totalReceitasCaixa,
            somaApart("select sum(VALOR) from CAIXA where FILIAL = 1 and DATA between ? and ? and NUMERO_CONTA in "
                      "(select CONTA from CONTAS where RECEITA = 'S')",
                marco) },
        { b.despesasCaixa, "TOTAL", b.totalDespesasCaixa,
            somaApart("select sum(VALOR) from CAIXA where FILIAL = 1 and DATA between ? and ? and NUMERO_CONTA in "
                      "(select CONTA from CONTAS where DESPESA = 'S')",
                marco) },
        { b.receitasBanco, "TOTAL", b.totalReceitasBanco,
            somaApart("select sum(VALOR) from MOV_BANC where FILIAL = 1 and DATA_LCTO between ? and ? and "
                      "CONTA_PLANO in (select CONTA from CONTAS where RECEITA = 'S')",
                marco) },
        { b.despesasBanco, "TOTAL", b.totalDespesasBanco,
            somaApart("select sum(VALOR) from MOV_BANC where FILIAL = 1 and DATA_LCTO between ? and ? and "
                      "CONTA_PLANO in (select CONTA from CONTAS where DESPESA = 'S') and NUMERO_DOC <> '77'",
                marco) },
        { b.duplicatasPagas, "TOTAL", b.totalDuplicatasPagas,
            somaApart(
                "select sum(VALOR_PAGO) from DUP_PAG where FILIAL = 1 and DATA_PAGAMENTO between ? and ?", marco) },
    };
    // The column name is added to a failure message; as several cases share TOTAL, the amounts
    // tell which section it was.
    for (const Caso& c : casos) {
        EXPECT_EQ(somaDaColuna(c.linhas, c.coluna), c.total) << c.coluna;
        EXPECT_EQ(c.total, c.banco) << c.coluna;
    }
    // Rows come in order of group name, so DIVERSOS is row 0 and ELETRONICOS, with its 100 of
    // sales, row 1.
    EXPECT_EQ(b.grupoProdutos.texto(0, QStringLiteral("NOME")), QStringLiteral("DIVERSOS"));
    EXPECT_EQ(b.grupoProdutos.decimal(1, QStringLiteral("VENDAS")), d("100"));

    // A blank branch range takes every branch.
    const BalanceteGerencial todas = Monta_Balancete_Gerencial({ kMarcoGerencial, std::nullopt });
    // Branch 2 adds its 99 of profit to the 40, and its entry of 1000 to the 100 in cash.
    EXPECT_EQ(todas.lucroProdutos, d("139"));
    EXPECT_EQ(todas.totalReceitasCaixa, d("1100"));
}

// The workshop's month beside the shop's: each sale once, of every kind, whatever its status; a note or an NFS-e
// made from an order or a service order is that document's, and a cancelled note or an open order no sale.
TEST_F(BalanceteGerencialTest, CadaVendaUmaVezComAOficina)
{
    // Only two of these documents add to the month: 3001 with 150 of services, and 3003 with 2 x
    // 20 = 40 of services and a product of 60 bringing 12 of profit. The others each fail for one
    // reason: 3002 and 3006 come from another document, 3004 was not sold, 3005 is cancelled, 3007
    // has no status yet, and 3008 has the status 110.
    executarSql({
        // A service order of 150,00 (services only), settled, billed by its NFS-e.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3001, 'OS', 'OS01-1', 1, '2026-03-09', 'Q', 'S', 150.00)",
        "insert into VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) values (3001, 1, 1, 1, "
        "150.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO, ORIGEM_DOC, ORIGEM_TIPO_DOC) values (3002, 'NFS', 'NFS01-1', 1, '2026-03-09', 'A', 'S', "
        "150.00, 'OS01-1', 'OS')",
        "insert into VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) values (3002, 1, 1, 1, "
        "150.00)",
        // A closed service order with a product line.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3003, 'OS', 'OS01-2', 1, '2026-03-10', 'F', 'S', 100.00)",
        "insert into VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) values (3003, 1, 1, 2, "
        "20.00)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
        "values (3003, 1, 'P-ELETRO', 1, 60.00, 12.00)",
        // A restaurant table still open, an NF-e the authority denied.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, MESA, VENDA, CANCELADO, "
        "VR_TOTAL_LIQUIDO) values (3007, 'PED', 'PED01-3007', 1, '2026-03-12', '09', 'S', 'N', 200.00)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
        "values (3007, 1, 'P-ELETRO', 2, 200.00, 40.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "CANCELADO, VR_TOTAL_LIQUIDO) values (3008, 'NF', 'NF01-8', 1, '2026-03-12', 'Q', 'N', 'N', 88.64)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) values (3008, '110', 'S')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
        "values (3008, 1, 'P-ELETRO', 1, 88.64, 8.00)",
        // An open service order, a cancelled NFC-e, and the NFC-e of order 1001.
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, STATUS, VENDA, "
        "VR_TOTAL_LIQUIDO) values (3004, 'OS', 'OS01-3', 1, '2026-03-11', 'A', 'N', 70.00)",
        "insert into VEN_SERV (CHAVE_TABELA, ORDEM, CODIGO_SERVICO, QTDE, VALOR_UNITARIO) values (3004, 1, 1, 1, "
        "70.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, VENDA, CANCELADO, "
        "VR_TOTAL_LIQUIDO) values (3005, 'NFC', 'NFC01-1', 1, '2026-03-12', 'S', 'S', 500.00)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
        "values (3005, 1, 'P-ELETRO', 1, 500.00, 50.00)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, VENDA, VR_TOTAL_LIQUIDO, "
        "ORIGEM_DOC, ORIGEM_TIPO_DOC) values (3006, 'NFC', 'NFC01-2', 1, '2026-03-05', 'S', 160.00, 'PD01-1', 'PED')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO, LUCRO) "
        "values (3006, 1, 'P-ELETRO', 1, 100.00, 25.00)",
    });
    const BalanceteGerencial b = Monta_Balancete_Gerencial({ kMarcoGerencial, FaixaFiliais { 1, 1 } });
    // The sales of the month, told apart from the program's definition: orders and service orders sold (a table
    // once closed), NFS-e and notes of their own, none cancelled nor denied.
    const char* vendas = "V.FILIAL = 1 and V.DATA_EMISSAO between '2026-03-01' and '2026-03-31' and "
                         "coalesce(V.CANCELADO, 'N') <> 'S' and ((V.TIPO_DOC in ('PED', 'OS') and V.VENDA = 'S' and "
                         "V.STATUS is not null) or (V.TIPO_DOC in ('NF', 'NFC', 'NFS') and V.ORIGEM_DOC is null and "
                         "not exists (select 1 from VEN_NF N where N.CHAVE_TABELA = V.CHAVE_TABELA and N.STATUS_NF = "
                         "'110')))";
    // The condition is shared by the three sums, so they speak of the same set of sales. Its
    // coalesce matters: comparing a null CANCELADO with 'S' gives unknown, which would drop the
    // sale instead of keeping it. The bytes behind constData() live until the end of the whole
    // statement, long enough for the call.
    const Decimal servicos = somaApart(QStringLiteral("select sum(S.QTDE * S.VALOR_UNITARIO) from VEN_SERV S join "
                                                      "VEN_BASIC V on V.CHAVE_TABELA = S.CHAVE_TABELA where %1")
                                           .arg(QLatin1String(vendas))
                                           .toUtf8()
                                           .constData());
    // The earlier 40 plus the 12 of service order 3003 gives 52.
    const Decimal lucro = somaApart(QStringLiteral("select sum(I.LUCRO) from VEN_ITENS I join VEN_BASIC V on "
                                                   "V.CHAVE_TABELA = I.CHAVE_TABELA where %1")
                                        .arg(QLatin1String(vendas))
                                        .toUtf8()
                                        .constData());
    // The separate query is itself held to a number worked out by hand before it serves as the
    // measure for the balance.
    EXPECT_EQ(servicos, d("230")); // 10 + 30 of the shop's orders, 150 and 40 of the workshop's
    EXPECT_EQ(b.vendasServicos, servicos);
    EXPECT_EQ(somaDaColuna(b.grupoServicos, "VENDAS"), servicos);
    // Sales rather than profit: 100 + 60 of order 1001 and 60 of service order 3003 make 220.
    const Decimal produtos = somaApart(QStringLiteral("select sum(I.VALOR_TOTAL_COM_DESCONTO) from VEN_ITENS I join "
                                                      "VEN_BASIC V on V.CHAVE_TABELA = I.CHAVE_TABELA where %1")
                                           .arg(QLatin1String(vendas))
                                           .toUtf8()
                                           .constData());
    EXPECT_EQ(b.lucroProdutos, lucro);
    EXPECT_EQ(somaDaColuna(b.grupoProdutos, "VENDAS"), produtos);
    // With the cash and bank receipts unchanged, this comes to 100 + 50 + 52 + 230 = 432.
    EXPECT_EQ(b.credito(), d("100") + d("50") + lucro + servicos);
}

// January 2020 has no movement in any of the seven sections, even with the branches left open. A
// section then keeps a single row with a blank name, and the outputs must print it as zeros
// without inventing an account.
TEST_F(BalanceteGerencialTest, PeriodoVazioImprimeUmaLinhaZeradaPorSecaoSemConta)
{
    const BalanceteGerencial b = Monta_Balancete_Gerencial({ { QDate(2020, 1, 1), QDate(2020, 1, 31) }, std::nullopt });
    for (const LinhasRelatorio* l : { &b.grupoProdutos, &b.grupoServicos, &b.receitasCaixa, &b.despesasCaixa,
             &b.receitasBanco, &b.despesasBanco, &b.duplicatasPagas }) {
        // Fatal, because row 0 is read right after it.
        ASSERT_EQ(l->quantidade(), 1);
        EXPECT_EQ(l->texto(0, QStringLiteral("NOME")), QString());
    }
    // The helper itself turns a missing account into "000"; the checks on the document below make
    // sure that this text does not reach the page.
    EXPECT_EQ(Texto_Conta_Balancete(b.receitasCaixa, 0), QStringLiteral("000"));
    EXPECT_TRUE(b.resultado().isZero());

    DadosLayout dados;
    // The document points at b, which therefore has to live until the layout has been drawn.
    dados.documento = DocumentoBalancete(&b);
    // The layout is looked up by name and used at once, which relies on the registration done in
    // SetUp.
    const QString texto = ::pellurix::teste::SaidaRelatorioGravada::textos(
        (*Layout_Registrado(QStringLiteral("Balancete_Gerencial_Sintetico")))(dados));
    // With nothing to show, the heading of the account column is left out along with its value.
    EXPECT_FALSE(texto.contains(QStringLiteral("Conta"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("000"))) << texto.toStdString();
    // The blank name leaves no cell of its own: the two zeros follow the column headings directly.
    EXPECT_TRUE(texto.contains(QStringLiteral("Outras Receitas|Descrição|Crédito|Débito|0,00|0,00")))
        << texto.toStdString();

    const RelatorioTexto r = Compoe_Balancete_Texto(b);
    // Index 3 is the fourth line, the first one after the three lines of the header. With no name,
    // the dots start right after the label and the value keeps its place at the right.
    EXPECT_EQ(linhasDaPaginaGerencial(r, 1).at(3),
        QStringLiteral("Receita Venda   : ...................................................      0,00"));
}

// Compares a whole page character by character, then forces a second page with more groups than
// one page holds.
TEST_F(BalanceteGerencialTest, ModoTextoPaginaExataEQuebraNaLinha66)
{
    const RelatorioTexto r
        = Compoe_Balancete_Texto(Monta_Balancete_Gerencial({ kMarcoGerencial, FaixaFiliais { 1, 1 } }));
    ASSERT_EQ(r.paginas().size(), 1);
    EXPECT_EQ(r.configuracao().colunas, 80);
    EXPECT_EQ(r.configuracao().linhasPorPagina, 66);
    // A name is filled with dots up to column 69 and the value stands right-aligned in the ten
    // columns after it. Total Vendas is the sales of both groups, 60 + 100 = 160, while the next
    // line is their profit, 15 + 25 = 40. The general result follows from the two lines above the
    // rule: 190 - 55 = 135. Headings such as "Outras Receitas" are padded to one width, so a
    // changed label moves the colon.
    const QStringList esperadas {
        "                       *** Balancete Gerencial Sintetico ***",
        "",
        "",
        "Receita Venda   : DIVERSOS...........................................     15,00",
        "Receita Venda   : ELETRONICOS........................................     25,00",
        "Outras Receitas : ALUGUEL RECEBIDO (11)..............................     40,00",
        "Outras Receitas : VENDAS BALCAO EXTRA (10)...........................     60,00",
        "Receita via Banc: ALUGUEL RECEBIDO (11)..............................     50,00",
        "",
        "Despesa Caixa   : ENERGIA (20).......................................     30,00",
        "Despesa via Ban : ENERGIA (20).......................................      5,00",
        "Despesa via Dupl: FORNECEDORES (21)..................................     20,00",
        "",
        "*** Total Vendas...              160,00",
        "*** Total Receita vendas ...      40,00",
        "*** Total Geral Receitas ...     190,00",
        "*** Total Geral Despesas...       55,00",
        "---------------------------------------",
        "Resultado (Receitas-Despesas)    135,00",
    };
    EXPECT_EQ(linhasDaPaginaGerencial(r, 1), esperadas);

    // 70 product groups: page 1 fills to line 66, page 2 repeats the header and goes on at line 5. A name too
    // long for the label is cut so that the value keeps its column.
    BalanceteGerencial longo = Monta_Balancete_Gerencial({ kMarcoGerencial, FaixaFiliais { 1, 1 } });
    // Emptied and given its own columns, so the real groups do not mix with the 70 made up here;
    // the other sections keep their March rows and follow after them.
    longo.grupoProdutos = {};
    longo.grupoProdutos.colunas = { QStringLiteral("NOME"), QStringLiteral("VENDAS"), QStringLiteral("LUCRO") };
    // The number has two digits and the name is padded with X to 60 characters. After a label of
    // 18 that would reach column 78, so it has to be cut at 69.
    for (int i = 1; i <= 70; ++i)
        longo.grupoProdutos.adiciona(
            { QStringLiteral("GRUPO %1 ").arg(i, 2, 10, QLatin1Char('0')).leftJustified(60, QLatin1Char('X')),
                QVariant::fromValue(Decimal(i)), QVariant::fromValue(Decimal(i)) });
    const RelatorioTexto duas = Compoe_Balancete_Texto(longo);
    // Fatal, since both pages are read below.
    ASSERT_EQ(duas.paginas().size(), 2);
    const QStringList pagina1 = linhasDaPaginaGerencial(duas, 1);
    // A full page has no empty lines at its end to be trimmed, so its length is exactly the 66
    // lines.
    ASSERT_EQ(pagina1.size(), 66);
    EXPECT_EQ(pagina1.at(65),
        QStringLiteral("Receita Venda   : GRUPO 63 ").leftJustified(69, QLatin1Char('X'))
            + QStringLiteral("     63,00"));
    const QStringList pagina2 = linhasDaPaginaGerencial(duas, 2);
    EXPECT_EQ(pagina2.at(0), esperadas.at(0));
    EXPECT_TRUE(pagina2.at(3).isEmpty());
    EXPECT_TRUE(pagina2.at(4).startsWith(QStringLiteral("Receita Venda   : GRUPO 64 "))) << pagina2.at(4).toStdString();
    // Looks at the raw pieces as well, so the limit is checked on the line numbers the report
    // itself recorded.
    for (const PecaTexto& p : duas.paginas().at(0))
        EXPECT_LE(p.linha, 66);
}

// Follows one screen through its outputs in turn. The steps share the dates set at the start and
// the recorded outputs, so their order matters.
TEST_F(BalanceteGerencialTest, TelaMostraImprimeExportaEModoTextoComOsMesmosTotais)
{
    TF_DI_BalanceteGerencialSintetico tela;
    EXPECT_EQ(tela.C_FilialIni->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_NomeFilialIni->text(), t("PELLURIX DEMONSTRAÇÃO LTDA"));
    // Thirty days before the fixed 20/04/2026; March is then typed over it to reach the known
    // figures.
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("21/03/2026"));
    tela.C_DataIni->setText(QStringLiteral("01/03/2026"));
    tela.C_DataFim->setText(QStringLiteral("31/03/2026"));

    // The view goes to the recorder and adds one text to saidas.
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 1);
    // Each piece spans several cells joined by '|', so it checks their order and neighbours as
    // well as the words. The account is printed with three digits, 20 and 21 as 020 and 021.
    for (const char* trecho :
        { "BALANCETE GERENCIAL SINTÉTICO|", "(Período : 01/03/2026 a 31/03/2026).|Lucro por Grupo de Produtos",
            // The credit column prints what its total adds: each group's profit (15 + 25 of the 230).
            "Lucro por Grupo de Produtos|Descrição|Crédito|Débito|DIVERSOS|15,00|0,00|ELETRONICOS|25,00|0,00",
            "Outras despesas via duplicata|Descrição|Conta|Crédito|Débito|FORNECEDORES|021|0,00|20,00",
            "Total Despesas.|30,00|Total Crédito = |230,00|Total Débito  =|55,00|Resultado     =|175,00" })
        EXPECT_TRUE(saidas[0].contains(t(trecho))) << trecho << "\n" << saidas[0].toStdString();
    EXPECT_EQ(auditoriasGerenciais("EMITIU"), 0); // this report writes no audit line

    // Export: the spreadsheet by F6 and the PDF, each handed to the e-mail screen with the period.
    QList<email::PedidoEmailRelatorio> pedidos;
    // Takes the place of the e-mail screen and keeps each request, so the exported file and its
    // description can be examined.
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { pedidos << p; };
    // Two answers are queued beforehand for the two exports that follow, so no message box waits
    // for a user.
    mensagens().responder({ RespNao, RespNao });
    // Sent as a key press to the window, which also checks that F6 is tied to the spreadsheet
    // export; the PDF is asked for by a direct call.
    QTest::keyClick(&tela, Qt::Key_F6);
    tela.Exportar(FormatoExportacao::PDF);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].arquivo, arquivoMatriz(QStringLiteral("RelBalGerSintetico.xls")));
    // The request alone would only prove a name; this proves that the file was written.
    EXPECT_TRUE(QFileInfo::exists(pedidos[0].arquivo));
    EXPECT_EQ(pedidos[1].descricao, t("(Período : 01/03/2026 a 31/03/2026)."));
    // Read back from the finished file, so the figures are those a reader of the PDF would see.
    const QString pdf = textoDoPdf(pedidos[1].arquivo);
    for (const char* trecho : { "ELETRONICOS", "VENDAS BALCAO EXTRA", "230,00", "55,00", "175,00" })
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(trecho))) << trecho << "\n" << pdf.toStdString();

    // F7: the chooser, then the text page; "CANCELAR" sends nothing.
    QList<RelatorioTexto> textos;
    definirSaidaRelatorioTexto(std::make_unique<SaidaTextoBalancete>(textos));
    QString acao = QStringLiteral("VISUALIZAR");
    definirDialogoEscolhaLayout([&acao](const PedidoEscolhaLayout&) { impressaoCorrente().sAcaoImpressao = acao; });
    QTest::keyClick(&tela, Qt::Key_F7);
    acao = QStringLiteral("CANCELAR");
    QTest::keyClick(&tela, Qt::Key_F7);
    // Both replacements refer to locals of this test, so they are removed here, before the fatal
    // check below could leave the function and have them outlive those locals.
    definirDialogoEscolhaLayout({});
    definirSaidaRelatorioTexto(nullptr);
    // Two presses of F7 but one report: the second was cancelled and added nothing.
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(linhasDaPaginaGerencial(textos[0], 1).last(), QStringLiteral("Resultado (Receitas-Despesas)    135,00"));

    // A branch that is no number stops before any statement.
    tela.C_FilialIni->setText(QStringLiteral("1 OR 1=1"));
    // The answer to the error box has to be queued before the call that shows it.
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("deve ser um código numérico inteiro")));
    // Still the single text of the first view: neither the exports nor the refused branch reached
    // the graphic recorder.
    EXPECT_EQ(saidas.size(), 1);
}

} // namespace
} // namespace pellurix::relatorios::teste
