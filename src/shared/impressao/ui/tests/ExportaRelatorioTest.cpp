#include "shared/impressao/ui/ExportaRelatorio.h"

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// An order-like page: a title, a boxed client line, two items per page and a total; 3 rows of 120 mm
// make two A4 pages.
RelatorioBandas relatorioExemploExportado()
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Pedido PED01-77");
    r.margens = QRectF(10, 10, 10, 10);
    const QFont arial(QStringLiteral("Arial"), 10);
    QFont negrito(QStringLiteral("Arial"), 12);
    negrito.setBold(true);
    r.cabecalhoPagina = [=](const ContextoPagina& c) {
        Banda b;
        b.altura = 20;
        b.texto(QRectF(0, 0, 150, 8), QStringLiteral("PEDIDO : PED01-77"), negrito);
        b.texto(QRectF(150, 0, 40, 8), QStringLiteral("Pág %1 de %2").arg(c.pagina).arg(c.totalPaginas), arial,
            Qt::AlignRight | Qt::AlignVCenter);
        b.retangulo(QRectF(0, 10, 190, 8));
        b.texto(QRectF(2, 10, 100, 8), QStringLiteral("Cliente: JOSÉ & FILHOS {LTDA} <ME>"), arial);
        return b;
    };
    r.linhas = 3;
    r.detalhe = [=](int linha) {
        Banda b;
        b.altura = 120;
        b.texto(QRectF(0, 0, 20, 6), QStringLiteral("%1").arg(linha + 1, 2, 10, QLatin1Char('0')), arial);
        b.texto(QRectF(25, 0, 100, 6), QStringLiteral("AÇÚCAR CRISTAL 5KG"), arial);
        b.texto(QRectF(150, 0, 40, 6), QStringLiteral("1.234,56"), arial, Qt::AlignRight | Qt::AlignVCenter);
        b.linha(0, 7, 190, 7);
        b.preenchido(QRectF(0, 10, 1, 10));
        return b;
    };
    return r;
}

int contagem(const QByteArray& texto, const QByteArray& parte)
{
    return static_cast<int>(texto.count(parte));
}

TEST(ExportaRelatorio, FormatoPeloAlvo)
{
    EXPECT_EQ(Formato_Exportacao(QStringLiteral("pdf")), FormatoExportacao::PDF);
    EXPECT_EQ(Formato_Exportacao(QStringLiteral(" HTML ")), FormatoExportacao::HTML);
    EXPECT_EQ(Formato_Exportacao(QStringLiteral("Xls")), FormatoExportacao::XLS);
    EXPECT_EQ(Formato_Exportacao(QStringLiteral("JPG")), FormatoExportacao::JPG);
    EXPECT_EQ(Formato_Exportacao(QStringLiteral("RTF")), FormatoExportacao::RTF);
    EXPECT_FALSE(Formato_Exportacao(QStringLiteral("TELA")));
    EXPECT_FALSE(Formato_Exportacao(QStringLiteral("IMPRESSORA")));
    EXPECT_EQ(Extensao_Exportacao(FormatoExportacao::HTML), QStringLiteral(".HTML"));
}

// Every element at its page and place: mm from the page's corner (margin + band position).
TEST(ExportaRelatorio, HtmlComCadaElementoNoSeuLugar)
{
    const QByteArray html = Relatorio_Em_Html(relatorioExemploExportado());
    EXPECT_EQ(contagem(html, "<div class=\"pagina\" style=\"width:210.00mm;height:297.00mm\">"), 2);
    EXPECT_TRUE(html.contains("Pág 1 de 2"));
    EXPECT_TRUE(html.contains("Pág 2 de 2"));
    // Escaped, in UTF-8.
    EXPECT_TRUE(html.contains("Cliente: JOSÉ &amp; FILHOS {LTDA} &lt;ME&gt;"));
    // First item: band below the 20 mm header, at the 10 mm margins; the amount right-aligned.
    const QByteArray item
        = "left:35.00mm;top:30.00mm;width:100.00mm;height:6.00mm;font-family:'Arial';font-size:10.0pt;"
          "align-items:center;\">AÇÚCAR CRISTAL 5KG";
    EXPECT_TRUE(html.contains(item)) << html.left(3000).toStdString();
    EXPECT_TRUE(html.contains("left:160.00mm;top:30.00mm;width:40.00mm;height:6.00mm;font-family:'Arial';"
                              "font-size:10.0pt;justify-content:flex-end;text-align:right;align-items:center;\">"
                              "1.234,56"));
    EXPECT_TRUE(html.contains("font-weight:bold;"));
    // Rules and the solid bar as SVG in mm.
    EXPECT_TRUE(html.contains("<line x1=\"10\" y1=\"37\" x2=\"200\" y2=\"37\""));
    EXPECT_TRUE(html.contains("<rect x=\"10\" y=\"20\" width=\"190\" height=\"8\" fill=\"none\""));
    EXPECT_TRUE(html.contains("<rect x=\"10\" y=\"40\" width=\"1\" height=\"10\" fill=\"#000\"/>"));
}

TEST(ExportaRelatorio, RtfComQuadrosPosicionadosNaPagina)
{
    const QByteArray rtf = Relatorio_Em_Rtf(relatorioExemploExportado());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.endsWith("}\n"));
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}")) << "braces balanced";
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    EXPECT_EQ(contagem(rtf, "\\page "), 1);
    // Left 35 mm = 1984 twips, top 30 mm = 1701; a 6 mm line of 10 pt text moves down to its middle.
    EXPECT_TRUE(rtf.contains("\\posx1984\\posy")) << rtf.left(2000).toStdString();
    EXPECT_TRUE(rtf.contains("\\absw5669"));
    EXPECT_TRUE(rtf.contains("\\qr\\sl0\\f0\\fs20 1.234,56\\par"));
    EXPECT_TRUE(rtf.contains("\\b PEDIDO : PED01-77\\par"));
    // Accents as Unicode escapes, braces and backslashes escaped.
    EXPECT_TRUE(rtf.contains("A\\u199?\\u218?CAR CRISTAL 5KG"));
    EXPECT_TRUE(rtf.contains("JOS\\u201? & FILHOS \\{LTDA\\} <ME>"));
    EXPECT_TRUE(rtf.contains("\\dpline"));
    EXPECT_TRUE(rtf.contains("\\dprect"));
}

// The sheet read back by an independent reader (xlrd) from the compound file.
TEST(ExportaRelatorio, PlanilhaLidaPorOutroLeitor)
{
    // The system's Python, where the Debian package puts the reader (a Python of one's own may come first
    // in the path).
    QString python;
    for (const QString& candidato :
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) }) {
        QProcess verifica;
        verifica.start(candidato, { QStringLiteral("-c"), QStringLiteral("import xlrd") });
        if (!candidato.isEmpty() && verifica.waitForFinished(30000) && verifica.exitCode() == 0) {
            python = candidato;
            break;
        }
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is missing: scripts/dependencias.sh --testes";

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("PD_PED01-77.XLS"));
    ASSERT_TRUE(Exporta_Relatorio(relatorioExemploExportado(), FormatoExportacao::XLS, arquivo));
    QProcess leitor;
    leitor.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sys, xlrd\n"
                           "b = xlrd.open_workbook(sys.argv[1])\n"
                           "s = b.sheet_by_index(0)\n"
                           "print(s.name)\n"
                           "for r in range(s.nrows):\n"
                           "    print('|'.join(str(c.value) for c in s.row(r)))\n"),
            arquivo });
    ASSERT_TRUE(leitor.waitForFinished(30000));
    const QString saida = QString::fromUtf8(leitor.readAllStandardOutput());
    ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    const QStringList linhas = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Name; page 1: title, client, items 1 and 2; a blank row; page 2: title, client, item 3.
    ASSERT_GE(linhas.size(), 8) << saida.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Pedido PED01-77"));
    // Columns by left edge: 10 (title, item), 12 (client), 35 (description), 160 (amount, page).
    EXPECT_EQ(linhas[1], QStringLiteral("PEDIDO : PED01-77|||Pág 1 de 2"));
    EXPECT_EQ(linhas[2], QStringLiteral("|Cliente: JOSÉ & FILHOS {LTDA} <ME>||"));
    EXPECT_EQ(linhas[3], QStringLiteral("01||AÇÚCAR CRISTAL 5KG|1.234,56"));
    EXPECT_EQ(linhas[4], QStringLiteral("02||AÇÚCAR CRISTAL 5KG|1.234,56"));
    EXPECT_EQ(linhas[5], QStringLiteral("|||"));
    EXPECT_EQ(linhas[6], QStringLiteral("PEDIDO : PED01-77|||Pág 2 de 2"));
    EXPECT_EQ(linhas[8], QStringLiteral("03||AÇÚCAR CRISTAL 5KG|1.234,56"));
}

TEST(ExportaRelatorio, JpgComAsPaginasUmaSobAOutra)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("PD_PED01-77.JPG"));
    ASSERT_TRUE(Exporta_Relatorio(relatorioExemploExportado(), FormatoExportacao::JPG, arquivo));
    const QImage imagem(arquivo);
    ASSERT_FALSE(imagem.isNull());
    // 150 dpi: 1240 x 1754 pixels a page.
    EXPECT_EQ(imagem.width(), 1240);
    EXPECT_EQ(imagem.height(), 2 * 1754);
    // The solid bar of the first item (10-11 mm across, 40-50 mm down) is black; the margin white.
    const double pxPorMm = 150 / 25.4;
    EXPECT_LT(qGray(imagem.pixel(qRound(10.5 * pxPorMm), qRound(45 * pxPorMm))), 60);
    EXPECT_GT(qGray(imagem.pixel(qRound(5 * pxPorMm), qRound(45 * pxPorMm))), 200);
    // Second page: its header's box at 20 mm below the page's top (the darkest pixel around it).
    int escuro = 255;
    for (int y = -3; y <= 3; ++y)
        escuro = std::min(escuro, qGray(imagem.pixel(qRound(100 * pxPorMm), 1754 + qRound(20 * pxPorMm) + y)));
    EXPECT_LT(escuro, 128);
}

TEST(ExportaRelatorio, ArquivoQueNaoPodeSerGravado)
{
    QTemporaryDir pasta;
    for (const FormatoExportacao f : { FormatoExportacao::PDF, FormatoExportacao::HTML, FormatoExportacao::RTF,
             FormatoExportacao::XLS, FormatoExportacao::JPG })
        EXPECT_FALSE(Exporta_Relatorio(relatorioExemploExportado(), f, pasta.filePath(QStringLiteral("nao/existe/arquivo"))));
}

} // namespace
} // namespace pellurix
