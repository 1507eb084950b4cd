/*
 * Runs the product maintenance tools against the demo database and reads the tables back to see
 * what they changed. The cases share one pattern: a first UPDATE brings all products to a known
 * state, a narrower one spoils one or two rows, and the tool's count, log or returned lines must
 * then match just those rows. The order of the statements in each list therefore matters, since a
 * broad UPDATE placed last would wipe out the prepared rows.
 */
#include "registry/products/FerramentasProduto.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QDate>

namespace pellurix {
namespace {

class FerramentasProduto : public BancoTeste {
protected:
    QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
    // Products T1..T4 with the barcodes and prices given.
    void produtos(std::initializer_list<const char*> comandos) { executarSql(comandos); }
};

TEST(FerramentasProdutoTexto, TrocaAcentos)
{
    // Accented letters lose their accent, curly quotes become asterisks, and the backtick and the
    // apostrophe become blanks. Blanks are not merged, so x ends up with two on either side.
    EXPECT_EQ(Troca_Acentos(QStringLiteral("AÇÃO “É” de água `x' Ü ï")), QStringLiteral("ACAO *E* de agua  x  U i"));
}

// Barcodes that fail the GTIN check ("SEM GTIN", a wrong check digit) are emptied; good ones stay.
TEST_F(FerramentasProduto, LimpaCodigosDeBarrasInvalidos)
{
    // After the first UPDATE every product has a good barcode, so the two spoiled next are the
    // only ones to be emptied. For 789123456789 the check digit is 5, which makes the ending 0
    // wrong.
    executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895'",
        "UPDATE PRODUTOS SET CODIGO_BARRA = 'SEM GTIN' WHERE CODIGO = '000000001.98'",
        "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567890' WHERE CODIGO = '000000002.75'" });
    QStringList log;
    const auto limpos = Limpa_Codigos_Barras_Invalidos([&](const QString& l) { log << l; });
    // The count comes wrapped in a result that can be empty, so it is asserted before being
    // dereferenced.
    ASSERT_TRUE(limpos);
    EXPECT_EQ(*limpos, 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO_BARRA = ''"), QStringLiteral("2"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO_BARRA = '7891234567895'"),
        QString::number(valor("SELECT COUNT(*) FROM PRODUTOS").toInt() - 2));
    EXPECT_TRUE(log.contains(QStringLiteral("Limpando Código de barras do produto000000002.75")));
}

// A barcode two active products share is left out of the price-checker file and listed in the report;
// a product without a sale price is left out of the file.
TEST_F(FerramentasProduto, ArquivoDoTerminalGertec)
{
    // Blanking all barcodes first leaves three products with one: the pair sharing a code, T1 with
    // a 14-digit code and a price, and T2 with a code but no PCO_PROD row.
    executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '', DESATIVADO = 'N'",
        "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895' WHERE CODIGO = '000000002.75'",
        "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895', DESATIVADO = 'N' WHERE CODIGO = '000000001.98'",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_BARRA, DESATIVADO) VALUES ('T1', 'T1', 'BORRACHA', "
        "'17891234567892', 'N')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900, 'T1', 1, 1234.5)",
        "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_BARRA, DESATIVADO) VALUES ('T2', 'T2', 'SEM "
        "PRECO', "
        "'7896543210982', 'N')" });
    const QList<CodigoBarrasDuplicado> duplicados = Verifica_Codigo_Barras_Duplicados();
    // Entries are products, not barcodes: one code shared by two products gives two. The report
    // then has five lines, two ahead of the column heading and two after it.
    ASSERT_EQ(duplicados.size(), 2);
    const QStringList relatorio = Relatorio_Codigos_Barras_Duplicados(duplicados);
    EXPECT_EQ(relatorio.size(), 5);
    EXPECT_EQ(relatorio[2], QStringLiteral("CÓDIGO BARRAS | CÓDIGO     | PRODUTO"));
    EXPECT_TRUE(relatorio[3].startsWith(QStringLiteral("7891234567895 |000000001.98|")));
    // Only T1 is left: the pair is dropped for sharing a code and T2 for having no price. 1234.5
    // is written with a thousands point and two decimals.
    EXPECT_EQ(Linhas_Terminal_GERTEC(), QStringList { QStringLiteral("17891234567892|BORRACHA|1.234,50|") });
}

// The replacement NCM is a whole registered NCM: a pattern is refused and never written into the products.
TEST_F(FerramentasProduto, SubstituiNcmInvalidos)
{
    executarSql({ "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('84713012', 1, 'NOTEBOOKS')",
        "UPDATE PRODUTOS SET CODIGO_MERCOSUL = '84713012'",
        "UPDATE PRODUTOS SET CODIGO_MERCOSUL = '99999999' WHERE CODIGO = '000000002.75'" });
    EXPECT_EQ(Conta_NCM_Invalidos(), 1);
    // Refused in turn: a code that is too short, the two SQL wildcards % and _, and a full
    // eight-digit code that is not in the NCM table.
    EXPECT_FALSE(NCM_Generico_Valido(QStringLiteral("1234")));
    EXPECT_FALSE(NCM_Generico_Valido(QStringLiteral("8471%")));
    EXPECT_FALSE(NCM_Generico_Valido(QStringLiteral("8471301_")));
    EXPECT_FALSE(NCM_Generico_Valido(QStringLiteral("84713019")));
    // The result tests true when the replacement is refused and false when it went through, the
    // reverse of a success flag. The product still holding 99999999 confirms the refusal.
    EXPECT_TRUE(Substitui_NCM_Invalidos(QStringLiteral("8471%")));
    EXPECT_EQ(valor("SELECT CODIGO_MERCOSUL FROM PRODUTOS WHERE CODIGO = '000000002.75'"), QStringLiteral("99999999"));
    // Blanks around the code are ignored.
    EXPECT_TRUE(NCM_Generico_Valido(QStringLiteral(" 84713012 ")));
    EXPECT_FALSE(Substitui_NCM_Invalidos(QStringLiteral("84713012")));
    EXPECT_EQ(valor("SELECT CODIGO_MERCOSUL FROM PRODUTOS WHERE CODIGO = '000000002.75'"), QStringLiteral("84713012"));
}

// The maintenance password is the installation's setting, compared after upper-casing.
TEST_F(FerramentasProduto, SenhaDeManutencaoEFerramentasDoNcm)
{
    EXPECT_TRUE(Confere_Senha_Manutencao(QStringLiteral("rw80614")));
    EXPECT_FALSE(Confere_Senha_Manutencao(QStringLiteral("RW8061")));
    EXPECT_FALSE(Confere_Senha_Manutencao(QString()));

    // The doubled quote is SQL's escape for one apostrophe. Cleaning drops the leading dashes,
    // takes off the accents and turns the apostrophe into a blank.
    executarSql({ "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('09011100', 1, '--CAFÉ D''ÁGUA')",
        "UPDATE PRODUTOS SET CODIGO_MERCOSUL = '09011100'",
        "UPDATE PRODUTOS SET CODIGO_MERCOSUL = '12345678' WHERE CODIGO = '000000002.75'" });
    // At least one, not exactly one, because other descriptions in the table may need cleaning
    // too. The empty callback shows that the log is optional.
    EXPECT_GE(Limpa_Descricoes_NCM({}), 1);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM NCM WHERE COD_NCM = '09011100'"), QStringLiteral("CAFE D AGUA"));
    QStringList log;
    // 12345678 is not registered, so that one product gets eight zeros, while those on 09011100
    // are not counted. The total is the last line logged.
    EXPECT_EQ(Zera_NCM_Invalidos([&](const QString& l) { log << l; }), 1);
    EXPECT_EQ(log.last(), QStringLiteral("Total de NCMs processados :1"));
    EXPECT_EQ(valor("SELECT CODIGO_MERCOSUL FROM PRODUTOS WHERE CODIGO = '000000002.75'"), QStringLiteral("00000000"));
}

// The stock field opens only for the firms named in the configuration, for one of them until a day.
TEST_F(FerramentasProduto, EdicaoDoEstoquePorEmpresa)
{
    EXPECT_FALSE(Libera_Edicao_Estoque().liberada);
    // The firm's number alone opens nothing while it is not on the list. It is stored with
    // punctuation and listed as bare digits, so the two are matched by digits.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Empresa-Cgc"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("N")));
    EXPECT_FALSE(Libera_Edicao_Estoque().liberada);
    const QString hoje = plataforma::hoje().toString(Qt::ISODate);
    // Entries are separated by semicolons, and a day may follow the number after an equals sign.
    // The firm is found as the second entry, and the day named still counts as open.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("PRODUTOS-CNPJ_EDITAR_ESTOQUE"),
        QStringLiteral("99888777000100;11222333000181=") + hoje, QStringLiteral("N")));
    const EdicaoEstoque ate = Libera_Edicao_Estoque();
    EXPECT_TRUE(ate.liberada);
    EXPECT_TRUE(ate.mensagem.contains(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"))));
    // With yesterday as the last day the field is closed again and the usual message returns.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("PRODUTOS-CNPJ_EDITAR_ESTOQUE"),
        QStringLiteral("11222333000181=") + plataforma::hoje().addDays(-1).toString(Qt::ISODate), QStringLiteral("N")));
    const EdicaoEstoque vencida = Libera_Edicao_Estoque();
    EXPECT_FALSE(vencida.liberada);
    EXPECT_EQ(vencida.mensagem, QStringLiteral("Campo editável somente ao incluir novo produto ou clonar"));
    // An entry with no day opens the field as well.
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("PRODUTOS-CNPJ_EDITAR_ESTOQUE"), QStringLiteral("11222333000181"), QStringLiteral("N")));
    EXPECT_TRUE(Libera_Edicao_Estoque().liberada);
}

} // namespace
} // namespace pellurix
