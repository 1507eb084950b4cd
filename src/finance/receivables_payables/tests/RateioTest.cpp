#include "finance/receivables_payables/Rateio.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

Decimal centavos(qint64 c)
{
    return Decimal::fromUnidades(c, 2);
}

// Grids of many shapes (a fixed seed): every row and column adds up exactly and every cell is its exact value
// rounded down or up, also where rounding each row alone would leave a column a cent off.
TEST(RateioGradeTest, LinhasEColunasSomamECelulasNoPisoOuTeto)
{
    QRandomGenerator gerador(138);
    for (int caso = 0; caso < 300; ++caso) {
        const int nLinhas = 1 + int(gerador.bounded(12));
        const int nColunas = 1 + int(gerador.bounded(5));
        QList<Decimal> linhas;
        qint64 total = 0;
        for (int i = 0; i < nLinhas; ++i) {
            const qint64 c = gerador.bounded(caso % 3 == 0 ? 10 : 50000);
            linhas << centavos(c);
            total += c;
        }
        // Columns of the same total: cut points drawn inside it.
        QList<qint64> cortes { 0, total };
        for (int j = 1; j < nColunas; ++j)
            cortes << (total > 0 ? qint64(gerador.bounded(quint64(total + 1))) : 0);
        std::sort(cortes.begin(), cortes.end());
        QList<Decimal> colunas;
        for (int j = 0; j < nColunas; ++j)
            colunas << centavos(cortes[j + 1] - cortes[j]);

        const QList<QList<Decimal>> grade = Divide_Em_Grade(linhas, colunas);
        ASSERT_EQ(grade.size(), nLinhas);
        QList<Decimal> somaColunas(nColunas);
        for (int i = 0; i < nLinhas; ++i) {
            Decimal somaLinha;
            for (int j = 0; j < nColunas; ++j) {
                const Decimal& celula = grade[i][j];
                somaLinha += celula;
                somaColunas[j] += celula;
                if (total == 0) {
                    EXPECT_TRUE(celula.isZero());
                    continue;
                }
                const Decimal exato = (linhas[i] * colunas[j]).dividido(centavos(total), 12, Arredondamento::Truncar);
                EXPECT_GE(celula, exato.arredondado(2, Arredondamento::Piso)) << "case " << caso;
                EXPECT_LE(celula, exato.arredondado(2, Arredondamento::Teto)) << "case " << caso;
            }
            EXPECT_EQ(somaLinha, linhas[i]) << "case " << caso << " row " << i;
        }
        for (int j = 0; j < nColunas; ++j)
            EXPECT_EQ(somaColunas[j], colunas[j]) << "case " << caso << " column " << j;
    }
    EXPECT_THROW(Divide_Em_Grade({ centavos(100) }, { centavos(99) }), std::logic_error);
}

} // namespace
} // namespace pellurix
