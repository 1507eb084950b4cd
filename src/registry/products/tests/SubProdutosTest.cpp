/*
 * Exercises saving, validating and searching sub-products against the test database. Records start
 * from novo() and go, with the definition from Cadastro_SubProduto(), to Valida_Cadastro or
 * Grava_Cadastro, whose last argument is true for a new record and false for a change. The record
 * works both ways: an inserting save writes the drawn code into CODIGO, and the later change in
 * the same test needs it there.
 */
#include "registry/products/SubProdutos.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

class SubProdutos : public BancoTeste {
protected:
    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
    // A gen_id step of 0 reads the generator without advancing it, so looking at it does not
    // disturb the comparisons.
    static QString gerador() { return valor("select gen_id(ULTIMO_CODIGO_SUBPRODUTO, 0) from RDB$DATABASE"); }
    // CODIGO is left empty for the save to fill. Values are in typed form: decimal comma, day
    // before month.
    static RegistroCadastro novo(const char* nome)
    {
        return { { QStringLiteral("CODIGO"), QString() }, { QStringLiteral("NOME"), QString::fromUtf8(nome) },
            { QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("1") },
            { QStringLiteral("PCO_COMPRA"), QStringLiteral("12,5") },
            { QStringLiteral("DATA_CADASTRO"), QStringLiteral("10/05/2024") },
            { QStringLiteral("DESATIVADO"), QStringLiteral("N") }, { kSubProdutoFilial, QStringLiteral("2") },
            { kSubProdutoEstoque, QStringLiteral("7,5") }, { kSubProdutoEstoqueLido, QStringLiteral("0") } };
    }
};

// A new sub-product takes the generator's next free code and its branch stock; a change of stock adds
// only what was typed over what was loaded.
TEST_F(SubProdutos, GravacaoPeloGeradorEEstoqueDaFilial)
{
    executarSql({ "insert into SUB_PRODUTO (CODIGO, NOME) values ('2', 'JA EXISTE')" });
    const DefinicaoCadastro d = Cadastro_SubProduto();
    RegistroCadastro r = novo("AÇO INOX");
    ASSERT_FALSE(Valida_Cadastro(d, r, true));
    Grava_Cadastro(d, r, true);
    EXPECT_EQ(r.value(QStringLiteral("CODIGO")), QStringLiteral("3"));
    // One null field would make the whole concatenation null, so this single comparison also
    // proves that each column was filled.
    EXPECT_EQ(valor("select NOME || '|' || PCO_COMPRA || '|' || ESTOQUE_ATUAL_FILIAL2 || '|' || DATA_CADASTRO "
                    "from SUB_PRODUTO where CODIGO = '3'"),
        QStringLiteral("AÇO INOX|12.50000000|7.50|2024-05-10"));

    // Another workstation moved the stock meanwhile: 7,5 + 2 there, 7,5 -> 10 here.
    executarSql({ "update SUB_PRODUTO set ESTOQUE_ATUAL_FILIAL2 = ESTOQUE_ATUAL_FILIAL2 + 2 where CODIGO = '3'" });
    // The record still holds 0 as the loaded stock. With 7,5 the save adds 10 - 7,5 = 2,5 to the
    // stored 9,5 and gives 12; with 0 it would add 10 and give 19,5.
    r.insert(kSubProdutoEstoqueLido, QStringLiteral("7,5"));
    r.insert(kSubProdutoEstoque, QStringLiteral("10"));
    Grava_Cadastro(d, r, false);
    EXPECT_EQ(valor("select ESTOQUE_ATUAL_FILIAL2 from SUB_PRODUTO where CODIGO = '3'"), QStringLiteral("12"));
    EXPECT_EQ(valor("select count(*) from AUDITOR where HISTORICO starting with 'INCLUIU SUB-PRODUTO / AÇO INOX - 3' "
                    "or HISTORICO starting with 'ALTEROU SUB-PRODUTO / AÇO INOX - 3'"),
        QStringLiteral("2"));
}

// A save that fails gives back the code it drew, and only then.
TEST_F(SubProdutos, FalhaDevolveOCodigoSoQuandoGerou)
{
    const DefinicaoCadastro d = Cadastro_SubProduto();
    const QString antes = gerador();
    RegistroCadastro longo = novo("");
    longo.insert(QStringLiteral("NOME"), QString(61, QLatin1Char('X'))); // wider than the column
    // Valida_Cadastro is not called first, so the overlong name reaches the save itself.
    EXPECT_ANY_THROW(Grava_Cadastro(d, longo, true));
    EXPECT_EQ(gerador(), antes);
    // A code left in the record would be one already given back to the generator.
    EXPECT_TRUE(longo.value(QStringLiteral("CODIGO")).isEmpty());

    RegistroCadastro guardado = novo("PARAFUSO");
    Grava_Cadastro(d, guardado, true);
    // Read after the insert, which drew a code. The failing change draws none, so giving one back
    // here would put the generator behind a stored code.
    const QString depois = gerador();
    guardado.insert(QStringLiteral("NOME"), QString(61, QLatin1Char('X')));
    EXPECT_ANY_THROW(Grava_Cadastro(d, guardado, false));
    EXPECT_EQ(gerador(), depois);
}

TEST_F(SubProdutos, FornecedorEConsultaPorOpcao)
{
    const DefinicaoCadastro d = Cadastro_SubProduto();
    RegistroCadastro r = novo("PORCA");
    r.insert(QStringLiteral("CODIGO_FORNECEDOR"), QString());
    auto aviso = Valida_Cadastro(d, r, true);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->texto, QStringLiteral("O fornecedor deve ser informado."));
    r.insert(QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("99"));
    aviso = Valida_Cadastro(d, r, true);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->texto, QStringLiteral("Fornecedor [99] inválido."));
    EXPECT_EQ(aviso->foco, QStringLiteral("C_Forn"));
    // Supplier 99 is still in the record, so getting the name's notice shows that the name is
    // checked first, and that blanks alone count as empty.
    r.insert(QStringLiteral("NOME"), QStringLiteral("  "));
    EXPECT_EQ(Valida_Cadastro(d, r, true)->titulo, QStringLiteral("ERRO DESCRIÇÃO SUB-PRODUTO"));

    // "Geral" tries the name, the code and the maker's code; a typed "%" is taken literally.
    const auto passos = Passos_Filtra_SubProdutos(3, QStringLiteral("50%"), false);
    ASSERT_EQ(passos.size(), 3);
    // The trailing space keeps a longer column name that begins with CODIGO from matching.
    EXPECT_TRUE(passos[1].sql.contains(QStringLiteral("SP.CODIGO ")));
    // The outer percent signs are the wildcards; the typed one is escaped, so 50% becomes %50\%%.
    EXPECT_EQ(passos[0].valores, QVariantList { QStringLiteral("%50\\%%") });
    EXPECT_EQ(passos[2].mensagem, QStringLiteral("Nada encontrado pelo campo [Todos]"));
    const auto codigo = Passos_Filtra_SubProdutos(1, QStringLiteral("1"), true);
    ASSERT_EQ(codigo.size(), 1);
    EXPECT_TRUE(codigo[0].sql.contains(QStringLiteral("DESATIVADO is not null")));
    EXPECT_EQ(codigo[0].mensagem, QStringLiteral("Nada encontrado pelo campo Codigo"));
    // Running the step shows that the SQL and its bound values are accepted by the database,
    // beyond the text checks above.
    QSqlQuery q = Executa_Select(codigo[0].sql, codigo[0].valores);
    EXPECT_TRUE(q.next());
}

} // namespace
} // namespace pellurix
