#include "reports/turnover/tests/GiroTeste.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix::teste {
namespace {

// Every kind of column a loader reads, with a NULL of each.
const char* const kTabelaGiroSql
    = "SELECT CAST(7 AS INTEGER) AS INTEIRO, CAST(NULL AS INTEGER) AS INTEIRO_NULO, "
      "CAST(9000000000 AS BIGINT) AS GRANDE, CAST(12.5 AS NUMERIC(15,2)) AS VALOR, "
      "CAST(NULL AS NUMERIC(15,8)) AS VALOR_NULO, CAST('ABC' AS VARCHAR(10)) AS TEXTO, "
      "CAST(NULL AS VARCHAR(5)) AS TEXTO_NULO, DATE '2023-01-02' AS DIA, TIME '13:45:30.1234' AS HORA "
      "FROM RDB$DATABASE UNION ALL SELECT 3, 4, 5, 1.25, 2.5, 'X', 'Y', NULL, NULL FROM RDB$DATABASE";

class TabelaGiroConsulta : public BancoTeste { };

// The screen reads the cells as the query gave them: same type, same NULLs, same values, also after the
// rows are sorted and a cell of another type is written.
TEST_F(TabelaGiroConsulta, CadaCelulaVoltaComoAConsultaDeu)
{
    QSqlQuery consulta = Executa_Select(QString::fromLatin1(kTabelaGiroSql));
    TabelaGiro tabela = TabelaGiro::daConsulta(consulta);
    ASSERT_EQ(tabela.linhas(), 2);
    QList<QVariantList> esperadas;
    QSqlQuery direta = Executa_Select(QString::fromLatin1(kTabelaGiroSql));
    while (direta.next()) {
        QVariantList linha;
        for (int i = 0; i < tabela.colunas().size(); ++i)
            linha << direta.value(i);
        esperadas << linha;
    }
    const auto conferir = [&](const QList<int>& ordem) {
        for (int i = 0; i < tabela.linhas(); ++i)
            for (int j = 0; j < tabela.colunas().size(); ++j) {
                const QVariant esperado = esperadas[ordem[i]][j];
                const QVariant lido = tabela.valor(i, tabela.colunas()[j]);
                const std::string onde = tabela.colunas()[j].toStdString() + " linha " + std::to_string(i);
                EXPECT_EQ(lido.metaType(), esperado.metaType()) << onde;
                EXPECT_EQ(lido.isNull(), esperado.isNull()) << onde;
                EXPECT_EQ(lido, esperado) << onde;
                EXPECT_EQ(tabela.decimal(i, tabela.colunas()[j]), decimalDoValor(esperado)) << onde;
            }
    };
    conferir({ 0, 1 });
    EXPECT_EQ(tabela.texto(0, QStringLiteral("VALOR")), t("12.50"));
    EXPECT_EQ(tabela.soma(QStringLiteral("VALOR_NULO")), d("2.5"));

    tabela.ordenarPorInteiros({ QStringLiteral("INTEIRO") });
    conferir({ 1, 0 });

    // A text written over a decimal, and a column added and filled by the loader; a decimal past 64 bits keeps
    // every digit.
    tabela.definir(1, QStringLiteral("VALOR"), QVariant(t("SEM VALOR")));
    esperadas[0][3] = QVariant(t("SEM VALOR"));
    tabela.acrescentarColuna(QStringLiteral("NOVA"));
    tabela.definir(0, QStringLiteral("NOVA"), d("1.5"));
    tabela.definir(0, QStringLiteral("VALOR_NULO"), d("123456789012345678901.25"));
    esperadas[1][4] = QVariant::fromValue(d("123456789012345678901.25"));
    for (QVariantList& linha : esperadas)
        linha << QVariant();
    esperadas[1][9] = QVariant::fromValue(d("1.5"));
    conferir({ 1, 0 });

    tabela.removerLinhas({ true, false });
    ASSERT_EQ(tabela.linhas(), 1);
    conferir({ 0 });
}

// The rows as "key/line" in the table's order.
QStringList linhasDaTabelaOrdenada(const TabelaGiro& tabela)
{
    QStringList linhas;
    for (int i = 0; i < tabela.linhas(); ++i)
        linhas << tabela.texto(i, QStringLiteral("CHAVE")) + QLatin1Char('/')
                + tabela.texto(i, QStringLiteral("ORDEM"));
    return linhas;
}

// A sort keeps the rows where they are stored and reads them through its order: every later change (rows
// added, dropped, cells written, sorted again) must land on the row the caller sees at that place.
TEST(TabelaGiroOrdem, MudancasDepoisDeOrdenarCaemNaLinhaVista)
{
    TabelaGiro tabela({ QStringLiteral("CHAVE"), QStringLiteral("ORDEM") });
    for (const auto& [chave, ordem] : { std::pair(3, 1), std::pair(1, 2), std::pair(2, 3), std::pair(1, 1) })
        tabela.acrescentarLinha({ chave, ordem });
    tabela.ordenarPorInteiros({ QStringLiteral("CHAVE"), QStringLiteral("ORDEM") });
    EXPECT_EQ(linhasDaTabelaOrdenada(tabela), QStringList({ t("1/1"), t("1/2"), t("2/3"), t("3/1") }));

    tabela.acrescentarLinha({ 0, 9 });
    tabela.removerLinha(0);
    tabela.definir(0, QStringLiteral("ORDEM"), QVariant(8));
    EXPECT_EQ(linhasDaTabelaOrdenada(tabela), QStringList({ t("1/8"), t("2/3"), t("3/1"), t("0/9") }));

    tabela.ordenarPorInteiros({ QStringLiteral("ORDEM") });
    EXPECT_EQ(linhasDaTabelaOrdenada(tabela), QStringList({ t("3/1"), t("2/3"), t("1/8"), t("0/9") }));
    tabela.removerLinhas({ false, true, false, true });
    EXPECT_EQ(linhasDaTabelaOrdenada(tabela), QStringList({ t("3/1"), t("1/8") }));
    EXPECT_EQ(tabela.valoresDaLinha(1), QVariantList({ 1, 8 }));

    // Sorted back into the stored order, and a sort by a caller's comparison on top of it.
    tabela.ordenarPorInteiros({ QStringLiteral("CHAVE") });
    EXPECT_EQ(linhasDaTabelaOrdenada(tabela), QStringList({ t("1/8"), t("3/1") }));
    tabela.ordenar([](const QVariantList& a, const QVariantList& b) { return a[1].toInt() < b[1].toInt(); });
    EXPECT_EQ(linhasDaTabelaOrdenada(tabela), QStringList({ t("3/1"), t("1/8") }));
}

} // namespace
} // namespace pellurix::teste
