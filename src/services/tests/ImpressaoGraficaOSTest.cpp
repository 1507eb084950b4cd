/*
 * Prints service orders and quotes from a test database through Imprime_OS_Grafico and checks what
 * comes out: the text of the PDF, other file formats, the screen form, the e-mail attachment and
 * the copy sent to a remote base. The fixture stores two documents and installs process-wide
 * doubles for the printers; single tests add doubles for the output and the remote base, and
 * TearDown takes them out again. PDF checks pass the file through an outside converter and then
 * look at lines of its text. The recording doubles write into variables of the test, so results
 * stay readable after ownership has passed on.
 */
#include "services/forms/ImpressaoGraficaOS.h"

#include "platform/Caminhos.h"
#include "services/forms/TF_DI_OS.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>

namespace pellurix {
namespace {

// The one printer is also the default, so a print finds it without anybody having to choose.
class GrfUmaImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("Escritorio") }; }
    QString padrao() const override { return QStringLiteral("Escritorio"); }
};

// Takes the place of the fixture's printer in the middle of a test, to reach the path where
// printing is refused.
class GrfSemImpressora : public FonteImpressoras {
public:
    QStringList nomes() const override { return {}; }
    QString padrao() const override { return {}; }
};

// Counts previews in an int owned by the test, since the object itself is handed over as a
// unique_ptr. imprimir reports failure and does not count, so output sent there by mistake leaves
// vistas unchanged.
struct GrfSaidaGravada : SaidaRelatorioGrafico {
    int& vistas;
    explicit GrfSaidaGravada(int& v)
        : vistas(v)
    {
    }
    void visualizar(const RelatorioBandas&) override { ++vistas; }
    bool imprimir(const RelatorioBandas&) override { return false; }
};

// Keeps what gravar receives in a list owned by the test. Two instances can share one list, which
// lets the last test show that the failing one added nothing.
class GrfBaseRemota : public BaseImpressaoRemota {
public:
    GrfBaseRemota(QList<ImpressoRemoto>& enviados, bool falha)
        : m_enviados(enviados)
        , m_falha(falha)
    {
    }
    bool conectar(QString& erro) override
    {
        // The text is filled in even when the connection succeeds; the returned bool alone tells
        // the outcome.
        erro = QStringLiteral("Can't connect to MySQL server");
        return !m_falha;
    }
    void apagarAntigos(const QString&) override { }
    bool gravar(const ImpressoRemoto& i, QString&) override
    {
        m_enviados << i;
        return true;
    }

private:
    QList<ImpressoRemoto>& m_enviados;
    bool m_falha;
};

// Uses -layout to keep columns side by side and "-" to write to standard output. A converter that
// does not start, needs more than 30 seconds or exits with an error gives an empty text, so a
// check that something is absent needs a positive check on the same text beside it.
QString grfTextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Order 9601 (OS01-57): a part, a service with a 60-character description and the generic product, five
// payment lines; quote 9602 (OSO01-3) with nothing to pay.
class ImpressaoGraficaOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this test the
        // inserts would still run.
        if (HasFatalFailure())
            return;
        // The skip also leaves out the test body, but TearDown still runs and must cope with
        // nothing having been installed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/dependencias.sh --testes";
        reiniciarImpressaoCorrente();
        definirFonteImpressoras(std::make_unique<GrfUmaImpressora>());
        impressorasEmUso() = {};
        // The amounts fit together: part 2 x 2.5 = 5, services 150 + 15 = 165, total 5 + 165 =
        // 170. Changing one of them changes the totals expected from the PDF.
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) VALUES (4, 'RUI', 1, 'N', 'S')",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (961, 'CARTAO CREDITO', "
            "'CARTAO', 'CARTAOCRED')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_VALOR, DESCONTO_PERCENT, DESCONTO_TOTAL_VR, MAO_OBRA, "
            "VR_TOTAL_LIQUIDO, LOCAL_OS) VALUES (9601, 'OS', 'OS01-57', 1, 1, 1, 1, '2026-03-05', '14:30:00', 0, 0, "
            "0, 150, 170, 'E')",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, ENDERECO, NUMERO_ENDE, BAIRRO, CIDADE, ESTADO) VALUES "
            "(9601, 'JOSE DA SILVA', 'QD 1', '2', 'ASA SUL', 'BRASILIA', 'DF')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
            "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) VALUES (9601, 1, 1, '000000002.75', 2, 2.5, 5, 5)",
            "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, CODIGO_PRODUTO, CODIGO_SERVICO, "
            "DESCRICAO, QTDE, VALOR_UNITARIO, TECNICO) VALUES (9601, 1, 2, 'S', '000000001.98', 1, "
            "'TROCA DA TELA DO NOTEBOOK COM LIMPEZA INTERNA E TESTE GERAL.', 1, 150, 4)",
            "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, ORDEM_ITEM, TIPO_ITEM, CODIGO_PRODUTO, CODIGO_SERVICO, "
            "DESCRICAO, QTDE, VALOR_UNITARIO, TECNICO) VALUES (9601, 2, 3, 'S', '000000001.98', 2, "
            "'PRODUTO GENERICO', 1, 15, NULL)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, DATA_EMISSAO, HORA, DESCONTO_TOTAL_VR, MAO_OBRA, VR_TOTAL_LIQUIDO) VALUES (9602, "
            "'OSO', 'OSO01-3', 1, 1, 1, 1, '2026-03-05', '15:00:00', 0, 0, 0)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (9602, 'MARIA')",
        });
        // Due dates fall on the 5th of month ordem + 3, from 2026-04-05 to 2026-08-05, and 5 x 34
        // makes the total of 170. The month is a "0" plus one digit, so ordem may not go past 6.
        for (int ordem = 1; ordem <= 5; ++ordem) {
            const std::string sql = "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) "
                                    "VALUES (9601, "
                + std::to_string(ordem) + ", 961, '2026-0" + std::to_string(ordem + 3) + "-05', 34)";
            executarSql({ sql.c_str() });
        }
        // The old rows go first so that each key has a single value. The inserts run in order, so
        // the second MAX + 1 already counts the row added by the first.
        executarSql({ "DELETE FROM CONFIG WHERE SECAO_CAMPO IN ('OS-SIGLAREPRESENTATIVA', 'OS-TITULO_MAOOBRA')",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'OS-SIGLAREPRESENTATIVA', 'O.S.', 1 FROM CONFIG",
            "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
            "'OS-TITULO_MAOOBRA', 'Mão de Obra +', 1 FROM CONFIG" });
    }
    // The doubles and session fields outlive the fixture object, so whatever one test changed has
    // to be undone here before the next one starts.
    void TearDown() override
    {
        definirFonteImpressoras(nullptr);
        definirSaidaRelatorioGrafico(nullptr);
        definirBaseImpressaoRemota(nullptr);
        sessao().sInstalacaoRemota.clear();
        sessao().bImpressaoRemota = false;
        impressorasEmUso() = {};
        BancoTeste::TearDown();
    }

    // The result must end in a separator, because the first test appends the file name to it
    // directly.
    QString enviados() const { return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Enviados\\")); }

    // EXPECT is used because ASSERT cannot return from a function with a value; a failed print is
    // recorded and the text is read anyway.
    QString pdf(int chave)
    {
        QString arquivo;
        EXPECT_TRUE(Imprime_OS_Grafico(chave, QStringLiteral("PDF"), &arquivo));
        return grfTextoPdf(arquivo);
    }
};

// Returns the first matching line with each run of blanks reduced to one, as the converter pads
// columns by position. The match is made before that, so parte must be a text printed without wide
// gaps. No match gives an empty string.
QString grfLinhaCom(const QString& texto, const QString& parte)
{
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (l.contains(parte))
            return l.simplified();
    return {};
}

TEST_F(ImpressaoGraficaOS, PdfDaOSComDescricaoLongaGenericoNasPecasEQuatroPlanos)
{
    QString arquivo;
    ASSERT_TRUE(Imprime_OS_Grafico(9601, QStringLiteral("pdf"), &arquivo));
    EXPECT_EQ(QFileInfo(arquivo).canonicalFilePath(),
        QFileInfo(enviados() + QStringLiteral("OS_OS01-57.PDF")).canonicalFilePath());
    const QString t = grfTextoPdf(arquivo);
    EXPECT_TRUE(t.contains(QStringLiteral("O.S.:OS01-57"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Externa")));
    // The first 44 characters with the values, the rest on a line of its own without them.
    EXPECT_EQ(grfLinhaCom(t, QStringLiteral("TROCA DA TELA")),
        QStringLiteral("004 1 1 UN TROCA DA TELA DO NOTEBOOK COM LIMPEZA INTERN 150,00 150,00"));
    // The cut goes by character count and splits INTERNA: 44 characters above and 16 here make the
    // 60. The continuation repeats the leading columns but carries no amounts, so they are not
    // read twice.
    EXPECT_EQ(grfLinhaCom(t, QStringLiteral("E TESTE GERAL.")), QStringLiteral("004 1 1 UN A E TESTE GERAL."));
    // Parts 5 + the generic product 15; services 165 - 15.
    EXPECT_TRUE(grfLinhaCom(t, QStringLiteral("Produtos +")).endsWith(QStringLiteral("Produtos + 20,00")))
        << grfLinhaCom(t, QStringLiteral("Produtos +")).toStdString();
    EXPECT_TRUE(grfLinhaCom(t, QStringLiteral("Mão de Obra +")).endsWith(QStringLiteral("Mão de Obra + 150,00")));
    // 20,00 of parts and 150,00 of labour give 170,00, which agrees with VR_TOTAL_LIQUIDO because
    // the order has no discount.
    EXPECT_TRUE(grfLinhaCom(t, QStringLiteral("A pagar =")).endsWith(QStringLiteral("A pagar = 170,00")));
    // The abbreviation CARTAOCRED is printed with its first 8 letters. The fourth plan is due in
    // month 4 + 3 = 7 and must appear; the fifth, in month 8, must not.
    EXPECT_EQ(t.count(QStringLiteral("CARTAOCR: 34,00")), 4) << "only the plans 1 to 4";
    EXPECT_TRUE(t.contains(QStringLiteral("CARTAOCR: 34,00 - 05/07/26")));
    EXPECT_FALSE(t.contains(QStringLiteral("05/08/26")));

    // The quote: its title, and nothing to pay shown when parts and services add up to 0.
    const QString orc = pdf(9602);
    EXPECT_TRUE(orc.contains(QStringLiteral("ORÇAMENTO : OSO01-3"))) << orc.toStdString();
    EXPECT_EQ(
        grfLinhaCom(orc, QStringLiteral("A pagar =")).section(QStringLiteral("A pagar ="), 1).trimmed(), QString());

    // The receipt layout.
    impressaoCorrente().sArquivoLayoutImpressao = QStringLiteral("C:\\Pellurix\\Dados\\OS_Recibo_Grafico.lay");
    // The layout is taken from the current print and not from an argument, so the same order now
    // comes out under another title. This step stands last because the setting would also reach
    // later prints.
    EXPECT_TRUE(pdf(9601).contains(QStringLiteral("RECIBO : OS01-57")));
}

TEST_F(ImpressaoGraficaOS, OutrosFormatosNomeSeguroESemImpressora)
{
    for (const char* formato : { "HTML", "RTF", "XLS", "JPG" }) {
        QString arquivo;
        ASSERT_TRUE(Imprime_OS_Grafico(9601, QString::fromLatin1(formato), &arquivo)) << formato;
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << formato;
        const QByteArray b = f.readAll();
        // Each format is judged by its content: opening and closing marks for HTML and RTF, so a
        // file cut short fails, a minimum size for XLS and a real decode for JPG. qstrcmp compares
        // the texts; == would compare pointers.
        if (qstrcmp(formato, "HTML") == 0)
            EXPECT_TRUE(b.contains("<html") && b.contains("JOSE DA SILVA") && b.trimmed().endsWith("</html>"));
        else if (qstrcmp(formato, "RTF") == 0)
            EXPECT_TRUE(b.startsWith("{\\rtf") && b.trimmed().endsWith("}"));
        else if (qstrcmp(formato, "XLS") == 0)
            EXPECT_GT(b.size(), 512);
        else
            EXPECT_FALSE(QImage::fromData(b, "JPG").isNull());
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("OS_OS01-57.")));
    }

    // A number that would leave the folder stays inside it.
    executarSql({ "UPDATE VEN_BASIC SET NR_PED_ORC_OS = '../../x/OS01' WHERE CHAVE_TABELA = 9601" });
    QString arquivo;
    ASSERT_TRUE(Imprime_OS_Grafico(9601, QStringLiteral("PDF"), &arquivo));
    // A slash kept in the name would show up here as a different folder.
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(enviados()).absolutePath()) << arquivo.toStdString();
    EXPECT_TRUE(QFileInfo::exists(arquivo));

    // No graphic printer: printing is refused with the message; the PDF the e-mail attaches needs none.
    QDir(enviados()).removeRecursively();
    definirFonteImpressoras(std::make_unique<GrfSemImpressora>());
    // The printer in use is held apart from the source that lists printers, so it is cleared too,
    // for the print to start with none.
    impressorasEmUso() = {};
    mensagens().responder(RespOK);
    EXPECT_FALSE(Imprime_OS_Grafico(9602, QStringLiteral("IMPRESSORA"), &arquivo));
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("Nenhuma impressora preferencial foi definida, por favor selecione uma impressora!")));
    // Drops the refusal recorded above; otherwise the last check of this test would still find it.
    mensagens().limpar();
    ASSERT_TRUE(Imprime_OS_Grafico(9602, QStringLiteral("PDF"), &arquivo));
    // The folder was deleted before the refused print, so this file and its folder must come from
    // the call just made.
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Nenhuma impressora preferencial foi definida")));
}

TEST_F(ImpressaoGraficaOS, FormularioEAnexoDoEmail)
{
    TF_DI_OS tela;
    // A typed number is a value: quotes and all, it is just not found.
    tela.C_Chave->setText(QStringLiteral("OS01-57' OR '1'='1"));
    mensagens().responder(RespOK);
    tela.BT_VisualizarPDFClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O Nr documento digitado não foi encontrado (OS01-57' OR '1'='1)")));
    EXPECT_TRUE(tela.arquivoGerado().isEmpty());
    tela.C_Chave->setText(QStringLiteral("OS01-57"));
    tela.BT_VisualizarPDFClick();
    EXPECT_TRUE(tela.arquivoGerado().endsWith(QStringLiteral("OS_OS01-57.PDF")));
    // The form keeps the key as text, while the print functions take it as a number.
    EXPECT_EQ(tela.documentoImpresso().CHAVE_TABELA, QStringLiteral("9601"));
    // Goes the opposite way to the typed search: from the key 9602 to the document number shown in
    // the field.
    ASSERT_TRUE(tela.Posiciona_Documento(9602));
    EXPECT_EQ(tela.C_Chave->text(), QStringLiteral("OSO01-3"));

    // The e-mail screen's attachment.
    QString anexo;
    ASSERT_TRUE(Exporta_OS_Email(9601, QStringLiteral("PDF"), &anexo));
    EXPECT_TRUE(grfTextoPdf(anexo).contains(QStringLiteral("JOSE DA SILVA")));
    // The fixture stores no document with key 12345, and the export reports that with false.
    EXPECT_FALSE(Exporta_OS_Email(12345, QStringLiteral("PDF"), &anexo));
}

TEST_F(ImpressaoGraficaOS, CopiaRemotaAntesDaSaidaEFalhaAvisada)
{
    // Both session fields are set for this test alone; TearDown clears them.
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    sessao().bImpressaoRemota = true;
    QList<ImpressoRemoto> enviados;
    definirBaseImpressaoRemota(std::make_unique<GrfBaseRemota>(enviados, false));
    int vistas = 0;
    definirSaidaRelatorioGrafico(std::make_unique<GrfSaidaGravada>(vistas));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Imprime_OS_Grafico(9601, QStringLiteral("TELA")));
    EXPECT_EQ(vistas, 1);
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados.first().tipoDoc, QStringLiteral("OS"));
    EXPECT_EQ(enviados.first().nrDoc, QStringLiteral("OS01-57"));
    EXPECT_EQ(enviados.first().valor, QStringLiteral("170,00"));
    // Hyphen and blanks become underscores: OS01-57 and JOSE DA SILVA give OS01_57_JOSE_DA_SILVA_.
    // Only this prefix is compared, as the name goes on after it.
    EXPECT_TRUE(enviados.first().nomeArquivo.startsWith(QStringLiteral("OS01_57_JOSE_DA_SILVA_")));
    EXPECT_TRUE(enviados.first().arquivo.startsWith("%PDF"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Seu documento acaba de|ser enviado para o QuoPrint")));

    // A file output sends no copy.
    QString arquivo;
    ASSERT_TRUE(Imprime_OS_Grafico(9601, QStringLiteral("PDF"), &arquivo));
    EXPECT_EQ(enviados.size(), 1);

    // The base unreachable: the question is answered "Cancelar", the preview still opens.
    definirBaseImpressaoRemota(std::make_unique<GrfBaseRemota>(enviados, true));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Imprime_OS_Grafico(9601, QStringLiteral("TELA")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja tentar se conectar mais 5 vezes?")));
    // The second preview shows that the failed copy did not stop the output, and the list still
    // holds one entry because gravar was not reached.
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(enviados.size(), 1);
}

} // namespace
} // namespace pellurix
