/*
 * Runs the payables list against a test database: rows are inserted, the default filter is built,
 * and the query returns the lines to compare. Those lines then feed the marks, which keep a
 * running total and give back the keys of the marked ones. The rows go in before the query, and
 * the answer to a message box is queued before the call that shows it.
 */
#include "finance/receivables_payables/ConsultaDupPagar.h"

#include "finance/receivables_payables/tests/PagarTeste.h"

namespace pellurix {
namespace {

class ConsultaDupPagarTest : public teste::PagarBase {
protected:
    QStringList numerosConsultados(const FiltroDuplicatasPagar& filtro)
    {
        QStringList numeros;
        for (const LinhaDuplicataPagar& l : Consulta_Duplicatas_Pagar(filtro))
            numeros << l.numero;
        return numeros;
    }
};

// The list opens on the logged branch's payables due from 30 days ago to 30 days ahead, by due date; "Todas
// Filiais" adds the other branches.
TEST_F(ConsultaDupPagarTest, PeriodoEFilialPadrao)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL DOIS', 'F2', 'S')" });
    duplicataPagar(1, "NF1", "10.00");
    duplicataPagar(2, "NF2", "20.00");
    duplicataPagar(3, "NF3", "30.00");
    duplicataPagar(4, "NF4", "40.00");
    // The dates probe a window centred on 2024-03-07: 02-06 and 04-06 lie exactly 30 days away and
    // stay in, 04-07 is 31 days ahead and drops out. NF4 keeps the helper's due date, so only its
    // branch hides it.
    executarSql({ "UPDATE DUP_PAG SET DATA_VENCIMENTO = '2024-04-06' WHERE CHAVE_DUP_PAG = 1",
        "UPDATE DUP_PAG SET DATA_VENCIMENTO = '2024-04-07' WHERE CHAVE_DUP_PAG = 2",
        "UPDATE DUP_PAG SET DATA_VENCIMENTO = '2024-02-06' WHERE CHAVE_DUP_PAG = 3",
        "UPDATE DUP_PAG SET FILIAL = 2 WHERE CHAVE_DUP_PAG = 4" });
    FiltroDuplicatasPagar filtro = Filtro_Padrao_Duplicatas_Pagar();
    EXPECT_EQ(numerosConsultados(filtro), QStringList({ "NF3", "NF1" }));
    filtro.filial = 0;
    EXPECT_EQ(numerosConsultados(filtro), QStringList({ "NF3", "NF4", "NF1" }));
}

// The marks add and take back their values; a settled row is not marked.
TEST_F(ConsultaDupPagarTest, MarcasETotal)
{
    duplicataPagar(1, "NF1", "100.00");
    duplicataPagar(2, "NF2", "250.50");
    duplicataPagar(3, "NF3", "70.00", 2, "Q");
    const QList<LinhaDuplicataPagar> linhas = Consulta_Duplicatas_Pagar(Filtro_Padrao_Duplicatas_Pagar());
    ASSERT_EQ(linhas.size(), 3);
    MarcacaoDuplicatasPagar marcas;
    EXPECT_TRUE(marcas.alternar(linhas[0]));
    EXPECT_TRUE(marcas.alternar(linhas[1]));
    EXPECT_EQ(marcas.total(), Decimal::fromString(QStringLiteral("350.50")));
    // True means the toggle was carried out, not that the line is now marked: this second call
    // unmarks it, 350.50 - 100.00 = 250.50.
    EXPECT_TRUE(marcas.alternar(linhas[0]));
    EXPECT_EQ(marcas.total(), Decimal::fromString(QStringLiteral("250.50")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(marcas.alternar(linhas[2]));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Esta duplicata já se encontra quitada !"));
    EXPECT_EQ(marcas.chaves(linhas), QList<qint64>({ 2 }));
}

} // namespace
} // namespace pellurix
