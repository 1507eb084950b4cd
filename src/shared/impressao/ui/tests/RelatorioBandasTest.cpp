#include "shared/impressao/ui/RelatorioBandas.h"

#include "shared/impressao/CodigoBarras.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/ui/PreviaTexto.h"
#include "testsupport/TextoPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

using ::pellurix::teste::textoDoPdf;

// Sales by seller: a logo and title on every page, "Página x de y", a group per seller with its total,
// a summary; 90 rows make more than one page.
RelatorioBandas relatorioExemplo(const QImage& logo)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Vendas por vendedor");
    const QFont titulo(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    const QFont normal(QStringLiteral("DejaVu Sans"), 9);
    const qreal w = r.larguraUtil();
    r.cabecalhoPagina = [=](const ContextoPagina&) {
        Banda b;
        b.altura = 20;
        b.imagem(QRectF(0, 0, 18, 18), logo)
            .texto(QRectF(20, 0, w - 20, 18), QStringLiteral("Vendas por vendedor"), titulo);
        b.linha(0, 19, w, 19);
        return b;
    };
    r.rodapePagina = [=](const ContextoPagina& c) {
        Banda b;
        b.altura = 8;
        b.texto(QRectF(0, 1, w, 6), QStringLiteral("Página %1 de %2").arg(c.pagina).arg(c.totalPaginas), normal,
            Qt::AlignRight);
        return b;
    };
    r.linhas = 90;
    const auto vendedor = [](int linha) { return QStringLiteral("Vendedor %1").arg(linha / 30 + 1); };
    r.detalhe = [=](int linha) {
        Banda b;
        b.altura = 6;
        b.texto(QRectF(5, 0, 80, 6), QStringLiteral("Pedido %1").arg(1000 + linha), normal);
        b.texto(QRectF(w - 40, 0, 40, 6), QStringLiteral("10,00"), normal, Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    GrupoBandas grupo;
    grupo.chave = vendedor;
    grupo.cabecalho = [=](int linha) {
        Banda b;
        b.altura = 8;
        b.texto(QRectF(0, 1, w, 6), vendedor(linha), QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
        return b;
    };
    grupo.rodape = [=](int linha) {
        Banda b;
        b.altura = 8;
        b.texto(QRectF(0, 1, w, 6), QStringLiteral("Total do %1: 300,00").arg(vendedor(linha)), normal, Qt::AlignRight);
        return b;
    };
    r.grupos = { grupo };
    r.sumario = [=]() {
        Banda b;
        b.altura = 10;
        b.texto(QRectF(0, 2, w, 6), QStringLiteral("Total geral: 900,00"), titulo, Qt::AlignRight);
        return b;
    };
    return r;
}

TEST(RelatorioBandas, PdfComCabecalhoGruposRodapeENumeracao)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
    QTemporaryDir pasta;
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString pdf = pasta.filePath(QStringLiteral("vendas.pdf"));
    RelatorioBandas r = relatorioExemplo(logo);
    ASSERT_TRUE(Gera_PDF_Relatorio(r, pdf));
    if (qEnvironmentVariableIsSet("PELLURIX_GUARDAR_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("PELLURIX_GUARDAR_PDF"));

    const QString texto = textoDoPdf(pdf);
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // 90 rows of 6 mm, three groups and a summary on A4: three pages.
    ASSERT_EQ(paginas.size(), 3) << texto.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Vendas por vendedor")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de 3").arg(i + 1)));
    }
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Vendedor 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total do Vendedor 2: 300,00")));
    EXPECT_LT(texto.indexOf(QStringLiteral("Pedido 1059")), texto.indexOf(QStringLiteral("Total do Vendedor 2")));
    EXPECT_LT(texto.indexOf(QStringLiteral("Total do Vendedor 2")), texto.indexOf(QStringLiteral("Vendedor 3")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Total geral: 900,00")));

    // Two copies: the same pages again, numbered from 1.
    r.copias = 2;
    ASSERT_TRUE(Gera_PDF_Relatorio(r, pdf));
    const QStringList duas = textoDoPdf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(duas.size(), 6);
    EXPECT_TRUE(duas[3].contains(QStringLiteral("Página 1 de 3")));

    EXPECT_FALSE(Gera_PDF_Relatorio(r, pasta.filePath(QStringLiteral("nao/existe/vendas.pdf"))));
}

QString saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Codes read back by zbar from the page rendered as a person's scanner would see it; the document
// information as pdfinfo shows it; the folder holds the PDF alone (written whole, nothing left beside it).
TEST(RelatorioBandas, CodigosLegiveisEInformacaoDoPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is missing: scripts/dependencias.sh --testes";
    const QByteArray url = "https://www.exemplo.gov.br/qrcode?p=35261212345678000195650010000001231000001234|2|1|1|"
                           "ABCDEF0123456789";
    RelatorioBandas r;
    r.tamanhoPagina = QPageSize(QSizeF(80, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    r.margens = QRectF(2, 2, 2, 2);
    r.alturaPeloConteudo = true;
    r.sumario = [&] {
        Banda b;
        b.qrCode(QRectF(0, 0, 76, 40), Matriz_QRCode(url));
        b.codigoBarras(
            QRectF(5, 45, 66, 15), Barras_Code128(QStringLiteral("35261212345678000195650010000001231000001234")));
        b.altura = 60;
        return b;
    };
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("codigos.pdf"));
    InfoPDF info;
    info.titulo = QStringLiteral("DANFE - Nota fiscal nº 000.000.123");
    info.palavrasChave = QStringLiteral("Número:000.000.123; Destinatário: JOSÉ");
    ASSERT_TRUE(Grava_Arquivo_Inteiro(pdf, PDF_Relatorios({ r }, info)));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList { QStringLiteral("codigos.pdf") });

    const QString dados = saidaDe(QStringLiteral("pdfinfo"), { pdf });
    EXPECT_TRUE(dados.contains(QStringLiteral("Title:           DANFE - Nota fiscal nº 000.000.123")))
        << qPrintable(dados);
    EXPECT_TRUE(dados.contains(QStringLiteral("Keywords:        Número:000.000.123; Destinatário: JOSÉ")));
    EXPECT_TRUE(dados.contains(QStringLiteral("Creator:         Pellurix")));
    // The roll: as long as its content (2 + 60 + 2 mm), not the 100 mm of its size.
    EXPECT_TRUE(dados.contains(QStringLiteral("Page size:       227 x 181 pts"))) << qPrintable(dados);

    const QString png = pasta.filePath(QStringLiteral("codigos"));
    saidaDe(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
            png });
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
        { QStringLiteral("--quiet"), QStringLiteral("--raw"), png + QStringLiteral(".png") });
    ASSERT_TRUE(zbar.waitForFinished(60000));
    const QByteArray lidos = zbar.readAllStandardOutput();
    EXPECT_TRUE(lidos.contains(url + '\n')) << lidos.constData();
    EXPECT_TRUE(lidos.contains("35261212345678000195650010000001231000001234\n")) << lidos.constData();
}

// Documents chained in one job number their own pages; the title prints once and the column header on
// every page; a memo grows with its text and a turned text keeps its box.
TEST(RelatorioBandas, DocumentosEncadeadosTituloColunasEMemos)
{
    const QFont fonte(QStringLiteral("DejaVu Sans"), 9);
    const auto documento = [&](int linhas) {
        RelatorioBandas r;
        r.bandaTitulo = [] {
            Banda b;
            b.altura = 20;
            b.texto(QRectF(0, 0, 100, 10), QStringLiteral("TITULO"), QFont());
            return b;
        };
        r.cabecalhoColunas = [] {
            Banda b;
            b.altura = 6;
            b.texto(QRectF(0, 0, 100, 6), QStringLiteral("COLUNAS"), QFont());
            return b;
        };
        r.rodapePagina = [](const ContextoPagina& c) {
            Banda b;
            b.altura = 6;
            b.texto(QRectF(0, 0, 100, 6), QStringLiteral("Página %1 de %2").arg(c.pagina).arg(c.totalPaginas), QFont());
            return b;
        };
        r.linhas = linhas;
        r.detalhe = [](int) {
            Banda b;
            b.altura = 10;
            return b;
        };
        return r;
    };
    const QList<PaginaRelatorio> paginas = Paginas_Relatorios({ documento(60), documento(3) });
    ASSERT_EQ(paginas.size(), 4);
    QStringList textos;
    for (const PaginaRelatorio& p : paginas) {
        QStringList daPagina;
        for (const ElementoBanda& e : p.elementos)
            if (!e.texto.isEmpty())
                daPagina << e.texto;
        textos << daPagina.join(u'|');
    }
    EXPECT_EQ(textos[0], QStringLiteral("TITULO|COLUNAS|Página 1 de 3"));
    EXPECT_EQ(textos[1], QStringLiteral("COLUNAS|Página 2 de 3"));
    EXPECT_EQ(textos[3], QStringLiteral("TITULO|COLUNAS|Página 1 de 1"));

    Banda b;
    b.altura = 5;
    b.memo(QRectF(0, 2, 30, 4), QString(200, u'x').replace(QStringLiteral("xxxxxxxxxx"), QStringLiteral("palavra ")),
        fonte);
    EXPECT_GT(b.altura, 20);
    EXPECT_EQ(b.elementos.first().area.bottom(), b.altura);
    b.textoGirado(QRectF(0, 0, 10, 40), QStringLiteral("CANHOTO"), fonte, 90);
    EXPECT_EQ(b.ultimo().rotacao, 90);
    EXPECT_LT(Largura_Texto(QStringLiteral("i"), fonte), Largura_Texto(QStringLiteral("MMMM"), fonte));
}

// A foot only on page 1 leaves later pages their whole height; a band kept off page 1 opens page 2 even when
// it would fit.
TEST(RelatorioBandas, RodapeSoNaPrimeiraEBandaQueComecaNaSegunda)
{
    const auto documento = [](int linhas, int paginaMinima) {
        RelatorioBandas r;
        r.margens = QRectF(10, 10, 10, 10);
        r.rodapePagina = [](const ContextoPagina& c) {
            Banda b;
            b.altura = c.pagina == 1 ? 200 : 0;
            return b;
        };
        r.linhas = linhas;
        r.detalhe = [](int) {
            Banda b;
            b.altura = 10;
            b.texto(QRectF(0, 0, 10, 10), QStringLiteral("L"), QFont());
            return b;
        };
        r.sumario = [paginaMinima] {
            Banda b;
            b.altura = 10;
            b.paginaMinima = paginaMinima;
            b.texto(QRectF(0, 0, 10, 10), QStringLiteral("FIM"), QFont());
            return b;
        };
        return r;
    };
    const auto linhasPorPagina = [](const QList<PaginaRelatorio>& paginas) {
        QList<int> n;
        for (const PaginaRelatorio& p : paginas) {
            int l = 0;
            for (const ElementoBanda& e : p.elementos)
                l += e.texto == QStringLiteral("L");
            n << l;
        }
        return n;
    };
    // A4: 277 mm between the margins; 77 on page 1 above its foot.
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(documento(40, 0));
    EXPECT_EQ(linhasPorPagina(paginas), (QList<int> { 7, 27, 6 }));
    EXPECT_EQ(Paginas_Relatorio(documento(2, 0)).size(), 1);
    const QList<PaginaRelatorio> adiada = Paginas_Relatorio(documento(2, 2));
    ASSERT_EQ(adiada.size(), 2);
    EXPECT_EQ(adiada[1].elementos.first().texto, QStringLiteral("FIM"));
}

// The picture of a text report keeps each page and piece where the printer puts them.
TEST(RelatorioBandas, PreviaDoRelatorioTexto)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
    RelatorioTexto texto;
    texto.titulo = QStringLiteral("Teste");
    texto.abrir();
    FonteTexto negrito = FonteTexto::doTamanho(TamanhoFonte::Expandido);
    negrito.negrito = true;
    texto.imprimir(1, 1, QStringLiteral("PEDIDO PED01-77"), negrito);
    texto.imprimir(2, 1, QString(137, u'='));
    texto.imprimir(3, 100, QStringLiteral("1.234,56"), FonteTexto::doTamanho(TamanhoFonte::Comp17));
    texto.novaPagina();
    texto.imprimir(64, 1, QStringLiteral("Fim"), FonteTexto::doTamanho(TamanhoFonte::Normal));
    texto.fechar();

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("texto.pdf"));
    ASSERT_TRUE(Gera_PDF_Relatorio(Relatorio_Texto_Em_Bandas(texto), pdf));
    if (qEnvironmentVariableIsSet("PELLURIX_GUARDAR_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("PELLURIX_GUARDAR_PDF") + QStringLiteral(".texto.pdf"));
    const QStringList paginas = textoDoPdf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("PEDIDO PED01-77")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("1.234,56")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Fim")));
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

// The page on which each text first appears, and every page footer's text.
struct SecoesLidas {
    QMap<QString, int> pagina;
    QStringList rodapes;
};

SecoesLidas secoesLidas(const RelatorioBandas& r)
{
    SecoesLidas lidas;
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(r);
    for (int p = 0; p < paginas.size(); ++p)
        for (const ElementoBanda& e : paginas[p].elementos) {
            if (e.texto.startsWith(QStringLiteral("Pág ")))
                lidas.rodapes << e.texto;
            else if (!lidas.pagina.contains(e.texto))
                lidas.pagina.insert(e.texto, p + 1);
        }
    return lidas;
}

Banda secoesTexto(const QString& texto, qreal altura = 6)
{
    Banda b;
    b.altura = altura;
    b.texto(QRectF(0, 0, 100, altura), texto, QFont(QStringLiteral("DejaVu Sans"), 8));
    return b;
}

// A dataset of `linhas` rows of "<nome> n", its title, column header and the sum of its values (n each).
SecaoBandas secoesConjunto(const QString& nome, int linhas)
{
    SecaoBandas s;
    s.bandaTitulo = [=] { return secoesTexto(QStringLiteral("Título ") + nome); };
    s.cabecalhoColunas = [=] { return secoesTexto(QStringLiteral("Colunas ") + nome); };
    s.linhas = linhas;
    s.detalhe = [=](int linha) { return secoesTexto(nome + QStringLiteral(" %1").arg(linha + 1)); };
    s.sumario = [=] {
        return secoesTexto(QStringLiteral("Soma ") + nome + QStringLiteral(": %1").arg(linhas * (linhas + 1) / 2));
    };
    return s;
}

// Three datasets follow each other, each with its title, its column header (again on its later pages) and its
// own sum; the pages are numbered once over the whole report.
TEST(RelatorioBandas, TresConjuntosSeguidosNumaNumeracao)
{
    RelatorioBandas r;
    static_cast<SecaoBandas&>(r) = secoesConjunto(QStringLiteral("A"), 30);
    r.secoes = { secoesConjunto(QStringLiteral("B"), 40), secoesConjunto(QStringLiteral("C"), 5) };
    r.rodapePagina = [](const ContextoPagina& c) {
        return secoesTexto(QStringLiteral("Pág %1 de %2").arg(c.pagina).arg(c.totalPaginas));
    };
    const SecoesLidas lidas = secoesLidas(r);
    // 277 mm of body less the 6 mm footer: 45 bands of 6 mm a page.
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("Título A")), 1);
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("Soma A: 465")), 1);
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("Título B")), 1);
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("B 10")), 1);
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("B 11")), 2);
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("Soma B: 820")), 2);
    EXPECT_EQ(lidas.pagina.value(QStringLiteral("Soma C: 15")), 2);
    // Page 2 opens with B's column header; A's never appears there.
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(r);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(paginas[1].elementos.first().texto, QStringLiteral("Colunas B"));
    QStringList textosDaPagina2;
    for (const ElementoBanda& e : paginas[1].elementos)
        textosDaPagina2 << e.texto;
    EXPECT_EQ(textosDaPagina2.count(QStringLiteral("Colunas B")), 1);
    EXPECT_FALSE(textosDaPagina2.contains(QStringLiteral("Colunas A")));
    EXPECT_EQ(textosDaPagina2.count(QStringLiteral("Colunas C")), 1);
    EXPECT_EQ(lidas.rodapes, (QStringList { QStringLiteral("Pág 1 de 2"), QStringLiteral("Pág 2 de 2") }));
}

// A group kept together starts the next page when the rest of this one cannot hold it; one taller than a
// page still starts where it is.
TEST(RelatorioBandas, GrupoMantidoJuntoPassaParaAProximaPagina)
{
    for (const bool junto : { false, true }) {
        RelatorioBandas r;
        r.linhas = 60; // groups of 20 rows of 6 mm: 132 mm each with header and footer
        r.detalhe = [](int linha) { return secoesTexto(QStringLiteral("Linha %1").arg(linha + 1)); };
        GrupoBandas g;
        g.chave = [](int linha) { return QString::number(linha / 20); };
        g.cabecalho = [](int linha) { return secoesTexto(QStringLiteral("Grupo %1").arg(linha / 20 + 1)); };
        g.rodape = [](int linha) { return secoesTexto(QStringLiteral("Fim %1").arg(linha / 20 + 1)); };
        g.manterJunto = junto;
        r.grupos = { g };
        const SecoesLidas lidas = secoesLidas(r);
        // Two groups fill 264 of the 277 mm: the third starts on page 1 unless kept together.
        EXPECT_EQ(lidas.pagina.value(QStringLiteral("Grupo 3")), junto ? 2 : 1) << junto;
        EXPECT_EQ(lidas.pagina.value(QStringLiteral("Fim 3")), 2);
        EXPECT_EQ(lidas.pagina.value(QStringLiteral("Grupo 2")), 1);
    }
}

} // namespace
} // namespace pellurix
