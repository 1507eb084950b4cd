/*
 * Checks the statement built for the product search, both by its text and by the rows it returns.
 * A request holding the option, typed text, filters and order goes into Monta_Consulta_Produtos,
 * which yields SQL with ? marks and the values to bind, or marks the query as empty when nothing
 * should run. The fixture adds five products, T1 to T5, whose names, barcodes and stocks are
 * chosen so that each search rule gives a different set or order of codes. The remaining tests
 * cover index use, the whole-list form of the joins, and the limit above which the list is not
 * loaded on opening.
 */
#include "registry/products/ConsultaProdutosSql.h"

#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"

namespace pellurix {
namespace {

using Opcao = OpcaoConsultaProduto;

class ConsultaProdutosSql : public BancoTeste {
protected:
    // The base SetUp must run first, since the rows below go into the database it prepares.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // One block inserts a numbered product for each name: T1 CERVEJA GELADA 600ML, T2 GELADA
        // CERVEJA, T3 SUCO 100% UVA, T4 SUCO 1000 UVA and T5 COPO D'AGUA. Each gets a 13-digit
        // barcode ending in its number, a maker's code F1 to F5, stock of number minus 1 (T1 holds
        // 0, T5 holds 4), one price in group 1 and a tax row for branch 1. Changing the order of
        // the names changes the codes expected throughout.
        executarSql(
            { "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE n VARCHAR(40); BEGIN "
              "FOR SELECT NOME FROM (SELECT 'CERVEJA GELADA 600ML' NOME FROM RDB$DATABASE UNION ALL "
              "SELECT 'GELADA CERVEJA' FROM RDB$DATABASE UNION ALL SELECT 'SUCO 100% UVA' FROM RDB$DATABASE "
              "UNION ALL SELECT 'SUCO 1000 UVA' FROM RDB$DATABASE UNION ALL SELECT 'COPO D''AGUA' FROM RDB$DATABASE) "
              "INTO :n DO BEGIN i = i + 1; "
              "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO, CODIGO_BARRA, CODIGO_FABRICANTE, "
              "ESTOQUE_ATUAL_FILIAL1) VALUES ('T' || :i, :n, 'N', 1, '789000000000' || :i, 'F' || :i, :i - 1); "
              "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (100 + :i, 'T' || :i, "
              "1, 1); "
              "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('T' || :i, 1); END END" });
    }

    // Runs the request and joins the product codes, the first column, in the order returned.
    // "(vazia)" means that no statement was to be run, which differs from an empty string, where
    // the statement ran and found nothing.
    QString achados(const PedidoConsultaProdutos& pedido)
    {
        const ConsultaSql consulta = Monta_Consulta_Produtos(pedido);
        if (consulta.vazia)
            return QStringLiteral("(vazia)");
        QSqlQuery q = Executa_Select(consulta.sql, consulta.valores);
        QStringList codigos;
        while (q.next())
            codigos << q.value(0).toString();
        return codigos.join(QLatin1Char(' '));
    }
};

TEST_F(ConsultaProdutosSql, CadaOpcaoAchaOQueODigitadoPede)
{
    // Codes follow name order, so T5 (COPO) comes between T1 (CERVEJA) and T2 (GELADA). The near
    // misses carry the proof: GELADA CERVEJA has both words of "CERV GELAD" but in the wrong
    // order, "100%" would also find T4 if % were a wildcard, and "SUCO 10_" would find T3 and T4
    // if the underscore were one.
    const struct {
        Opcao opcao;
        const char* texto;
        bool iniciais;
        bool filtrar;
        const char* esperado; // codes in name order
    } casos[] = {
        { Opcao::Nome, "CERV GELAD", false, false, "T1" }, // words in order
        { Opcao::Nome, "CERV GELAD", true, false, "" }, // no name begins so
        { Opcao::Nome, "CERVEJA GEL", true, false, "T1" }, { Opcao::Nome, "GELADA", false, false, "T1 T2" },
        { Opcao::Nome, "GELADA", true, false, "T2" }, { Opcao::Nome, "100%", false, false, "T3" }, // "%" is literal
        { Opcao::Nome, "SUCO 100%", true, false, "T3" }, { Opcao::Nome, "SUCO 10_", true, false, "" },
        { Opcao::Nome, "D'AGUA", false, false, "T5" }, // an apostrophe is only a character
        { Opcao::Nome, "CE", false, false, "(vazia)" }, // under the least length while typing
        { Opcao::Nome, "CE", false, true, "T1 T2" }, // Filtrar takes any length
        { Opcao::Codigo, "T1", false, false, "T1" }, // the code itself
        { Opcao::Codigo, "T", false, true, "T1 T5 T2 T3 T4" }, // Filtrar: codes containing it
        { Opcao::Fabricante, "F3", false, false, "T3" },
        { Opcao::CodigoBarras, "789000000000", false, false, "(vazia)" }, // 12 digits: too short
        { Opcao::CodigoBarras, "7890000000004", false, false, "T4" },
        { Opcao::Dinamico, "7890000000002", false, false, "T2" }, // exact barcode
        { Opcao::Dinamico, "T5", false, true, "T5" }, // exact code (Filtrar: two characters)
        { Opcao::Dinamico, "SUCO UVA", false, false, "T3 T4" }, // name by words
    };
    for (const auto& caso : casos) {
        // A fresh request for each case keeps the flags of one case from leaking into the next.
        PedidoConsultaProdutos pedido;
        pedido.opcao = caso.opcao;
        pedido.texto = QString::fromUtf8(caso.texto);
        pedido.iniciais = caso.iniciais;
        pedido.qualquerTamanho = caso.filtrar;
        EXPECT_EQ(achados(pedido), QString::fromUtf8(caso.esperado)) << caso.texto;
    }
}

// A search by the initials finds its products through the column's index, whatever the size of the register.
TEST_F(ConsultaProdutosSql, IniciaisAchadasPeloIndiceDaColuna)
{
    // The second case has a space in the text: a search by initials must stay a search on the
    // start of the whole name, as a split into words could not be served by the name index in the
    // same way.
    const struct {
        Opcao opcao;
        const char* texto;
        const char* indice;
    } casos[] = {
        { Opcao::Nome, "CERVEJA", "IX_PRODUTOS_NOME" },
        { Opcao::Nome, "CERVEJA GEL", "IX_PRODUTOS_NOME" },
        { Opcao::Fabricante, "F3", "IX_PRODUTOS_CODIGO_FABRICANTE" },
    };
    for (const auto& caso : casos) {
        PedidoConsultaProdutos pedido;
        pedido.opcao = caso.opcao;
        pedido.texto = QString::fromUtf8(caso.texto);
        pedido.iniciais = true;
        // Only the SQL is passed, with its ? marks unfilled, so the plan cannot depend on the
        // typed text. P is the alias of PRODUTOS in the statement, hence the "P INDEX (" looked
        // for below.
        const QString plano = teste::planoDoComando(Monta_Consulta_Produtos(pedido).sql);
        EXPECT_TRUE(plano.contains(QStringLiteral("P INDEX (") + QLatin1String(caso.indice)))
            << caso.texto << ": " << plano.toStdString();
    }
}

TEST_F(ConsultaProdutosSql, CodigoDigitadoPedeIgualdadeEFiltrarPedeContem)
{
    PedidoConsultaProdutos pedido;
    pedido.opcao = Opcao::Codigo;
    pedido.texto = QStringLiteral("12");
    ConsultaSql consulta = Monta_Consulta_Produtos(pedido);
    EXPECT_TRUE(consulta.sql.contains(QStringLiteral(" and (P.CODIGO = ?) ")));
    // The searched text is the last value bound, after whatever the base statement needs; here it
    // goes in exactly as typed.
    EXPECT_EQ(consulta.valores.last().toString(), QStringLiteral("12"));
    pedido.qualquerTamanho = true;
    consulta = Monta_Consulta_Produtos(pedido);
    EXPECT_TRUE(consulta.sql.contains(QStringLiteral(" and (P.CODIGO like ?) ")));
    // The % signs are put in the bound value, not in the SQL, so the statement text stays the same
    // for any code searched.
    EXPECT_EQ(consulta.valores.last().toString(), QStringLiteral("%12%"));
    // With no order chosen and deactivated products hidden, the statement closes with the active
    // filter and the name order.
    EXPECT_TRUE(consulta.sql.endsWith(QStringLiteral(" and (P.Desativado = 'N')  order by  P.NOME ")));

    // Indexed by the numeric value of the option, so reordering the enum changes which minimum
    // each option is checked against. The barcode needs 13 characters, the others 2 or 3.
    const int minimos[] = { 3, 3, 2, 2, 2, 2, 13 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Tamanho_Minimo_Consulta(static_cast<Opcao>(i)), minimos[i]);
}

// A column title orders the list by its column, then by the companion of the option chosen at the click;
// only the columns of the grid reach the statement, and the typed text stays bound.
TEST_F(ConsultaProdutosSql, TituloDaColunaOrdenaPelaColunaEPelaCompanheira)
{
    // Column names cannot be bound, so the clause takes only names it knows. FILIAL20 is a grid
    // column but FILIAL21 is not; an unknown name drops out whole and leaves just the companion,
    // as does the blank separator column. When column and companion are the same, it is written
    // once.
    const struct {
        const char* campo;
        Opcao opcao;
        const char* clausula;
    } casos[] = {
        { "PRECO_VENDA", Opcao::Nome, " order by PCO.PRECO_VENDA, P.NOME" },
        { "ESTOQUE_ATUAL_FILIAL20", Opcao::Fabricante, " order by P.ESTOQUE_ATUAL_FILIAL20, P.CODIGO_FABRICANTE" },
        { "NOME", Opcao::Dinamico, " order by P.NOME" }, // the column is its own companion
        { "SEPARA_COLUNA_GRID", Opcao::CodigoBarras, " order by P.CODIGO_BARRA" }, // blank for every row
        { "ESTOQUE_ATUAL_FILIAL21", Opcao::Pesquisa1, " order by P.PESQUISA1" },
        { "NOME; DELETE FROM PRODUTOS", Opcao::Codigo, " order by P.CODIGO" },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Clausula_Ordem_Consulta({ QString::fromLatin1(caso.campo), caso.opcao }),
            QString::fromLatin1(caso.clausula))
            << caso.campo;

    PedidoConsultaProdutos pedido;
    pedido.opcao = Opcao::Codigo;
    pedido.texto = QStringLiteral("T");
    pedido.qualquerTamanho = true;
    // Same request without an order, kept for comparing the bound values.
    const ConsultaSql porNome = Monta_Consulta_Produtos(pedido);
    EXPECT_EQ(achados(pedido), QStringLiteral("T1 T5 T2 T3 T4"));
    // The order carries its own option: Nome sets the companion P.NOME although the search itself
    // is by Codigo.
    pedido.ordem = OrdemConsultaProdutos { QStringLiteral("ESTOQUE_ATUAL_FILIAL1"), Opcao::Nome };
    const ConsultaSql porEstoque = Monta_Consulta_Produtos(pedido);
    // Ordering changes only the end of the SQL; it must neither add nor remove a bound value, or
    // the ? marks would no longer match.
    EXPECT_EQ(porEstoque.valores, porNome.valores);
    EXPECT_TRUE(porEstoque.sql.endsWith(QStringLiteral(" order by P.ESTOQUE_ATUAL_FILIAL1, P.NOME")));
    EXPECT_EQ(achados(pedido), QStringLiteral("T1 T2 T3 T4 T5")) << "stock 0 to 4";
}

// The whole list is read in the order of the name's index, with the branch and the size outer joined and
// required by the where clause; it must hold the very rows, in the same order, that the inner joins give:
// a product of a size not registered is out, one without tax data or without any price is in (empty),
// two price rows of group 1 give two rows, a price of another group or of a branch only is out.
TEST_F(ConsultaProdutosSql, ListaInteiraTemAsMesmasLinhasDaJuncaoInterna)
{
    // Each product tests one join: S1 has an unregistered size, S2 no tax row, S3 two general
    // prices in group 1 plus one for branch 1, S4 a price only in group 2, and S5 no price, a tax
    // row only for branch 2 and DESATIVADO 'S'. Branch 2 is registered so that a branch join not
    // held to one branch would show up as extra rows.
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'OUTRA', 'S')",
        "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'G2')",
        "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO, ESTOQUE_ATUAL_FILIAL1) VALUES "
        "('S1', 'SEM TAMANHO', 'N', 999, 1)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO, ESTOQUE_ATUAL_FILIAL1) VALUES "
        "('S2', 'SEM TRIBUTACAO', 'N', 1, 3)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (201, 'S2', 1, 2)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO, ESTOQUE_ATUAL_FILIAL1) VALUES "
        "('S3', 'DOIS PRECOS', 'N', 1, 0)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (202, 'S3', 1, 3)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (203, 'S3', 1, 4)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, FILIAL) VALUES "
        "(204, 'S3', 1, 5, 1)",
        "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('S3', 1)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO) VALUES ('S4', 'SO GRUPO 2', 'N', 1)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (205, 'S4', 2, 6)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO) VALUES ('S5', 'SEM PRECO', 'S', 1)",
        "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('S5', 2)" });
    // The statement with the inner joins, as every other search runs it.
    const auto comJuncaoInterna = [](ConsultaSql c) {
        // replace() leaves the text alone when it finds nothing, so this check makes sure the
        // outer join is really there to be rewritten. The parameter is a copy, so the caller's
        // statement is not changed.
        EXPECT_TRUE(c.sql.contains(QStringLiteral("left join filiais f\r\n   on f.codigo = ?\r\n")));
        c.sql.replace(QStringLiteral("left join filiais f\r\n   on f.codigo = ?\r\n"),
            QStringLiteral("cross join filiais f\r\n"));
        c.sql.replace(QStringLiteral("left join tamanhos t"), QStringLiteral("inner join tamanhos t"));
        c.sql.replace(QStringLiteral(" and t.codigo is not null "), QStringLiteral(" "));
        // Values are bound by position. The ? that stood in the branch join came first and is now
        // gone, so its value must go too, or each later value would land one place off.
        c.valores.removeFirst();
        // Proves that the rewrite gave back the base statement used by the filtered searches, so
        // the comparison is with the real inner joins.
        EXPECT_TRUE(c.sql.startsWith(Sql_Base_Consulta_Produtos())) << c.sql.toStdString();
        return c;
    };
    // Price and branch are kept beside the code so that S3's two rows, at 3 and 4, stay distinct
    // and a wrong price or branch shows up as a difference.
    const auto linhas = [](const ConsultaSql& c) {
        QSqlQuery q = Executa_Select(c.sql, c.valores);
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('/') + q.value(QStringLiteral("PRECO_VENDA")).toString()
                    + QLatin1Char('/') + q.value(QStringLiteral("CODIGO_FILIAL")).toString();
        return r.join(QLatin1Char(' '));
    };
    // Covers 2 x 4 x 4 = 32 requests. The text stays empty and qualquerTamanho is set, which is
    // what asks for the whole list.
    for (const bool desativados : { false, true })
        for (const Opcao opcao : { Opcao::Dinamico, Opcao::Nome, Opcao::Codigo, Opcao::CodigoBarras })
            for (const char* ordem : { "", "PRECO_VENDA", "CODIGO", "ESTOQUE_ATUAL_FILIAL1" }) {
                PedidoConsultaProdutos pedido;
                pedido.opcao = opcao;
                pedido.qualquerTamanho = true;
                pedido.mostrarDesativados = desativados;
                // The empty string stands for no title clicked, so ordem stays unset and the
                // default name order applies.
                if (*ordem)
                    pedido.ordem = OrdemConsultaProdutos { QString::fromLatin1(ordem), opcao };
                const ConsultaSql inteira = Monta_Consulta_Produtos(pedido);
                const QString esperado = linhas(comJuncaoInterna(inteira));
                // Compares one joined string with the other, so a row missing, repeated or out of
                // order fails.
                EXPECT_EQ(linhas(inteira), esperado) << ordem;
                // Checked on the inner-join result; together with the equality above it holds for
                // the outer-join form as well.
                EXPECT_FALSE(esperado.contains(QLatin1String("S1/"))) << esperado.toStdString();
                if (opcao != Opcao::CodigoBarras) { // "like '%%'" leaves out the products with no barcode
                    EXPECT_EQ(esperado.count(QLatin1String("S3/")), 2) << esperado.toStdString();
                }
            }
    // A text that filters keeps the inner joins.
    PedidoConsultaProdutos nome;
    nome.opcao = Opcao::Nome;
    nome.texto = QStringLiteral("SEM");
    EXPECT_TRUE(Monta_Consulta_Produtos(nome).sql.startsWith(Sql_Base_Consulta_Produtos()));
    PedidoConsultaProdutos codigo;
    codigo.opcao = Opcao::Codigo;
    // Blank text without qualquerTamanho is not a request for the whole list, so this one keeps
    // the inner joins too.
    codigo.texto = QStringLiteral("  ");
    EXPECT_TRUE(Monta_Consulta_Produtos(codigo).sql.startsWith(Sql_Base_Consulta_Produtos()));
}

TEST_F(ConsultaProdutosSql, FiltrosDeEstoqueEDesativados)
{
    // Both T1 and T2 contain GELADA; deactivating T2 leaves T1 alone until the flag below is set.
    executarSql({ "UPDATE PRODUTOS SET DESATIVADO = 'S' WHERE CODIGO = 'T2'" });
    PedidoConsultaProdutos pedido;
    pedido.opcao = Opcao::Nome;
    pedido.texto = QStringLiteral("GELADA");
    EXPECT_EQ(achados(pedido), QStringLiteral("T1"));
    pedido.mostrarDesativados = true;
    EXPECT_EQ(achados(pedido), QStringLiteral("T1 T2"));
    // The same request is carried on, with deactivated products still shown. That is why T2, with
    // stock 1, can appear under ComEstoque next.
    pedido.estoque = FiltroEstoque::SemEstoque;
    EXPECT_EQ(achados(pedido), QStringLiteral("T1")) << "T1 holds 0";
    pedido.estoque = FiltroEstoque::ComEstoque;
    EXPECT_EQ(achados(pedido), QStringLiteral("T2"));
}

TEST_F(ConsultaProdutosSql, MaisDe200ProdutosNaoListaAoAbrir)
{
    EXPECT_TRUE(Lista_Produtos_Ao_Abrir());
    // Up to exactly 200 active products (a deactivated one does not count), then one more.
    const int ativos
        = Consulta_Valor_SQL(QStringLiteral("select count(*) from PRODUTOS where DESATIVADO = 'N'")).toInt();
    // Guarantees that at least one product is added below, as the block inserts 200 - ativos rows.
    ASSERT_LT(ativos, 200);
    // Fills the register up to exactly 200 active products: with 7 active, for example, it adds
    // 193. The bytes are held in a named variable because executarSql is given a bare pointer to
    // them.
    const QByteArray ate200 = QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                                             "i = i + 1; INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO) "
                                             "VALUES ('M' || :i, 'MUITOS ' || :i, 'N', 1); END END")
                                  .arg(200 - ativos)
                                  .toUtf8();
    // DESAT makes 201 rows in the register but only 200 active ones, so the list must still load
    // on opening.
    executarSql({ ate200.constData(),
        "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO) VALUES ('DESAT', 'DESATIVADO', 'S', 1)" });
    EXPECT_TRUE(Lista_Produtos_Ao_Abrir());
    // The 201st active product passes the limit: 200 still lists, 201 does not.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO) VALUES ('M201', 'MAIS UM', 'N', 1)" });
    EXPECT_FALSE(Lista_Produtos_Ao_Abrir());
}

} // namespace
} // namespace pellurix
