/*
 * Runs the product browser's query on a database holding one active and one deactivated product,
 * and compares the codes that come back. Sql_Navegador_Produtos gives the SQL with its values and
 * Executa_Select runs them. Both names start with XYZ, so the same search text shows what the
 * deactivated flag changes.
 */
#include "registry/products/ListaProdutos.h"

#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

class ListaProdutos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the inserts would still run, on a database that may not be ready.
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into PRODUTOS (CODIGO, NOME, CODIGO_BARRA, DESATIVADO) values ('L1', 'XYZ AZUL 50%', "
            "'7890000000017', 'N')",
            "insert into PRODUTOS (CODIGO, NOME, DESATIVADO) values ('L2', 'XYZ VERDE', 'S')",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (801, 'L1', 1, 2)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (802, 'L2', 1, 3)",
        });
    }
    static QStringList codigos(const QString& busca, bool desativados)
    {
        const ConsultaSql c = Sql_Navegador_Produtos(busca, desativados);
        QSqlQuery q = Executa_Select(c.sql, c.valores);
        QStringList r;
        while (q.next())
            r << q.value(0).toString().trimmed();
        return r;
    }
};

// Code, barcode or words of the name in order; the text is a LIKE pattern ("TEXTO1%TEXTO2", as the hint
// says), still bound; deactivated only when asked.
TEST_F(ListaProdutos, BuscaRapidaEDesativados)
{
    EXPECT_EQ(codigos(QStringLiteral("XYZ"), false), QStringList { QStringLiteral("L1") });
    EXPECT_EQ(codigos(QStringLiteral("XYZ"), true), (QStringList { QStringLiteral("L1"), QStringLiteral("L2") }));
    EXPECT_EQ(codigos(QStringLiteral("7890000000017"), false), QStringList { QStringLiteral("L1") });
    // A blank also matches after part of a word: XY, then AZUL, finds "XYZ AZUL 50%".
    EXPECT_EQ(codigos(QStringLiteral("XY AZUL"), false), QStringList { QStringLiteral("L1") });
    EXPECT_EQ(codigos(QStringLiteral("XYZ%50"), false), QStringList { QStringLiteral("L1") });
    // The underscore matches exactly one character, here the blank between the two words.
    EXPECT_EQ(codigos(QStringLiteral("XYZ_AZUL"), false), QStringList { QStringLiteral("L1") });
    EXPECT_EQ(codigos(QStringLiteral("XYZ%VERDE"), true), QStringList { QStringLiteral("L2") });
    EXPECT_EQ(codigos(QStringLiteral("AZUL%XYZ"), false), QStringList()) << "words in order";
    // The quote stays inside the bound value, so the OR is sought as text and matches no name.
    EXPECT_EQ(codigos(QStringLiteral("XYZ' OR ''='"), false), QStringList());
    EXPECT_TRUE(codigos(QString(), false).contains(QStringLiteral("L1")));
    EXPECT_FALSE(codigos(QString(), false).contains(QStringLiteral("L2")));
}

} // namespace
} // namespace pellurix
