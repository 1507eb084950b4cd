/*
 * Exercises the layout catalogue by prefix and by name, then the listing model from rows to a
 * finished PDF. The catalogue tests register small layouts under names of their own and look them
 * up in a different case. The listing test builds a model and its rows in memory, writes the PDF
 * and checks the text that pdftotext gets back from it.
 */
#include "reports/frame/forms/CatalogoLayouts.h"

#include "reports/frame/forms/ModeloListagem.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/TextoPdf.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace pellurix::relatorios {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// The two matching names are registered in reverse, so the expected order cannot come from
// registration. The other two show that the underscore counts as part of the prefix and that a
// match in the middle of a name is not enough.
TEST(CatalogoLayouts, PrefixoEmOrdemDeNomeSemCaixa)
{
    const RotinaLayout vazio = [](const DadosLayout&) { return RelatorioBandas {}; };
    Registra_Layout(QStringLiteral("CatTeste_b"), vazio);
    Registra_Layout(QStringLiteral("CatTeste_A"), vazio);
    Registra_Layout(QStringLiteral("CatTesteOutro"), vazio);
    Registra_Layout(QStringLiteral("OutroCatTeste"), vazio);
    EXPECT_EQ(Layouts_Do_Prefixo(QStringLiteral("cattESTE_")),
        (QStringList { QStringLiteral("CatTeste_A"), QStringLiteral("CatTeste_b") }));
    // An empty prefix yields no layouts, not the whole catalogue.
    EXPECT_TRUE(Layouts_Do_Prefixo(QString()).isEmpty());
    EXPECT_TRUE(Layouts_Do_Prefixo(QStringLiteral("SemNenhum")).isEmpty());
    EXPECT_NE(Layout_Registrado(QStringLiteral("cATteste_a")), nullptr);
    EXPECT_EQ(Layout_Registrado(QStringLiteral("CatTeste_C")), nullptr);
}

// The title carries the number of lines, so one comparison shows that both arguments arrived: two
// lines and "Documento" give "Documento (2)".
RelatorioBandas catalogoDocumentoTeste(const QStringList& linhas, const QString& titulo)
{
    RelatorioBandas r;
    r.titulo = titulo + QStringLiteral(" (%1)").arg(linhas.size());
    return r;
}

// A layout over a document's own data gets the arguments it was produced with; an unknown name raises, naming it.
TEST(CatalogoLayouts, LayoutDeDocumentoPorNome)
{
    Registra_Layout_Documento(QStringLiteral("CatDocTeste"), &catalogoDocumentoTeste);
    const QStringList linhas { QStringLiteral("a"), QStringLiteral("b") };
    const QString titulo = QStringLiteral("Documento");
    EXPECT_EQ(Monta_Layout_Documento(QStringLiteral("catdocteste"), linhas, titulo).titulo,
        QStringLiteral("Documento (2)"));
    // Reaching FAIL means nothing was thrown. An exception of a type not derived from
    // std::runtime_error escapes the handler and fails the test as well.
    try {
        Monta_Layout_Documento(QStringLiteral("CatDocAusente"), linhas, titulo);
        FAIL() << "an unknown layout was produced";
    } catch (const std::runtime_error& erro) {
        EXPECT_EQ(QString::fromUtf8(erro.what()), t("O modelo de relatório \"CatDocAusente\" não existe."));
    }
}

using ModeloListagemPdf = AmbienteTeste;

// Rows under the headings, a group per key, the column total to the cent and the count, across pages numbered once.
TEST_F(ModeloListagemPdf, ColunasGruposTotaisEPaginas)
{
    // The PDF's text is read with an external tool, so a machine without it skips the test instead
    // of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    // The data handed to the model holds only a pointer to these rows, so they must live until the
    // PDF has been written.
    LinhasRelatorio linhas;
    linhas.colunas = { QStringLiteral("GRUPO"), QStringLiteral("NOME"), QStringLiteral("VALOR") };
    for (int i = 0; i < 120; ++i) {
        // Rows 0 to 59 carry key 1 and rows 60 to 119 key 2, already in order, because a group
        // header appears at each change of key. One large value and 119 single cents make a lost
        // or repeated row visible in the total.
        linhas.adiciona({ i < 60 ? 1 : 2, QStringLiteral("ITEM %1").arg(i),
            QVariant::fromValue(i == 0 ? d("1234.56") : d("0.01")) });
    }
    ModeloListagem m;
    m.titulo = t("Listagem de Teste");
    m.rotulos = { QStringLiteral("C_Titulo") };
    ColunaListagem nome;
    nome.titulo = t("Nome");
    nome.largura = 80;
    nome.valor = campo(QStringLiteral("NOME"));
    ColunaListagem valor;
    valor.titulo = t("Valor");
    valor.largura = 40;
    valor.valor = campoDinheiro(QStringLiteral("VALOR"));
    valor.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    // Only this column sets a sum, so it alone is totalled; the name column has none.
    valor.soma = somaDe(QStringLiteral("VALOR"));
    m.colunas = { nome, valor };
    m.chaveGrupo = campo(QStringLiteral("GRUPO"));
    m.tituloGrupo = [](const LinhasRelatorio& l, int i) {
        return QStringLiteral("Grupo ") + l.texto(i, QStringLiteral("GRUPO"));
    };
    DadosLayout dados;
    dados.linhas = &linhas;
    // The model lists only the label's name; its text is found here under the same key.
    dados.rotulos.insert(QStringLiteral("C_Titulo"), t("Conta : CAIXA a DIVERSOS"));
    const QString pdf = pasta(QStringLiteral("listagem.pdf"));
    ASSERT_TRUE(Gera_PDF_Relatorio(Monta_Listagem(m, dados), pdf));
    const QString texto = teste::textoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(t("Conta : CAIXA a DIVERSOS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ITEM 0 ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ITEM 119")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Grupo 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Grupo 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.235,75"))); // 1234,56 + 119 x 0,01
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 120")));
    // One numbering over the whole report: the last page's number is the count every page shows.
    const QRegularExpressionMatch primeira = QRegularExpression(t("Página 1 de (\\d+)")).match(texto);
    ASSERT_TRUE(primeira.hasMatch()) << texto.toStdString();
    const int paginas = primeira.captured(1).toInt();
    // The rows must spill over at least one page break, otherwise the numbering checks below would
    // prove nothing about continuity.
    EXPECT_GE(paginas, 2);
    // As many page labels as pages means that no page lacks its number or shows it twice.
    EXPECT_EQ(texto.count(t("Página ")), paginas);
    // Both %1 markers take the same value, so with three pages the text sought is "Página 3 de 3".
    EXPECT_TRUE(texto.contains(t("Página %1 de %1").arg(paginas)));
}

} // namespace
} // namespace pellurix::relatorios
