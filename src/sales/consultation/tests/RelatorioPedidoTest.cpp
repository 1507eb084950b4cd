/*
 * Exports and prints a saved order through the graphic report code and reads the results back:
 * PDFs as text and page counts through command-line tools, the other formats from their files. The
 * fixture stores the order, its customer and two instalments; the tests add the items themselves,
 * because the number of items decides how a half page is laid out. For the exports, the layout
 * name in the shared current-print state selects the page. The printer source, the half-page
 * question and the graphic sink are replaceable hooks that have to be cleared again.
 */
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/TextoPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>

namespace pellurix {
namespace {

class ImpressoraEscritorio : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Escritorio") }; }
    QString padrao() const override { return QStringLiteral("Escritorio"); }
};

using ::pellurix::teste::textoDoPdf;

// Runs pdfinfo and reads the number on its "Pages:" line. If the tool does not start or prints no
// such line the result is 0, which makes the page checks fail instead of passing by accident.
int paginasDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { pdf });
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype i = info.indexOf(QStringLiteral("Pages:"));
    // Skips the 6 characters of "Pages:", cuts at the line end and trims, so "Pages:     2"
    // followed by a new line gives 2.
    return i < 0 ? 0 : info.mid(i + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

// A saved order (9401) of as many items as the test asks, with an instalment numbered 0 and a quote (9402).
class RelatorioPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Skipping in SetUp keeps the test body from running, while TearDown is still called.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
        reiniciarImpressaoCorrente();
        definirFonteImpressoras(std::make_unique<ImpressoraEscritorio>());
        // Instalment 0 is 10 in cash and instalment 1 is 1234.5 by boleto, so a test can tell
        // which of them a layout shows. The existing company name and address are deleted first,
        // leaving the inserted ones as the only values. Each insert into CONFIG computes its key
        // afresh and so counts the row added just before it.
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (7, 'MARIA APARECIDA', 1)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, PESSOA, INSC_EST_RG) VALUES (9401, 'JOSE DA SILVA', 'F', "
            "NULL)",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (941, 'DINHEIRO', 'DINHEIRO', "
            "'DIN')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (942, 'BOLETO', 'BOLETO', "
            "'BOLETO')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_VALOR, DESCONTO_PERCENT, FRETE, ACRESC_W15, "
            "VR_TOTAL_LIQUIDO) "
            "VALUES (9401, 'PED', 'PED01-41', 1, 1, 9401, 7, '2026-03-05', '14:30:00', 1, 0, 5, 0, 0)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, ENDERECO, NUMERO_ENDE, BAIRRO, CIDADE, ESTADO, CEP, "
            "PERIODO_ENTREGA) VALUES (9401, 'JOSE DA SILVA', 'QD 1', '2', 'ASA SUL', 'BRASILIA', 'DF', '70000-000', "
            "'MATUTINO')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (9401, 0, 941, "
            "'2026-03-05', 10)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (9401, 1, 942, "
            "'2026-04-05', 1234.5)",
            "DELETE FROM CONFIG WHERE SECAO_CAMPO IN ('PEDIDO-NOMEEMPRESA', 'PEDIDO-ENDERECO')",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'PEDIDO-NOMEEMPRESA', 'LOJA MODELO LTDA', 1 FROM CONFIG",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'PEDIDO-ENDERECO', 'SCS QUADRA 2 - BRASILIA-DF', 1 FROM CONFIG",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'PEDIDO-RODAPE1', 'OBRIGADO PELA PREFERENCIA', 1 FROM CONFIG",
        });
    }
    void TearDown() override
    {
        definirFonteImpressoras(nullptr);
        // Drops the handler that a test may have installed, since it can refer to a local variable
        // of that test.
        definirEscolhaModoMeiaPagina({});
        BancoTeste::TearDown();
    }
    // Adds products GP1 to GPn and one order line for each, with quantity 1.5 and total 3; three
    // items therefore add up to 9,00. Numbering restarts at 1 on each call, so a second call with
    // a positive count would repeat codes and line numbers. A count of 0 adds nothing.
    void itens(int n)
    {
        for (int i = 1; i <= n; ++i) {
            // The array keeps the built strings alive while executarSql reads them through their
            // c_str() pointers.
            const std::string sql[] = {
                "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA) VALUES ('GP" + std::to_string(i) + "', 'PRODUTO GRAFICO "
                    + std::to_string(i) + "', 'UN')",
                "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) VALUES (9401, "
                    + std::to_string(i) + ", 'GP" + std::to_string(i) + "', 1.5, 3)",
            };
            executarSql({ sql[0].c_str(), sql[1].c_str() });
        }
    }
    // With PELLURIX_IMAGENS_IMPRESSAO set, keeps a copy of an exported file there for a person to open.
    void guardarArquivo(const QString& arquivo)
    {
        const QString pasta = qEnvironmentVariable("PELLURIX_IMAGENS_IMPRESSAO");
        // QFile::copy does not overwrite, so a copy left from an earlier run stays as it was.
        if (!pasta.isEmpty())
            QFile::copy(arquivo, pasta + QLatin1Char('/') + QFileInfo(arquivo).fileName());
    }
    // With PELLURIX_IMAGENS_IMPRESSAO set, keeps renderings of the first pages there for a person to look at.
    void guardarImagem(const QString& pdf, const char* nome)
    {
        const QString pasta = qEnvironmentVariable("PELLURIX_IMAGENS_IMPRESSAO");
        if (pasta.isEmpty())
            return;
        const QString destino = pasta + QLatin1Char('/') + QString::fromLatin1(nome);
        // Renders pages 1 to 2 at 90 dpi. The last argument is a prefix, to which the tool adds
        // the page number and extension. The exit code is ignored, so a missing tool does not fail
        // the test.
        QProcess::execute(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), pdf, destino });
    }
};

TEST_F(RelatorioPedido, PaginaInteiraEmPdf)
{
    itens(3);
    // Written in lower case on purpose for the comparison: other tests use capitals, and the
    // layout must be recognised either way.
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("a-pagina_inteira_a4.lay");
    QString arquivo;
    ASSERT_TRUE(Exporta_PDF(9401, &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("PD_PED01-41.PDF"));
    guardarImagem(arquivo, "pedido_pagina_inteira");
    const QString texto = textoDoPdf(arquivo);
    // The expected texts pin down the formatting: the seller appears by first name with the code
    // padded to three digits, 3 items of 3 give 9,00, and each instalment shows its plan's
    // abbreviation, amount and short date. The literals hold accents, hence the conversion from
    // UTF-8.
    for (const char* esperado : { "LOJA MODELO LTDA", "PEDIDO : PED01-41", "SEM EFEITO FISCAL",
             "Vendedor : MARIA (007)", "JOSE DA SILVA", "Endereço (End. Entrega):", "PRODUTO GRAFICO 3",
             "Sub - Total :", "9,00", "A pagar =", "DIN: 10,00 - 05/03/26", "BOLETO: 1.234,50 - 05/04/26",
             "MATUTINO Lei 4.640/2011", "OBRIGADO PELA PREFERENCIA", "1 - " })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(paginasDoPdf(arquivo), 1);
}

TEST_F(RelatorioPedido, OrcamentoSemValoresDosItens)
{
    itens(2);
    // Turns the saved order into a quote in place, so its items and instalments stay attached to
    // key 9401.
    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'ORC', NR_PED_ORC_OS = 'ORC01-41' WHERE CHAVE_TABELA = 9401" });
    impressaoCorrente().bOmitirValorItens = true;
    QString arquivo;
    // Names the target directly instead of going through the export function, and no layout file
    // is set.
    ASSERT_TRUE(Imprime_Pedido_Grafico(9401, QStringLiteral("PDF"), &arquivo));
    const QString texto = textoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("ORÇAMENTO : ORC01-41")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Vr. Unit.")));
    EXPECT_FALSE(texto.contains(QStringLiteral("1,50")));
    // The boleto instalment is still in the database, so its absence comes from the way this
    // document is printed.
    EXPECT_FALSE(texto.contains(QStringLiteral("BOLETO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A pagar ="))); // the totals stay
}

TEST_F(RelatorioPedido, MeiaPaginaPorQuantidadeDeItens)
{
    // Twelve items still fit on one half page, so this first export must not ask anything.
    itens(12);
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("6-MEIA_PAGINA.LAY");
    int perguntas = 0;
    // Counts how often the question is asked and answers 1, the choice that lets the order
    // continue on further half pages.
    definirEscolhaModoMeiaPagina([&perguntas] {
        ++perguntas;
        return 1;
    });
    QString arquivo;
    ASSERT_TRUE(Exporta_PDF(9401, &arquivo));
    guardarImagem(arquivo, "pedido_meia_pagina");
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(paginasDoPdf(arquivo), 1);
    QString texto = textoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL QTDE:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("18"))); // 12 x 1,5
    EXPECT_TRUE(texto.contains(QStringLiteral("BOLETO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("DIN."))); // instalment 0 is not shown here
    EXPECT_TRUE(texto.contains(QStringLiteral("Ass. Cliente:")));

    // 13 items ask; half pages continue.
    itens(0);
    // The thirteenth item is inserted by hand because the helper would start again from GP1.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA) VALUES ('GP13', 'PRODUTO GRAFICO 13', 'UN')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) VALUES (9401, 13, 'GP13', 1, "
        "3)" });
    ASSERT_TRUE(Exporta_PDF(9401, &arquivo));
    guardarImagem(arquivo, "pedido_meia_pagina_continua");
    // The question comes once for the whole export, not once for each page.
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(paginasDoPdf(arquivo), 2);
    texto = textoDoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("C o n t i n u a....")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Pág 2 de 2")));
}

TEST_F(RelatorioPedido, DuasViasNumaFolhaOuDuasCopiasA4)
{
    // With 12 items both copies share one sheet, which is why a single page holds the order number
    // 4 times, twice in each copy.
    itens(12);
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("7-MEIA_PAGINA_2_VIAS.LAY");
    QString arquivo;
    ASSERT_TRUE(Exporta_PDF(9401, &arquivo));
    guardarImagem(arquivo, "pedido_duas_vias");
    EXPECT_EQ(paginasDoPdf(arquivo), 1);
    EXPECT_EQ(textoDoPdf(arquivo).count(QStringLiteral("PEDIDO : PED01-41")), 4); // title and top line of each copy

    // One item more and the copies no longer share a sheet: the user is told, and the output
    // becomes 2 pages, one A4 page for each copy.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA) VALUES ('GP13', 'PRODUTO GRAFICO 13', 'UN')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL) VALUES (9401, 13, 'GP13', 1, "
        "3)" });
    mensagens().responder(RespOK);
    ASSERT_TRUE(Exporta_PDF(9401, &arquivo));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Sua impressão será enviada no modo A4 com 2 vias.")));
    EXPECT_EQ(paginasDoPdf(arquivo), 2);
}

// The e-mail attachments: the same layout as the printed page in each file kind, beside the PDF in
// "Enviados\".
TEST_F(RelatorioPedido, ExportacoesParaAnexo)
{
    itens(3);
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("6-MEIA_PAGINA.LAY");
    QString arquivo;
    ASSERT_TRUE(Exporta_RTF(9401, &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("PD_PED01-41.RTF"));
    guardarArquivo(arquivo);
    QFile rtf(arquivo);
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    // RTF is text, so the raw bytes can be searched. The paper size is in twips, 1440 to the inch:
    // 210 / 25.4 x 1440 is about 11905.5, written as 11906, and 148 mm likewise gives 8391.
    const QByteArray conteudoRtf = rtf.readAll();
    EXPECT_TRUE(conteudoRtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(conteudoRtf.contains("PRODUTO GRAFICO 3"));
    EXPECT_TRUE(conteudoRtf.contains("TOTAL QTDE:"));
    // Half page: 210 x 148 mm.
    EXPECT_TRUE(conteudoRtf.contains("\\paperw11906\\paperh8391"));

    ASSERT_TRUE(Exporta_XLS(9401, &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("PD_PED01-41.XLS"));
    guardarArquivo(arquivo);
    QFile xls(arquivo);
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray conteudoXls = xls.readAll();
    EXPECT_TRUE(conteudoXls.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    // The workbook holds this text in UTF-16, so the search uses the string's own memory: 17
    // characters of 2 bytes make 34 bytes. A search for the plain literal would not match.
    const QString produto = QStringLiteral("PRODUTO GRAFICO 3");
    EXPECT_TRUE(conteudoXls.contains(
        QByteArray(reinterpret_cast<const char*>(produto.utf16()), static_cast<int>(produto.size() * 2))));

    // The remaining exports use the full page, whose instalment line has the form checked below.
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("A-PAGINA_INTEIRA_A4.LAY");
    ASSERT_TRUE(Exporta_Pedido(9401, QStringLiteral("HTML"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("PD_PED01-41.HTML"));
    guardarArquivo(arquivo);
    QFile html(arquivo);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray conteudoHtml = html.readAll();
    // Matching on raw bytes also requires that no markup splits any of these phrases.
    for (const char* esperado : { "LOJA MODELO LTDA", "PEDIDO : PED01-41", "PRODUTO GRAFICO 3", "BOLETO: 1.234,50" })
        EXPECT_TRUE(conteudoHtml.contains(esperado)) << esperado;

    // A picture: the old "IMG0001.JPG" of the folder goes first.
    const QString velha = QFileInfo(arquivo).absolutePath() + QStringLiteral("/IMG0001.JPG");
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(velha).open(QIODevice::WriteOnly);
    // Without this check, the file's absence after the export would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(velha));
    ASSERT_TRUE(Exporta_Pedido(9401, QStringLiteral("JPG"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("PD_PED01-41.JPG"));
    guardarArquivo(arquivo);
    EXPECT_FALSE(QFileInfo::exists(velha));
    // A null QImage would mean that the file cannot be decoded as a picture, whatever its name
    // says.
    EXPECT_FALSE(QImage(arquivo).isNull());
}

TEST_F(RelatorioPedido, SemImpressoraGraficaNadaSai)
{
    itens(1);
    // Removes the fixture's printer source, so printing must stop with a warning and report
    // failure.
    definirFonteImpressoras(nullptr);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Imprime_Pedido_Grafico(9401, QStringLiteral("IMPRESSORA")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhuma impressora preferencial foi definida")));
    // A preview needs no printer: both pages reach the screen, without a word about printers.
    struct Tela : SaidaRelatorioGrafico {
        explicit Tela(QStringList& t)
            : titulos(t)
        {
        }
        void visualizar(const RelatorioBandas& r) override { titulos << r.titulo; }
        // Records nothing, so a preview wrongly sent to the printer would leave the list of titles
        // short.
        bool imprimir(const RelatorioBandas&) override { return false; }
        QStringList& titulos;
    };
    QStringList mostrados;
    definirSaidaRelatorioGrafico(std::make_unique<Tela>(mostrados));
    // The warning from the failed print contains the word searched for below, so it has to be
    // cleared first.
    mensagens().limpar();
    EXPECT_TRUE(Imprime_Pedido_Grafico(9401, QStringLiteral("TELA")));
    EXPECT_TRUE(Imprime_Pedido_MeiaPagina(9401, QStringLiteral("TELA")));
    // The sink refers to the local list and must be gone before that list is destroyed.
    definirSaidaRelatorioGrafico(nullptr);
    EXPECT_EQ(mostrados.size(), 2);
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("impressora")));
    // The layout chooser answers a path: its file name decides; another layout exports nothing.
    definirFonteImpressoras(std::make_unique<ImpressoraEscritorio>());
    // The folder part uses backslashes, so the file name has to be taken out correctly even where
    // the system separator is a slash.
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("C:\\Pellurix\\Dados\\A-PAGINA_INTEIRA_A4.LAY");
    EXPECT_TRUE(Exporta_PDF(9401));
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("B-PAGINA_INTEIRA_MATRIC.LAY");
    // This layout has no graphic export, so the call must answer false although a printer is
    // available again.
    EXPECT_FALSE(Exporta_PDF(9401));
}

} // namespace
} // namespace pellurix
