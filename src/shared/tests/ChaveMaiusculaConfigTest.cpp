#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"

namespace pellurix {
namespace {

class ChaveMaiusculaConfig : public BancoTeste { };

// A setting changed by its upper-case key (the NF-e's last number, the complementary information's blocks) finds
// its row whatever case an older version kept the key in, and reads that row only, not every setting of the branch.
TEST_F(ChaveMaiusculaConfig, AlteradaPelaChaveEmMaiusculasLeSoSuaLinha)
{
    ASSERT_NO_FATAL_FAILURE(
        executarSql({ "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN INSERT INTO CONFIG "
                      "(CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (900000 + :I, 'TESTE-' || :I, "
                      "'', 1); I = I + 1; END END",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (900501, "
            "'Nota_Fiscal-Teste_Mista', '1', 1)",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (900502, "
            "'NOTA_FISCAL-TESTE_MAIUSCULA', '1', 1)" }));
    const QStringList config { QStringLiteral("CONFIG") };
    for (const char* guardada : { "Nota_Fiscal-Teste_Mista", "NOTA_FISCAL-TESTE_MAIUSCULA" }) {
        SCOPED_TRACE(guardada);
        const QString chave = QString::fromLatin1(guardada);
        const qint64 antes = teste::linhasDaConexao(config, teste::ContadorDeLinhas::Lidas);
        {
            UnidadeDeTrabalho u;
            ASSERT_TRUE(RodaSqlGenerico(
                QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE UPPER(SECAO_CAMPO) = ? AND FILIAL = ?"), u,
                { QStringLiteral("2"), chave.toUpper(), 1 }));
            u.commit();
        }
        EXPECT_LE(teste::linhasDaConexao(config, teste::ContadorDeLinhas::Lidas) - antes, 2);
        EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = ?"), { chave })
                      .toString(),
            QStringLiteral("2"));
    }
}

} // namespace
} // namespace pellurix
