/*
 * Runs the promissory notes and instalment booklets of a sale through printing, file export and
 * e-mailing, against rows inserted in a test database. The fixture stores two sales with their
 * plans and receivables and holds the clock still, because the booklet's interest depends on the
 * current date. Each test names a sale by a small document that carries its type, number and key,
 * then checks the returned file's name and text, the calls made to the e-mail hook or the messages
 * shown. The last test covers a sale with no matching plan, a missing sale key and the counting of
 * instalments by plan nature.
 */
#include "shared/impressao/ui/DocumentosCredito.h"

#include "platform/Relogio.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include "testsupport/TextoPdf.h"

namespace pellurix {
namespace {

using ::pellurix::teste::textoDoPdf;

// Fills just the three fields these tests need. Type and number form the file name ("PED" and
// "PED01-77" give NP_PEDPED01-77), while the key must equal CHAVE_TABELA_VENDA of the receivables
// to be printed.
TIDDocVenda pedido(const char* numero, const char* chave)
{
    TIDDocVenda d;
    d.TIPO_DOC = QStringLiteral("PED");
    d.NR_PED_ORC_OS = QString::fromLatin1(numero);
    d.CHAVE_TABELA = QString::fromLatin1(chave);
    return d;
}

// A sale of two promissory notes (key 7001) and one of two booklet instalments (7002), for one client.
class DocumentosCredito : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A skip here leaves SetUp before the clock and the rows are set and keeps the test body
        // from running, so without pdftotext the whole fixture is skipped, even the tests that
        // read no PDF.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
        // The date lies between the due dates of the booklet's two leaves, 5 March and 5 April, so
        // that one is overdue and the other is not. With the real clock the expected interest
        // would change from day to day.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // A sale reaches its plan through VEN_PLANO, and the plan's NATUREZA tells notes from
        // booklets. The interest rate is set by an UPDATE, which relies on branch 1 already having
        // that CONFIG row: with no match it would change nothing and raise no error. The trade
        // name takes MAX + 1 as its key to stay clear of the existing ones.
        executarSql({
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (901, 'PROMISSORIA 30/60', 'PROMISSORIA')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (902, 'CARNE 2X', 'CARNE')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) VALUES "
            "(9001, 'JOSE DA SILVA', '123.456.789-09', 'QD 1 CASA 2', 'ASA SUL', 'BRASILIA', 'DF', '70000-000')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE) VALUES "
            "(7001, 'PED', 'PED01-77', 1, 9001)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE) VALUES "
            "(7002, 'PED', 'PED01-78', 1, 9001)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO) VALUES (7001, 1, 901)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO) VALUES (7002, 1, 902)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('77NP1', 1, 7001, 9001, '1/2', '2026-02-05', '2026-04-05', 1234.56)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('77NP2', 2, 7001, 9001, '2/2', '2026-02-05', '2026-05-01', 99.90)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('78CN1', 3, 7002, 9001, '1/2', '2026-02-05', '2026-03-05', 100)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, PARCELA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR) VALUES ('78CN2', 4, 7002, 9001, '2/2', '2026-02-05', '2026-04-05', 100)",
            "UPDATE CONFIG SET CONTEUDO = '1' WHERE SECAO_CAMPO = 'PEDIDO-PERCJUROSCARNE' AND FILIAL = 1",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'EMPRESA-NOME_FANTASIA', 'LOJA MODELO', 1 FROM CONFIG",
        });
    }
    void TearDown() override
    {
        // The fixed time is not held by the fixture object, so it has to be reset here or it could
        // reach later tests. GoogleTest also calls TearDown after a skipped SetUp.
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
};

TEST_F(DocumentosCredito, NotasPromissoriasDaVendaEmPdf)
{
    QString arquivo;
    // The empty second argument asks for every instalment of the sale; the path of the written
    // file comes back through the last one.
    ASSERT_TRUE(Emite_Notas_Promissorias(pedido("PED01-77", "7001"), {}, QStringLiteral("PDF"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("NP_PEDPED01-77.PDF"));
    // With the variable set to a folder, the PDF is kept there for viewing. QFile::copy does not
    // overwrite, so an older notas.pdf stays as it was.
    if (qEnvironmentVariableIsSet("PELLURIX_GUARDAR_PDF"))
        QFile::copy(arquivo, qEnvironmentVariable("PELLURIX_GUARDAR_PDF") + QStringLiteral("/notas.pdf"));
    const QString texto = textoDoPdf(arquivo);
    // Two notes of 94.5 mm share one page.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("77NP1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("77NP2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("******1.234,50")) || texto.contains(QStringLiteral("******1.234,56")));
    // The date in words is the due date of 77NP1, 5 April 2026, not its issue date of 5 February.
    EXPECT_TRUE(texto.contains(QStringLiteral("Aos cinco dias do mes de abril do ano de dois mil e vinte e seis")));
    EXPECT_TRUE(texto.contains(QStringLiteral("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Emitente.....: JOSE DA SILVA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("QD 1 CASA 2, ASA SUL, BRASILIA - DF")));

    // One instalment only.
    ASSERT_TRUE(
        Emite_Notas_Promissorias(pedido("PED01-77", "7001"), QStringLiteral("77NP2"), QStringLiteral("PDF"), &arquivo));
    // The text is extracted again because the second call wrote a new document; the absence of
    // 77NP1 shows that the receivable's number narrows the sale's instalments.
    const QString uma = textoDoPdf(arquivo);
    EXPECT_FALSE(uma.contains(QStringLiteral("77NP1")));
    EXPECT_TRUE(uma.contains(QStringLiteral("77NP2")));
}

TEST_F(DocumentosCredito, CarneComJurosECodigoDeBarras)
{
    QString arquivo;
    ASSERT_TRUE(Emite_Carne(pedido("PED01-78", "7002"), {}, QStringLiteral("PDF"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("CN_PEDPED01-78.PDF"));
    if (qEnvironmentVariableIsSet("PELLURIX_GUARDAR_PDF"))
        QFile::copy(arquivo, qEnvironmentVariable("PELLURIX_GUARDAR_PDF") + QStringLiteral("/carne.pdf"));
    const QString texto = textoDoPdf(arquivo).simplified(); // the PDF's text keeps single blanks
    // Ten days late at 1% a day; the second leaf is not due yet. The bar code begins with the receivable's ORDEM (3).
    EXPECT_TRUE(texto.contains(QStringLiteral("( 100,00 + 10,00 = 110,00 )")));
    EXPECT_TRUE(texto.contains(QStringLiteral("( 100,00 + 0,00 = 100,00 )")));
    // After the ORDEM comes the due date as day, month and year: 05032026 for 5 March 2026.
    EXPECT_TRUE(texto.contains(QStringLiteral("000000000003000005032026000000010000000000000100")));
}

TEST_F(DocumentosCredito, EnviarAbreOEmailEArquivosDeAnexo)
{
    QStringList enviados;
    // The callback holds a reference to the local list, so it must not stay registered once this
    // test returns.
    definirEnvioEmailDocumento([&enviados](const TIDDocVenda& documento, const QString& numero, const QString& rotulo) {
        enviados << documento.NR_PED_ORC_OS + QLatin1Char('|') + numero + QLatin1Char('|') + rotulo;
    });
    EXPECT_TRUE(Imprime_NotaPromissoria(pedido("PED01-77", "7001"), {}, QStringLiteral("ENVIAR")));
    EXPECT_TRUE(Imprime_Carne_Venda(pedido("PED01-78", "7002"), {}, QStringLiteral("ENVIAR")));
    // A duplicate reprinted from the receivables, without its sale: the duplicate's number.
    EXPECT_TRUE(Imprime_NotaPromissoria(TIDDocVenda {}, QStringLiteral("77NP2"), QStringLiteral("enviar")));
    // Unregisters the callback while the list still exists. The checks since its registration are
    // EXPECT, not ASSERT, so a failed one cannot return early and skip this line.
    definirEnvioEmailDocumento({});
    // The entries must come in call order. The third starts with a bar because its document has no
    // number, and the lower-case "enviar" is accepted like the upper-case one.
    EXPECT_EQ(enviados,
        QStringList({ QStringLiteral("PED01-77|PED01-77|NP Pedido:"), QStringLiteral("PED01-78|PED01-78|Carne Pedido:"),
            QStringLiteral("|77NP2|Nota promissória:") }));

    // The attachment kinds the e-mail screen asks for, named as the PDF.
    QString arquivo;
    ASSERT_TRUE(Emite_Notas_Promissorias(pedido("PED01-77", "7001"), {}, QStringLiteral("HTML"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("NP_PEDPED01-77.HTML"));
    QFile html(arquivo);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("Emitente.....: JOSE DA SILVA"));
    ASSERT_TRUE(Emite_Carne(pedido("PED01-78", "7002"), {}, QStringLiteral("RTF"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("CN_PEDPED01-78.RTF"));
    ASSERT_TRUE(Emite_Carne(pedido("PED01-78", "7002"), {}, QStringLiteral("XLS"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("CN_PEDPED01-78.XLS"));
}

TEST_F(DocumentosCredito, SemPlanoOuSemVendaNadaEImpresso)
{
    // The booklet sale has no promissory-note plan.
    mensagens().responder(RespOK);
    // The result is true although the plan is missing, so callers cannot take true as proof that a
    // note was printed; the message is what tells the cases apart.
    EXPECT_TRUE(Imprime_NotaPromissoria(pedido("PED01-78", "7002"), {}, QStringLiteral("IMPRIMIR")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não será possível gerar a NOTA PROMISSÓRIA")));

    // Without the sale's key the booklet is refused, not every client's booklet listed.
    mensagens().responder(RespOK);
    EXPECT_TRUE(Carrega_Carne(TIDDocVenda {}, {}).isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum carnê foi encontrado.")));

    // One receivable's number stands for its whole sale: 77NP2 leads to sale 7001, whose plan is
    // PROMISSORIA, and both its instalments count. Asking for the other nature gives 0, as does
    // 7801, a number that no receivable has.
    EXPECT_EQ(Conta_Parcelas_Natureza_Venda(QStringLiteral("PROMISSORIA"), QStringLiteral("77NP2")), 2);
    EXPECT_EQ(Conta_Parcelas_Natureza_Venda(QStringLiteral("CARNE"), QStringLiteral("77NP2")), 0);
    EXPECT_EQ(Conta_Parcelas_Natureza_Venda(QStringLiteral("CARNE"), QStringLiteral("78CN1")), 2);
    EXPECT_EQ(Conta_Parcelas_Natureza_Venda(QStringLiteral("CARNE"), QStringLiteral("7801")), 0);
}

} // namespace
} // namespace pellurix
