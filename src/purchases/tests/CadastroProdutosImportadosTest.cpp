/*
 * Exercises, against a seeded database, how invoice items without a product become registration
 * rows, how those rows are checked, and how they are written as products with their tax and price
 * rows. The steps covered are Monta_Linhas_Cadastro, then Valida_Itens, then Cadastra_Todos, which
 * hands its matches back through the ItensNFeImportada interface. Dialogs are played by queued
 * answers, so the queue has to be filled before the call that asks, in the order the questions
 * come. Cadastra_Todos writes codes and state into the rows it is given, which a later run relies
 * on. The last test covers the comma-decimal text arithmetic of an edited item.
 */
#include "purchases/CadastroProdutosImportados.h"

#include "purchases/EdicaoItemImportado.h"
#include "purchases/ProdutosCompra.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

// The unmatched items of an imported NF-e as rows, their validation and their registration as products, and the
// amounts of one imported item being edited.
namespace pellurix::compras {
namespace {

// The import screen's side: the invoice's items, and what it was handed back.
class cadImportacaoFixture : public ItensNFeImportada {
public:
    QList<ItemNFeImportada> itens;
    // Replaced, not appended to, by conciliaItensCadastrados, so after a second run it holds that
    // run's matches alone.
    QList<ProdutoCadastradoNFe> conciliados;
    QList<ItemNFeImportada> itensNFe() const override { return itens; }
    void conciliaItensCadastrados(const QList<ProdutoCadastradoNFe>& c) override { conciliados = c; }
};

// The texts are decoded as UTF-8 and the unit price is fixed at 10,00, which the cost expected in
// the rows depends on. Passing interno marks the item as already matched to a product; note that
// cfop comes before ncm in the argument order.
ItemNFeImportada cadItem(int item, const char* codigo, const char* nome, const char* unidade, const char* cfop,
    const char* ncm = "09012100", const char* interno = "")
{
    ItemNFeImportada i;
    i.item = item;
    i.codigoInterno = QString::fromUtf8(interno);
    i.codigoFornecedor = QString::fromUtf8(codigo);
    i.nomeProduto = QString::fromUtf8(nome);
    i.unidade = QString::fromUtf8(unidade);
    i.cfop = QString::fromUtf8(cfop);
    i.ncm = QString::fromUtf8(ncm);
    i.valorUnitario = QStringLiteral("10,00");
    return i;
}

class CadastroImportados : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the inserts below need the database it prepares.
        BancoTeste::SetUp();
        // BASE gets deliberately different taxes in the two branches (F at 18 in branch 1, 01 at 7
        // in branch 2), so a copy from the wrong branch shows. Branch 2 is why a new product is
        // expected to have two tax rows, and price key 5000 is the mark that newly drawn keys must
        // pass.
        executarSql({
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, CFOP_RELACIONADO_DENTRO, CFOP_RELACIONADO_FORA) VALUES "
            "(5.405, "
            "'VENDA ST', 5.405, 6.404)",
            "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME) VALUES (6.404, 'VENDA ST FORA')",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('09012100', 1, 'CAFE TORRADO')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_BARRA, CST_PARA_DENTRO, CST_PARA_FORA) "
            "VALUES ('BASE', 'BASE', 'PRODUTO BASE', 'UN', '7891000100103', '060', '060')",
            "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL CENTRO', 'CENTRO', 'S')",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, CODIGO_TRIBUTO_CONTRIBUINT, "
            "ALIQ_ICMS_INTERNA, ALIQ_IPI_INTERNA, PERCENT_REDUC_BC_ICMS, ALIQUOTA_FCP, INCIDE_FCP) VALUES ('BASE', 1, "
            "'F', 'F', 18, 5, 10, 2, 0)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, CODIGO_TRIBUTO_CONTRIBUINT, "
            "ALIQ_ICMS_INTERNA, ALIQ_IPI_INTERNA, PERCENT_REDUC_BC_ICMS, ALIQUOTA_FCP, INCIDE_FCP) VALUES ('BASE', 2, "
            "'01', '01', 7, 0, 0, 0, 1)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (5000, 'BASE', 1, 9)",
        });
    }
    static QString valor(const QString& sql, const QVariantList& valores = {})
    {
        // Results are compared as text, so counts are expected as "1" or "2", not as numbers.
        return Consulta_Valor_SQL(sql, valores).toString();
    }
    // A row that passes every check.
    static LinhaCadastroProduto linhaValida(const char* seq, const char* codigo)
    {
        LinhaCadastroProduto l;
        l.seq = QString::fromLatin1(seq);
        l.codigo = QString::fromLatin1(codigo);
        // Built from seq, so row 4 is named PRODUTO 4; the log and message texts expected below
        // depend on this.
        l.nome = QStringLiteral("PRODUTO ") + l.seq;
        // The list's second entry, whose code is 010 in what P1 is expected to store. QList::value
        // gives an empty string instead of failing if the list is shorter.
        l.cst = Lista_CST_CSOSN(false).value(1);
        l.unidade = QStringLiteral("UN");
        // This NCM is seeded by SetUp, so a valid row raises no question about registering it.
        l.ncm = QStringLiteral("09012100");
        l.precoCusto = QStringLiteral("10,00");
        l.precoVenda = QStringLiteral("13,00");
        l.cfopInterno = QStringLiteral("5,102");
        l.cfopExterno = QStringLiteral("6,102");
        return l;
    }
};

// An NCM another workstation registered after the check that found it missing (its row there when the insert runs):
// the import's and the purchase's registrations go on with it, keep that workstation's description and show the user
// no database text.
TEST_F(CadastroImportados, NcmRegistradoPorOutraEstacaoDepoisDaChecagem)
{
    executarSql({ "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('96082000', 2, 'MARCADORES')" });
    // The description passed here differs from the stored MARCADORES, so the query below can tell
    // whether the existing row was overwritten.
    EXPECT_TRUE(Cadastra_NCM_Importacao(QStringLiteral("96082000"), QStringLiteral("marca texto")));
    EXPECT_TRUE(Cadastra_NCM(QStringLiteral("96082000")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM NCM WHERE COD_NCM = '96082000'")), QStringLiteral("1"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT DESCRICAO FROM NCM WHERE COD_NCM = '96082000'")), QStringLiteral("MARCADORES"));
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(CadastroImportados, LinhasDosItensSemProduto)
{
    // The third item carries the internal code BASE and so must yield no row: three items, two
    // rows.
    const QList<ItemNFeImportada> itens { cadItem(1, "F-1", "CAFE", "UN", "5405"),
        cadItem(2, "F-2", "ACUCAR", "Un", "5102"),
        cadItem(3, "F-3", "JA CADASTRADO", "UN", "5102", "09012100", "BASE") };
    const QList<LinhaCadastroProduto> linhas = Monta_Linhas_Cadastro(itens, false);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].seq, QStringLiteral("1"));
    EXPECT_EQ(linhas[0].codigo, QStringLiteral("F-1"));
    // The invoice's 5405 gains its comma, and the outside-state code 6,404 comes from
    // CFOP_RELACIONADO_FORA of the seeded 5.405 operation, not from the invoice.
    EXPECT_EQ(linhas[0].cfopInterno, QStringLiteral("5,405"));
    EXPECT_EQ(linhas[0].cfopExterno, QStringLiteral("6,404"));
    EXPECT_EQ(linhas[0].cst, QStringLiteral("010 - Tributada e com cobrança do ICMS por subst. tributária"));
    EXPECT_EQ(linhas[0].unidade, QStringLiteral("UN"));
    EXPECT_EQ(linhas[0].precoCusto, QStringLiteral("10,00"));
    EXPECT_EQ(linhas[1].cfopInterno, QStringLiteral("5,102"));
    EXPECT_EQ(linhas[1].cst, QString()); // rows after the first start without a choice
    EXPECT_EQ(linhas[1].unidade, QString()); // "Un" is not the unit "UN"
    // In the Simples the first row keeps the list's second entry.
    EXPECT_EQ(Monta_Linhas_Cadastro(itens, true).first().cst.left(3), QStringLiteral("102"));
    // The unit is padded to six characters before the dash, so code that takes the unit back out
    // of an entry has to trim it.
    EXPECT_TRUE(Carrega_Unidades().contains(QStringLiteral("UN    - UNIDADE")));
    EXPECT_TRUE(Monta_Linhas_Cadastro({ itens[2] }, false).isEmpty());

    struct Lucro {
        const char* custo;
        const char* percentual;
        const char* venda;
    };
    // 1.234,56 plus 10 % is 1.358,016, which rounds up to 1.358,02; thousands points are accepted
    // in the cost and written in the result. A zero cost stays zero whatever the percentage.
    for (const Lucro& c :
        { Lucro { "10,00", "30", "13,00" }, Lucro { "0,00", "30", "0,00" }, Lucro { "1.234,56", "10", "1.358,02" } })
        EXPECT_EQ(Preco_Com_Lucro(QString::fromLatin1(c.custo), QString::fromLatin1(c.percentual)),
            QString::fromLatin1(c.venda));
    // Returns the offending character itself, here the blank between AB and 12.
    EXPECT_EQ(Caractere_Invalido_Codigo(QStringLiteral("AB 12")), QLatin1Char(' '));
    EXPECT_TRUE(Codigo_Produto_Valido(QStringLiteral("ab-12/3.4")));
}

TEST_F(CadastroImportados, ValidacaoResumeOsGrupos)
{
    LinhaCadastroProduto semUnidade1 = linhaValida("1", "");
    semUnidade1.unidade.clear();
    LinhaCadastroProduto semUnidade2 = linhaValida("2", "");
    semUnidade2.unidade.clear();
    LinhaCadastroProduto semNcm = linhaValida("3", "");
    semNcm.ncm.clear();
    LinhaCadastroProduto codigoRuim = linhaValida("4", "AB 12");
    // One row with two faults, a code and a barcode that BASE already has, so item 5 must appear
    // in two groups of the summary.
    LinhaCadastroProduto repetidos = linhaValida("5", "BASE");
    repetidos.codigoBarras = QStringLiteral("7891000100103");
    // As a LIKE pattern, 78910001001% would match BASE's barcode 7891000100103. Item 6 must stay
    // out of the summary, which proves the barcode is compared literally.
    LinhaCadastroProduto barraParecida = linhaValida("6", "");
    barraParecida.codigoBarras = QStringLiteral("78910001001%");
    const ValidacaoCadastro v
        = Valida_Itens({ semUnidade1, semUnidade2, semNcm, codigoRuim, repetidos, barraParecida }, false);
    // Groups end in a bar and list their items in row order. Item 4 (invalid characters) and item
    // 5 (code in use) share the product code group though their causes differ.
    EXPECT_EQ(v.resumo,
        QStringLiteral("- Unidades de Medida, Itens: 1, 2|- NCM, Itens: 3|- Código do Produto, Itens: 4, 5|"
                       "- Código do Barras, Itens: 5|"));
    // A zero-based index, unlike the item numbers in the texts: 0 is item 1, the first row that
    // fails, and campoFalha names its failing field.
    EXPECT_EQ(v.linhaFalha, 0);
    EXPECT_EQ(v.campoFalha, QStringLiteral("unidade"));
    EXPECT_TRUE(
        v.log.contains(QStringLiteral("[ERRO] - Item 4 - PRODUTO 4: O Código do Produto informado não é válido. "
                                      "Remova caracteres especiais e prossiga no cadastro.")));
    // The log is joined first because QStringList::contains compares whole entries, while here
    // only part of a line is known.
    EXPECT_TRUE(v.log.join(QLatin1Char('\n')).contains(QStringLiteral("CÓDIGO BARRAS REPETIDO: BASE - PRODUTO BASE")));
    // A missing base product is a warning: it goes to the log but adds no group to the summary.
    EXPECT_TRUE(v.log.contains(QStringLiteral("[AVISO] - Item 1 - PRODUTO 1: Produto base não foi selecionado")));

    // An NCM missing from the register: registered on the spot when the user says so, else the row fails.
    LinhaCadastroProduto ncmNovo = linhaValida("7", "");
    ncmNovo.ncm = QStringLiteral("17019900");
    // The refusal must leave the NCM unregistered, otherwise the second validation would not ask
    // again and the answer queued for it would go unused.
    mensagens().responder(RespNao);
    EXPECT_EQ(Valida_Itens({ ncmNovo }, false).resumo, QStringLiteral("- NCM, Itens: 7|"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Itens({ ncmNovo }, false).aprovada());
    // The new NCM takes the product's name as its description.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT DESCRICAO FROM NCM WHERE COD_NCM = '17019900'")), QStringLiteral("PRODUTO 7"));
    // A count of 1 after a refusal and a consent shows that only the consent was audited.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH 'INCLUIU NCM NR 17019900'")),
        QStringLiteral("1"));
}

TEST_F(CadastroImportados, CadaProdutoInteiroOuNenhum)
{
    // The second row's tax row for branch 1 is already there: its insert fails, and the product with it.
    executarSql({ "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('P2', 1)" });
    QList<LinhaCadastroProduto> linhas { linhaValida("1", "P1"), linhaValida("2", "P2"), linhaValida("3", "") };
    // Only the third row has a base product, so it alone copies BASE's taxes and raises no
    // question about a missing one.
    linhas[2].referencia = QStringLiteral("BASE");
    cadImportacaoFixture importacao;
    // The first answer settles the missing base product for rows 1 and 2 together; the second
    // closes the error box of row 2.
    mensagens().responder({ RespSimTodos, RespOK });
    const ResultadoCadastro r = Cadastra_Todos(linhas, false, &importacao);

    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: 1 - PRODUTO 2")));
    EXPECT_EQ(r.cadastrados, 2);
    EXPECT_FALSE(r.todos);
    // The generated code is written back into the caller's row, which is how the test learns it.
    const QString gerado = linhas[2].codigo;
    EXPECT_EQ(gerado.size(), 12);
    // One entry per row in row order: the failed row keeps an empty place, so positions still
    // match the rows.
    EXPECT_EQ(r.codigos, (QStringList { QStringLiteral("P1"), QString(), gerado }));
    ASSERT_EQ(importacao.conciliados.size(), 2);
    // Unlike codigos, the matches skip the failed row, so index 1 is item 3.
    EXPECT_EQ(importacao.conciliados[1].item, 3);
    EXPECT_EQ(importacao.conciliados[1].codigo, gerado);
    // This flag stays false after a failure, and the second run below relies on it to pick the row
    // up again.
    EXPECT_FALSE(linhas[1].cadastrada);

    // The tax insert failed, yet neither the product nor its price remains: the three writes stand
    // or fall together. The tax row put there by the test is not part of that and has to be
    // deleted before the retry.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'P2'")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PCO_PROD WHERE CODIGO_PRODUTO = 'P2'")), QStringLiteral("0"));
    for (const QString& codigo : { QStringLiteral("P1"), gerado }) {
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ?"), { codigo }),
            QStringLiteral("2"));
        EXPECT_EQ(valor(QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ?"), { codigo }),
            QStringLiteral("13"));
    }
    QSqlQuery p1
        = Executa_Select(QStringLiteral("SELECT NOME, MEDIDA, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, "
                                        "CFOP_PADRAO_PARA_DENTRO, CFOP_PADRAO_PARA_EXTERIOR, PESQUISA1, PCO_CUSTO "
                                        "FROM PRODUTOS WHERE CODIGO = 'P1'"));
    ASSERT_TRUE(p1.next());
    EXPECT_EQ(textoDoCampo(p1, 0), QStringLiteral("PRODUTO 1"));
    EXPECT_EQ(textoDoCampo(p1, 2), QStringLiteral("010"));
    // The row supplied a CST only, yet a CSOSN is stored beside it.
    EXPECT_EQ(textoDoCampo(p1, 3), QStringLiteral("102"));
    EXPECT_EQ(textoDoCampo(p1, 4), QStringLiteral("5,102"));
    // The row has no CFOP for exports; 7,102 keeps the 102 of its 5,102 and 6,102.
    EXPECT_EQ(textoDoCampo(p1, 5), QStringLiteral("7,102"));
    EXPECT_EQ(textoDoCampo(p1, 6), QStringLiteral("P1"));
    EXPECT_EQ(textoDoCampo(p1, 7), QStringLiteral("10"));
    // The base product's taxes of the logged branch (1) for every branch, its tax situation too.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND CODIGO_TRIBUTO = 'F' "
                             "AND ALIQ_ICMS_INTERNA = 18 AND INCIDE_FCP = 0"),
            { gerado }),
        QStringLiteral("2"));
    // The base product wins over the row, which itself asked for 010.
    EXPECT_EQ(valor(QStringLiteral("SELECT CST_PARA_DENTRO FROM PRODUTOS WHERE CODIGO = ?"), { gerado }),
        QStringLiteral("060"));
    // Price keys drawn from the generator, past the highest stored, one each.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(DISTINCT CHAVE) FROM PCO_PROD WHERE CHAVE > 5000")), QStringLiteral("2"));

    // A second run registers what failed, once fixed, and leaves the registered rows alone.
    executarSql({ "DELETE FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = 'P2'" });
    // One answer is enough: row 2 is the only row left to register, and it has no base product.
    mensagens().responder(RespSim);
    const ResultadoCadastro segunda = Cadastra_Todos(linhas, false, &importacao);
    EXPECT_EQ(segunda.cadastrados, 1);
    EXPECT_TRUE(segunda.todos);
    ASSERT_EQ(importacao.conciliados.size(), 1);
    EXPECT_EQ(importacao.conciliados[0].item, 2);
}

TEST_F(CadastroImportados, NaoParaTodosEncerraAsLinhasSeguintes)
{
    QList<LinhaCadastroProduto> linhas;
    // The QByteArray is a temporary that lives until the end of the statement; that is long enough
    // because linhaValida copies the text into a QString.
    for (const char* seq : { "1", "2", "3", "4", "5" })
        linhas << linhaValida(seq, (QByteArray("Q") + seq).constData());
    // Row 4 has a base product and would raise no question of its own, so its absence shows that
    // the answer ends all the following rows, not just those that would ask.
    linhas[3].referencia = QStringLiteral("BASE");
    // Yes registers row 1; no-to-all comes at row 2, which leaves one product out of five.
    mensagens().responder({ RespSim, RespNaoTodos });
    const ResultadoCadastro r = Cadastra_Todos(linhas, false, nullptr);
    EXPECT_EQ(r.cadastrados, 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO STARTING WITH 'Q'")), QStringLiteral("1"));
}

// A row whose barcode a product got after the validation (another registration) takes that product: none written.
TEST_F(CadastroImportados, CodigoDeBarrasJaCadastradoConciliaOProduto)
{
    QList<LinhaCadastroProduto> linhas { linhaValida("1", "P9") };
    linhas[0].codigoBarras = QStringLiteral("7891000100103");
    // With a base product given, the only box left is the barcode notice, closed by the single OK.
    linhas[0].referencia = QStringLiteral("BASE");
    cadImportacaoFixture importacao;
    mensagens().responder(RespOK);
    const ResultadoCadastro r = Cadastra_Todos(linhas, false, &importacao);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já está cadastrado no produto BASE")));
    EXPECT_EQ(r.cadastrados, 0);
    EXPECT_TRUE(r.todos);
    // The code reported is that of the product found, not the P9 typed in the row.
    EXPECT_EQ(r.codigos, QStringList { QStringLiteral("BASE") });
    ASSERT_EQ(importacao.conciliados.size(), 1);
    EXPECT_EQ(importacao.conciliados[0].codigo, QStringLiteral("BASE"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'P9'")), QStringLiteral("0"));
}

TEST_F(CadastroImportados, QuantidadeTotalELimitesDoItemEditado)
{
    struct Caso {
        const char* digitada;
        const char* quatro;
    };
    // Extra places are cut, not rounded: 2,123456 gives 2,1234 where rounding would give 2,1235.
    // Trailing zeros go too, so 2,10000 becomes 2,1.
    for (const Caso& c : { Caso { "2,123456", "2,1234" }, Caso { "2,12345", "2,1234" }, Caso { "2,10000", "2,1" },
             Caso { "2,5", "2,5" } })
        EXPECT_EQ(Quantidade_Quatro_Casas(QString::fromLatin1(c.digitada)), QString::fromLatin1(c.quatro))
            << c.digitada;
    struct Unitario {
        const char* digitado;
        const char* final;
        bool cortado;
    };
    // Ten places are kept, then trailing zeros are dropped down to two places: 1,123456789012 is
    // cut to 1,1234567890 and shown as 1,123456789. The flag tells that digits were cut, even when
    // they were zeros as in 5,00000000000; merely reformatting 1.250,5 to 1250,50 leaves it false.
    for (const Unitario& u :
        { Unitario { "1,123456789012", "1,123456789", true }, Unitario { "5,00000000000", "5,00", true },
            Unitario { "0,1234567891", "0,1234567891", false }, Unitario { "1.250,5", "1250,50", false } }) {
        bool cortado = false;
        EXPECT_EQ(Valor_Unitario_Dez_Casas(QString::fromLatin1(u.digitado), &cortado), QString::fromLatin1(u.final))
            << u.digitado;
        EXPECT_EQ(cortado, u.cortado) << u.digitado;
    }
    // 2 times 0,333 is 0,666, rounded to 0,67: the total rounds where the quantity is cut.
    EXPECT_EQ(Total_Item_Importado(QStringLiteral("2"), QStringLiteral("0,333")), QStringLiteral("0,67"));
    EXPECT_EQ(Total_Item_Importado(QStringLiteral("3"), QStringLiteral("1,25")), QStringLiteral("3,75"));
    EXPECT_EQ(Total_Item_Importado(QStringLiteral("3"), QString()), QStringLiteral("0,00"));
    // A lone comma is not a number and gives a null string, which callers can tell apart from a
    // total of 0,00.
    EXPECT_TRUE(Total_Item_Importado(QStringLiteral(","), QStringLiteral("1")).isNull());
    // Here the point is taken as the decimal mark, while Normaliza_Valor_Unitario below reads the
    // point of 1.250,5 as a thousands separator.
    EXPECT_EQ(Virgula_Decimal(QStringLiteral("1.5")), QStringLiteral("1,5"));
    EXPECT_EQ(Normaliza_Valor_Unitario(QString()), QStringLiteral("0,00"));
    EXPECT_EQ(Normaliza_Valor_Unitario(QStringLiteral("1.250,5")), QStringLiteral("1250,50"));
    // The limit lies between 999999,99, accepted below, and 1000000.
    EXPECT_EQ(Valida_Item_Importado(QStringLiteral("1000000"), QStringLiteral("1"), QStringLiteral("1")).mensagem,
        kMsgQuantidadeInvalida);
    // A missing unit price is refused here, although Total_Item_Importado counts it as zero.
    EXPECT_EQ(
        Valida_Item_Importado(QStringLiteral("1"), QString(), QStringLiteral("1")).mensagem, kMsgValorUnitarioInvalido);
    EXPECT_TRUE(Valida_Item_Importado(QStringLiteral("999999,99"), QStringLiteral("1"), QStringLiteral("1"))
                    .mensagem.isEmpty());
}

} // namespace
} // namespace pellurix::compras
