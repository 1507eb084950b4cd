/*
 * Checks text reports from the placing of pieces on a page to the bytes that leave for the
 * printer. Imp_RDprint and the header and footer routines add pieces, with line, column and text,
 * to a RelatorioTexto; Gera_EscP turns its pages into bytes; the last test sends bytes to a queue
 * command, a file and a device path. Layout is checked piece by piece through linha and as a whole
 * by confereGabarito. The clock, the report identification and the queue command outlive a single
 * test, so they are put back after use.
 */
#include "platform/Relogio.h"
#include "shared/impressao/EscP.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/SaidaTexto.h"
#include "testsupport/AmbienteTeste.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

// Readable failures for lists of texts (found by argument-dependent look-up, so beside QStringList).
[[maybe_unused]] static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// The printer's bytes must equal the kept file. PELLURIX_GRAVAR_GABARITOS=1 rewrites the file instead
// (after a layout change, read the new file before keeping it).
void confereGabarito(const QByteArray& bytes, const char* nome)
{
    const QString caminho = QStringLiteral(PELLURIX_GABARITOS "/") + QString::fromLatin1(nome);
    // In rewriting mode the helper returns without comparing, so a run with the variable set says
    // nothing about the layout.
    if (qEnvironmentVariableIsSet("PELLURIX_GRAVAR_GABARITOS")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QByteArray esperado = f.readAll();
    // Sizes are compared first so that the loop can index both arrays by the same i. A failing
    // ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(bytes.size(), esperado.size()) << nome;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], esperado[i]) << nome << " byte " << i;
}

// The pieces of one line of a page, in the order printed.
QStringList linha(const RelatorioTexto& r, int pagina, int numero)
{
    QStringList textos;
    // The page number counts from 1 while paginas() counts from 0, and the page must exist, so
    // callers check the page count first. A line with nothing printed gives an empty list.
    for (const PecaTexto& p : r.paginas()[pagina - 1])
        if (p.linha == numero)
            textos << p.texto;
    return textos;
}

// Fixes what would change the printed bytes from run to run: the date and time in the header and
// the footer text kept in CONFIG.
class RelatorioTextoBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the UPDATE below needs the test database.
        BancoTeste::SetUp();
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0)));
        executarSql({ "UPDATE CONFIG SET CONTEUDO = 'Loja Modelo - fone 3333-4444' "
                      "WHERE SECAO_CAMPO = 'GERAL-TEXTORODAPERELATORIOS' AND FILIAL = 1" });
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so the fixed time is cleared before another
        // test runs.
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
};

// The convention every text report follows: set-up, header with a filter line, body lines with the page
// break, the last footer; 130 body lines make three pages of 66 lines.
TEST_F(RelatorioTextoBanco, RelatorioPadraoComQuebraDePaginaERodape)
{
    RelatorioTexto r;
    Configura_RDprint(r, 66, 9999, 137, TamanhoPadrao::S17cpp);
    const QString titulo = t("Relação de Cheques Pré-datados");
    const QString subtitulo = QStringLiteral("MATRIZ-001");
    Imprime_Cabecalho_RDprint(
        0, titulo, subtitulo, { QStringLiteral("Periodo: 01/03/2024 a 05/03/2024"), QStringLiteral("  ") }, r);
    EXPECT_EQ(r.iLinhaRelatorio, 6);
    for (int i = 1; i <= 130; ++i) {
        Imp_RDprint(r, QStringLiteral("TXT"), false, QStringLiteral("NORMAL"), QStringLiteral("COMP17"),
            r.iLinhaRelatorio, 1, QStringLiteral("Linha %1 do corpo").arg(i, 3, 10, QLatin1Char('0')), {}, 999);
        // The number arrives as text with a currency sign and one decimal, and the mask rebuilds
        // it: for i = 58, R$ 1.058,5 prints as 1.058,50.
        Imp_RDprint(r, QStringLiteral("NUM"), false, QStringLiteral("negrito"), QStringLiteral("COMP17"),
            r.iLinhaRelatorio, 120, QStringLiteral("R$ 1.%1,5").arg(i, 3, 10, QLatin1Char('0')),
            QStringLiteral("###,##0.00"), 999);
        // The line advances only after both pieces, so text and number share it, and before the
        // page-break check, which looks at the next line to be printed.
        ++r.iLinhaRelatorio;
        if (Verifica_Quebra_Pagina_RDprint(r, 66, 137, 0, 0)) {
            EXPECT_EQ(r.iLinhaRelatorio, 65) << "footer text line";
            // The break routine has printed the footer but no header, so the caller adds it. The
            // empty filter list keeps later headers to the title line.
            Imprime_Cabecalho_RDprint(0, titulo, subtitulo, {}, r);
        }
    }
    // The loop prints a footer only at a break, so the last page gets its own here, before the
    // report is closed.
    Imprime_Rodape_RDprint(r, 66, 137, 0, 0);
    r.fechar();

    ASSERT_EQ(r.paginas().size(), 3);
    // Page 1: box on lines 1-3, the filter on 4 (the blank one skipped), a blank line, body from 6 to 62.
    EXPECT_EQ(linha(r, 1, 1).value(0),
        QStringLiteral("+") + QString(94, u'#') + QStringLiteral("+") + QString(12, u'#') + QStringLiteral("+")
            + QString(27, u'#') + QStringLiteral("+"));
    // The cells are 94, 12 and 27 wide, and with four borders they make 137. The last two are
    // exactly filled by the unit name and by date, time and page number with a space on either
    // side.
    const QString linhaTitulo = linha(r, 1, 2).value(0);
    EXPECT_EQ(linhaTitulo.size(), 137);
    EXPECT_TRUE(linhaTitulo.endsWith(QStringLiteral("| MATRIZ-001 | 05/03/24 14:07 PAG 000001 |")));
    EXPECT_EQ(linha(r, 1, 62).value(0), QStringLiteral("Linha 057 do corpo"));
    EXPECT_TRUE(linha(r, 1, 63).isEmpty());
    EXPECT_EQ(linha(r, 1, 64), QStringList { QString(137, u'=') });
    EXPECT_EQ(linha(r, 1, 65).value(0).trimmed(), QStringLiteral("Loja Modelo - fone 3333-4444"));
    // Later pages: the title line alone, twice on line 1; the number masked right-aligned.
    EXPECT_EQ(linha(r, 2, 1).size(), 2);
    EXPECT_TRUE(linha(r, 2, 1).value(0).contains(QStringLiteral("PAG 000002")));
    EXPECT_EQ(linha(r, 2, 2), (QStringList { QStringLiteral("Linha 058 do corpo"), QStringLiteral("1.058,50") }));
    EXPECT_EQ(r.paginas()[1][3].texto, QStringLiteral("1.058,50"));
    EXPECT_EQ(r.paginas()[1][3].coluna, 122) << "mask of 10 from column 120";

    confereGabarito(Gera_EscP(r), "relatorio_padrao_137.prn");
}

TEST_F(RelatorioTextoBanco, CabecalhoDoRelatorioDe140Colunas)
{
    // The identification is shared by later reports, so it is emptied again below, before the
    // first check.
    identificacaoRelatorios().sIdentificacaoSistema = QStringLiteral("Pellurix 1.0 - Loja Modelo");
    RelatorioTexto r;
    Configura_RDprint(r, 66, 9999, 137, TamanhoPadrao::S17cpp);
    // The two sixes are margins on a line of 137: the frame runs from column 7 to column 131,
    // which is 125 columns. The second filter has an empty label, so its values x and y must not
    // take up lines.
    Imprime_Cabecalho_Relatorio_Texto(6, 6, QStringLiteral("VENDAS POR VENDEDOR"), QStringLiteral("|"),
        QStringLiteral("-"), QStringLiteral("="), QStringLiteral("Emissao"), QStringLiteral("01/03/2024 a 05/03/2024"),
        QStringLiteral("Todos"), true, { QStringLiteral("Vendedor"), QString(), QStringLiteral("Cliente") },
        { QStringLiteral("001"), QStringLiteral("x"), QStringLiteral("000010") },
        { QStringLiteral("009"), QStringLiteral("y"), QStringLiteral("000200") }, r);
    Imprime_Rodape_Relatorio_Texto(r, 0, QStringLiteral("Total de vendas: 12"));
    r.fechar();
    identificacaoRelatorios() = {};

    EXPECT_EQ(r.iColunaRelatorio, 7);
    // Two filters with a label: separator and content each; the bottom line after them, one blank line.
    EXPECT_EQ(r.iLinhaAposCabecalho, 13);
    // A vertical bar may stand only on the left border at 7 or the right one at 131, and no piece
    // may run past the right border. The end of a piece is its column plus its length minus 1.
    for (const PecaTexto& p : r.paginas().value(0)) {
        if (p.texto == QStringLiteral("|") && p.coluna != 7) {
            EXPECT_EQ(p.coluna, 131) << "right border";
        }
        EXPECT_LE(p.coluna + p.texto.size() - 1, 131) << p.texto.toStdString();
    }
    EXPECT_EQ(linha(r, 1, 1).value(0).size(), 125);
    EXPECT_EQ(linha(r, 1, 11).value(0), QStringLiteral("|") + QString(123, u'=') + QStringLiteral("|"));
    EXPECT_EQ(linha(r, 1, 62).value(0), QStringLiteral("Total de vendas: 12"));

    confereGabarito(Gera_EscP(r), "cabecalho_140.prn");
}

// These tests need the temporary folder and the message box but no database, so they rest on the
// lighter fixture.
class RelatorioTextoArquivo : public AmbienteTeste { };

// The configuration screen's test page: 130 lines of a file make two pages of 65 lines.
TEST_F(RelatorioTextoArquivo, ArquivoTextoEmPaginasDe65Linhas)
{
    const QString arquivo = pasta(QStringLiteral("_Spool_13.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Fourteen repeats give 140 digits, cut to 137 to fill the whole width of a COMP17 line.
    for (int i = 0; i < 130; ++i)
        f.write(QByteArray("1234567890").repeated(14).left(137) + "\r\n");
    // Closing flushes the buffered lines to disk before the file is read by name.
    f.close();

    const std::optional<RelatorioTexto> r = Compoe_Arquivo_Texto_RDprint(
        arquivo, QStringLiteral("NORMAL"), QStringLiteral("S17CPP"), QStringLiteral("OITO"));
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->paginas().size(), 2);
    // One piece for each line of the file, so 130 lines split evenly into 65 and 65, with no third
    // page.
    EXPECT_EQ(r->paginas()[0].size(), 65);
    EXPECT_EQ(r->paginas()[1].constLast().linha, 65);
    const QByteArray bytes = Gera_EscP(*r);
    // One form feed for each page, the last included, so the paper is also ejected at the end.
    EXPECT_EQ(bytes.count('\x0c'), 2);
    confereGabarito(bytes, "arquivo_130_linhas.prn");

    mensagens().responder(RespOK);
    // A missing file shows the message and gives an empty optional rather than a report without
    // pages.
    EXPECT_FALSE(Compoe_Arquivo_Texto_RDprint(
        pasta(QStringLiteral("falta.txt")), QStringLiteral("NORMAL"), QStringLiteral("S17CPP"), QStringLiteral("OITO"))
                     .has_value());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("nao foi encontrado")));
}

TEST_F(RelatorioTextoArquivo, PecasERotinasDeColuna)
{
    const struct {
        const char* tamanho;
        // 0 means the size is not known. Surrounding blanks are ignored, but case counts: comp17
        // gives 0 where COMP17 gives 137.
        int colunas;
    } fontes[] = { { "NORMAL", 80 }, { "COMP12", 96 }, { " COMP17 ", 137 }, { "COMP20", 160 }, { "EXPANDIDO", 68 },
        { "comp17", 0 }, { "", 0 } };
    for (const auto& c : fontes)
        EXPECT_EQ(Colunas_Por_Fonte(QString::fromLatin1(c.tamanho)), c.colunas) << c.tamanho;
    // The code always comes out 7 characters long: dots and outer blanks go, a short code is
    // padded with spaces on the right, and a long one keeps its last 7 characters, so 00000000123
    // becomes 0000123.
    EXPECT_EQ(Formata_Codigo_Produto_7(QStringLiteral("12.345")), QStringLiteral("12345  "));
    EXPECT_EQ(Formata_Codigo_Produto_7(QStringLiteral("1234567890")), QStringLiteral("4567890"));
    EXPECT_EQ(Formata_Codigo_Produto_7(QStringLiteral(" 000000001.23 ")), QStringLiteral("0000123"));

    RelatorioTexto r;
    r.abrir();
    // An empty number prints the mask's 0; a centred piece is centred on its column in the default pitch.
    Imp_RDprint(r, QStringLiteral("NUM"), false, QStringLiteral("NORMAL"), QStringLiteral("NORMAL"), 1, 10, {},
        QStringLiteral("#,##0.00"), 999);
    Imp_RDprint(r, QStringLiteral("TXT"), true, QStringLiteral("NEGRITO"), QStringLiteral("COMP17"), 2, 1,
        QStringLiteral("TOTAL"), {}, 40);
    ASSERT_EQ(r.paginas().value(0).size(), 2);
    EXPECT_EQ(r.paginas().value(0)[0].texto, QStringLiteral("0,00"));
    // The mask has 8 characters from column 10, and 0,00 has 4, so right-aligned it starts at 10 +
    // 8 - 4 = 14.
    EXPECT_EQ(r.paginas().value(0)[0].coluna, 14);
    // TOTAL has 5 characters, so centred on column 40 it starts at 40 - 2 = 38. The column 1 in
    // the call is not used, and the COMP17 asked for gives way to the default font.
    EXPECT_EQ(r.paginas().value(0)[1].coluna, 38);
    EXPECT_TRUE(r.paginas().value(0)[1].fonte.padrao);

    // Programming errors: the box, nothing printed.
    const struct {
        const char* tipo;
        const char* estilo;
        const char* tamanho;
        const char* mascara;
        // The centring column is checked even for a piece that is not centred: the loop passes
        // false for centring, and 0 is still refused.
        int centro;
        const char* mensagem;
    } erros[] = {
        { "TEXTO", "NORMAL", "NORMAL", "", 999, "sTipo deve ser TXT ou NUM" },
        { "TXT", "NORMAL", "NORMAL", "", 0, "iColCentralizar deve ser maior que zero" },
        { "TXT", "GRIFADO", "NORMAL", "", 999, "e foi passado : GRIFADO" },
        { "TXT", "NORMAL", "COMP15", "", 999, "sTamanhoFonte deve ser" },
        { "NUM", "NORMAL", "NORMAL", "", 999, "sMascaraNum nao pode ser vazio" },
        // A number that does not read is no 0,00 on paper.
        { "NUM", "NORMAL", "NORMAL", "#,##0.00", 999, "sConteudo deve ser um número pois sTipo foi passado NUM" },
    };
    for (const auto& e : erros) {
        mensagens().responder(RespOK);
        Imp_RDprint(r, QString::fromLatin1(e.tipo), false, QString::fromLatin1(e.estilo),
            QString::fromLatin1(e.tamanho), 3, 1, QStringLiteral("x"), QString::fromLatin1(e.mascara), e.centro);
        // The expected text is read as UTF-8 because one of the messages holds an accented letter.
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(e.mensagem))) << e.mensagem;
    }
    // Still the two pieces placed before the loop, so none of the refused calls printed anything.
    EXPECT_EQ(r.paginas().value(0).size(), 2);
}

TEST(EscP, TextoDaImpressoraSemAcentosNemComandos)
{
    // Accented letters lose their accent instead of going out as codes that the printer might show
    // as other characters.
    EXPECT_EQ(Texto_Impressora(t("Ação São João")), QByteArray("Acao Sao Joao"));
    // A stored text holding ESC or a form feed cannot drive the printer.
    EXPECT_EQ(Texto_Impressora(t("A\x1b@B\x0c€")), QByteArray("A @B ?"));
}

TEST(SaidaTexto, FilaDeImpressaoPorVetorDeArgumentos)
{
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("fila.prn"));
    // tee stands in for the queue client: it receives the bytes on its standard input.
    definirComandoFilaImpressao({ QStringLiteral("tee"), { destino } });
    const QByteArray bytes("\x1b@linha 1\r\n\x0c", 13);
    // The queue name holds a semicolon and a second command. A shell would split it there, whereas
    // an argument list hands it over as plain text.
    const ResultadoSaida ok
        = Envia_Fila_Impressao(bytes, QStringLiteral("EPSON_LX300; rm -rf ~"), QStringLiteral("Teste"));
    EXPECT_TRUE(ok.ok) << ok.erro.toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    // The false command exits with a failure status, which must come back as a refusal with an
    // error text rather than as a sent job.
    definirComandoFilaImpressao({ QStringLiteral("false"), {} });
    const ResultadoSaida recusada = Envia_Fila_Impressao(bytes, QStringLiteral("EPSON"), QStringLiteral("Teste"));
    EXPECT_FALSE(recusada.ok);
    EXPECT_TRUE(recusada.erro.contains(QStringLiteral("recusou")));
    // A queue name of only blanks is refused as well.
    EXPECT_FALSE(Envia_Fila_Impressao(bytes, QStringLiteral(" "), {}).ok);
    definirComandoFilaImpressao({});

    const QString arquivo = pasta.filePath(QStringLiteral("saida.prn"));
    EXPECT_TRUE(Grava_Arquivo_Impressao(bytes, arquivo).ok);
    // The device routine must add to the file just written, not replace it, so the contents read
    // back are the bytes twice.
    EXPECT_TRUE(Envia_Dispositivo_Impressao(bytes, arquivo).ok);
    QFile g(arquivo);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), bytes + bytes);
    // A device path that does not exist is an error: the routine must not create a plain file
    // there and report success.
    EXPECT_FALSE(Envia_Dispositivo_Impressao(bytes, pasta.filePath(QStringLiteral("lp9"))).ok);
}

} // namespace
} // namespace pellurix
