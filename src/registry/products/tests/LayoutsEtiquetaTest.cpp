#include "registry/products/LayoutsEtiqueta.h"
#include "registry/products/tests/EtiquetasTeste.h"

#include <QFileInfo>

namespace pellurix {
namespace {

using LayoutsEtiqueta = EtiquetasBanco;

QByteArray esperado(const QString& nome)
{
    QFile f(QStringLiteral(PELLURIX_ETIQUETAS_ESPERADAS "/") + nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return f.readAll();
}

// Every fixed layout, with and without "Imprimir preço": a row of three products (a name longer than two
// pieces at 1.234,50; one with a blank at the piece's edge and an accent; a short one without price) and a
// row holding column 1 only, so two strips each with its own header and "P1".
TEST_F(LayoutsEtiqueta, CadaLayoutByteAByte)
{
    const QList<CodigosEtiqueta> linhas
        = { { QStringLiteral("ETQ1"), QStringLiteral("ETQ2"), QStringLiteral("ETQ3") }, { QStringLiteral("ETQ3"), {}, {} } };
    const struct {
        const char* modelo;
        const char* impressora;
        const char* arquivo;
    } casos[] = { { "01", "TLP2844", "Etiq_TLP2844_01" }, { "01", "GC420T", "Etiq_GC420t_01" },
        { "02", "TLP2844", "Etiq_TLP2844_02" }, { "02", "GC420T", "Etiq_GC420t_02" },
        { "03", "TLP2844", "Etiq_TLP2844_03" }, { "04", "TLP2844", "Etiq_TLP2844_04" },
        { "04", "GC420T", "Etiq_GC420T_04" }, { "05", "GC420T", "Etiq_GC420T_05" }, { "06", "TLP2844", "Etiq_TLP2844_06" } };
    for (const auto& c : casos) {
        for (const bool preco : { true, false }) {
            const QString arquivo = Grava_Layout_Fixo_Etiqueta(
                QString::fromLatin1(c.modelo), QString::fromLatin1(c.impressora), linhas, preco);
            EXPECT_EQ(arquivo, dados(QString::fromLatin1(c.arquivo) + QStringLiteral(".prn")));
            const QString golden = QString::fromLatin1(c.arquivo) + (preco ? QString() : QStringLiteral("_sem_preco"))
                + QStringLiteral(".prn");
            EXPECT_EQ(ler(arquivo), esperado(golden)) << golden.toStdString();
        }
    }
}

TEST_F(LayoutsEtiqueta, ParesSemLayoutNaoGravamNada)
{
    const QList<CodigosEtiqueta> linhas = { { QStringLiteral("ETQ1"), QStringLiteral("ETQ1"), QStringLiteral("ETQ1") } };
    for (const auto& [modelo, impressora] : { std::pair { "05", "TLP2844" }, { "06", "GC420T" }, { "07", "TLP2844" },
             { "08", "TLP2844" }, { "01", "ZD220T" }, { "03", "GC420T" } }) {
        EXPECT_TRUE(Nome_Layout_Fixo_Etiqueta(QString::fromLatin1(modelo), QString::fromLatin1(impressora)).isEmpty());
        EXPECT_TRUE(Grava_Layout_Fixo_Etiqueta(QString::fromLatin1(modelo), QString::fromLatin1(impressora), linhas, true)
                        .isEmpty());
    }
    EXPECT_TRUE(QDir(dados()).entryList(QDir::Files).isEmpty());
}

// A double quote or a backslash in a name would end the printer's text field early; they go escaped.
TEST_F(LayoutsEtiqueta, AspasNoNomeEscapadas)
{
    executarSql({ "UPDATE PRODUTOS SET NOME = 'TV 32\" C\\B' WHERE CODIGO = 'ETQ3'" });
    const QString arquivo
        = Grava_Layout_Fixo_Etiqueta(QStringLiteral("02"), QStringLiteral("TLP2844"), { { QStringLiteral("ETQ3"), {}, {} } }, true);
    EXPECT_TRUE(ler(arquivo).contains("A0,46,0,1,4,4,N,\"TV 32\\\" C\\\\B\"\r\n")) << ler(arquivo).toStdString();
}

// An empty row between others: a strip with header and "P1" only on the per-column layouts, nothing on
// the upside-down ones.
TEST_F(LayoutsEtiqueta, LinhaVaziaNoMeio)
{
    const QList<CodigosEtiqueta> linhas = { {}, { QStringLiteral("ETQ3"), QStringLiteral("ETQ3"), QStringLiteral("ETQ3") } };
    const QByteArray l02 = ler(Grava_Layout_Fixo_Etiqueta(QStringLiteral("02"), QStringLiteral("TLP2844"), linhas, true));
    EXPECT_TRUE(l02.startsWith("I8,A,001\r\n \r\n \r\nQ280,024\r\nq831\r\nrN\r\nS4\r\nD7\r\nZT\r\nJF\r\nOD\r\nR4,0\r\nf100\r\nN\r\n"
                               "P1\r\n \r\nI8,A,001\r\n"));
    const QByteArray l04 = ler(Grava_Layout_Fixo_Etiqueta(QStringLiteral("04"), QStringLiteral("GC420T"), linhas, true));
    EXPECT_EQ(l04.count("P1\r\n"), 1);
}

} // namespace
} // namespace pellurix
