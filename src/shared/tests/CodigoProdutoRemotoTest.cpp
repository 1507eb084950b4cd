#include "shared/produtos/CodigoProdutoRemoto.h"

#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// The counter table of the shared register, as the remote base keeps it, built in the test's database:
// the increment is plain SQL, the same on both.
class GeneratorRemoto : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "CREATE TABLE GENERATOR (DESCRICAO VARCHAR(60), CHAVE BIGINT)" });
        executarSql({ "INSERT INTO GENERATOR (DESCRICAO, CHAVE) VALUES ('ULTIMO_CODIGO_PRODUTO', 41)",
            "INSERT INTO GENERATOR (DESCRICAO, CHAVE) VALUES ('OUTRO', 7)" });
    }
};

TEST_F(GeneratorRemoto, CadaChamadaAvancaOContadorGravado)
{
    QString erro;
    EXPECT_EQ(Avanca_Generator_Remoto(banco(), QStringLiteral("ULTIMO_CODIGO_PRODUTO"), erro), 42);
    EXPECT_EQ(Avanca_Generator_Remoto(banco(), QStringLiteral("ULTIMO_CODIGO_PRODUTO"), erro), 43);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT CHAVE FROM GENERATOR WHERE DESCRICAO = 'OUTRO'")).toInt(), 7);

    // A counter row that is not there gives no number and says why; nothing is left half-done.
    EXPECT_EQ(Avanca_Generator_Remoto(banco(), QStringLiteral("NAO_EXISTE"), erro), 0);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(Avanca_Generator_Remoto(banco(), QStringLiteral("ULTIMO_CODIGO_PRODUTO"), erro), 44);
}

} // namespace
} // namespace pellurix
