/*
 * Tests the inventory report screen through real exports and scripted look-ups. PDFs are read back
 * as text and the spreadsheet is searched as raw bytes. Answers to messages are queued before the
 * action that asks for them, in the order of the questions, and the messages shown are checked
 * afterwards. Tests that export replace enviarEmail, so that no e-mail window opens.
 */
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "stock/forms/LayoutsEstoque.h"
#include "stock/forms/TF_DI_Inventario.h"
#include "stock/tests/ApoioEstoque.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace pellurix::estoque::teste {
namespace {

// Writes the text to standard output ("-") and keeps the column layout. A missing program, a
// timeout of 30 seconds or an error code gives an empty string, which makes the caller's content
// checks fail.
QString inventarioTextoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A text cell of a BIFF8 workbook holds its text as Latin-1 or as UTF-16LE.
bool inventarioXlsContem(const QByteArray& xls, const QString& texto)
{
    // Two bytes for each UTF-16 unit, so "PARAFUSO" is searched as 16 bytes; utf16() gives the
    // machine's byte order, which matches the file on a little-endian machine.
    const QByteArray utf16(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    return xls.contains(texto.toLatin1()) || xls.contains(utf16);
}

// Puts P1 and P2 alone into group 92, so a group range of 92 to 92 selects exactly these two
// products.
class InventarioTela : public BaseEstoque {
protected:
    void SetUp() override
    {
        BaseEstoque::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this test the
        // inserts below would run on an unprepared database.
        if (HasFatalFailure())
            return;
        // Exportar appends "Matriz\" without adding a separator, hence the slash; the files then
        // stay under the fixture's folder.
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        // Only the fixture's products: the demo's are out of the group range.
        executarSql({ "insert into GR_PROD (CODIGO, NOME) values (92, 'INVENTARIO')",
            "update PRODUTOS set CODIGO_GRUPO = 92 where CODIGO in ('P1', 'P2')" });
    }
};

// The year's PDF holds the rows and the total; a second export of the same year asks before replacing, and the
// spreadsheet holds the same rows. An empty date outputs nothing.
TEST_F(InventarioTela, PdfEPlanilhaDoAno)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    TF_DI_Inventario tela;
    QList<email::PedidoEmailRelatorio> emails;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    tela.C_Grupo->setText(QStringLiteral("92"));
    tela.C_GrupoFinal->setText(QStringLiteral("92"));
    tela.Exportar(FormatoExportacao::PDF); // no date: nothing, no message
    EXPECT_TRUE(tela.arquivoExportado().isEmpty());

    tela.C_DataFinal->setText(QStringLiteral("31/12/2025"));
    mensagens().responder(RespNao); // do not open the file
    mensagens().responder(RespOK); // "Foi gerado o seguinte arquivo"
    tela.Exportar(FormatoExportacao::PDF);
    // The name takes only the year of the date: 31/12/2025 gives Inventario_2025.
    ASSERT_TRUE(tela.arquivoExportado().endsWith(QStringLiteral("Inventario_2025.PDF")));
    const QString texto = inventarioTextoDoPdf(tela.arquivoExportado());
    EXPECT_TRUE(texto.contains(QStringLiteral("Inventário de Estoque"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Período : 31/12/2025")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PARAFUSO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("250,00"))); // 100 x 2,50
    EXPECT_TRUE(texto.contains(QStringLiteral("Total geral do \"Valor do Estoque\""))) << texto.toStdString();
    // The total of both rows: 250,00 from the first product leaves 5,00 for the second.
    EXPECT_TRUE(texto.contains(QStringLiteral("255,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Nr de Itens listados: 2")));
    ASSERT_EQ(emails.size(), 1);
    // A count of one also shows that the export without a date, made earlier in this test, left no
    // audit line.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from AUDITOR where HISTORICO containing "
                                   "'INVENTARIO DE ESTOQUE'")),
        QStringLiteral("1"));

    // Another day of 2025 leads to the same file name, so the export finds the file already there.
    tela.C_DataFinal->setText(QStringLiteral("30/06/2025"));
    mensagens().responder(RespNao); // do not replace
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O inventário para esta data já foi gerado no seguinte arquivo")));
    // The path of the first export is gone although its file remains, because each export starts
    // by clearing it; the e-mail count below stays at one for the same refusal.
    EXPECT_TRUE(tela.arquivoExportado().isEmpty());
    EXPECT_EQ(emails.size(), 1);

    // Only two answers are needed: the XLS name is not taken yet, so nothing is asked about
    // replacing. The first declines opening the file and the second closes the notice of the
    // generated file.
    mensagens().responder(RespNao);
    mensagens().responder(RespOK);
    tela.Exportar(FormatoExportacao::XLS);
    ASSERT_TRUE(tela.arquivoExportado().endsWith(QStringLiteral("Inventario_2025.XLS")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("que você poderá editar LIVREMENTE pelo excel")));
    QFile xls(tela.arquivoExportado());
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray planilha = xls.readAll();
    EXPECT_TRUE(inventarioXlsContem(planilha, QStringLiteral("PARAFUSO")));
    // The total is found as formatted text, decimal comma included, so the cell must not become a
    // binary number without changing this check.
    EXPECT_TRUE(inventarioXlsContem(planilha, QStringLiteral("255,00")));
}

// The -1 tells a layout that was never called from one called with zero rows.
struct InventarioLayoutRecebido {
    int linhas = -1;
    QString periodo;
};
// Kept outside the test because the layout is registered as a plain function, which cannot capture
// the test's variables.
InventarioLayoutRecebido inventarioLayoutRecebido;

// Notes what the screen passed and then returns the normal inventory layout, so the export goes on
// with a complete report.
RelatorioBandas inventarioLayoutResumido(const QList<LinhaInventario>& linhas, const QString& periodo)
{
    inventarioLayoutRecebido = { int(linhas.size()), periodo };
    return estoque::Inventario(linhas, periodo);
}

// The screen lists the catalogue's layouts of its prefix in name order, and the one chosen lays out the rows.
TEST_F(InventarioTela, LayoutEscolhidoDoCatalogo)
{
    // Registered before the screen is built, since the list is already expected to be filled right
    // after construction.
    relatorios::Registra_Layout_Documento(QStringLiteral("Inventario_Resumido"), &inventarioLayoutResumido);
    TF_DI_Inventario tela;
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    ASSERT_EQ(tela.C_NomeRelatorio->count(), 2);
    EXPECT_EQ(tela.C_NomeRelatorio->itemText(0), QStringLiteral("Inventario"));
    // "Inventario" sorts before "Inventario_Resumido", so index 1 is the layout registered by this
    // test.
    tela.C_NomeRelatorio->setCurrentIndex(1);
    tela.C_Grupo->setText(QStringLiteral("92"));
    tela.C_GrupoFinal->setText(QStringLiteral("92"));
    tela.C_DataFinal->setText(QStringLiteral("31/12/2025"));
    mensagens().responder(RespNao);
    mensagens().responder(RespOK);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_FALSE(tela.arquivoExportado().isEmpty());
    EXPECT_EQ(inventarioLayoutRecebido.linhas, 2);
    EXPECT_EQ(inventarioLayoutRecebido.periodo, QStringLiteral("Período : 31/12/2025"));
}

// Calls the selection directly, without an export. Branch 77 fails the branch check, whereas
// branch 3 passes it and is refused later because it has nothing to list.
TEST_F(InventarioTela, FilialInvalidaENadaAListar)
{
    TF_DI_Inventario tela;
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    tela.C_DataFinal->setText(QStringLiteral("31/12/2025"));
    tela.C_Filial->setText(QStringLiteral("77"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(tela.GeraDadosSQL().has_value());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Filial deve ser informada.")));
    tela.C_Filial->setText(QStringLiteral("3"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(tela.GeraDadosSQL().has_value());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não há inventário ou saldo de estoque com os dados informados.")));
}

// The look-up buttons of the ranges put the chosen code and its name into their edits (Cancel changes
// nothing); Enter on a code that names nothing opens its look-up; Ctrl+F opens the product look-up.
TEST_F(InventarioTela, ConsultasDasFaixasECtrlF)
{
    TF_DI_Inventario tela;
    const QString grupoAntes = tela.C_Grupo->text();
    consultas().cancelar();
    tela.BtnGrupo->click();
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_GruposDeProdutos"));
    EXPECT_EQ(tela.C_Grupo->text(), grupoAntes) << "a cancelled look-up changes nothing";
    // The scripted choice is a record by field name; the screen takes the code 92 from it and the
    // name from the GR_PROD row inserted in SetUp.
    consultas().escolher({ { QStringLiteral("TabGr_ProdConsCODIGO"), 92 } });
    tela.BtnGrupoFinal->click();
    EXPECT_EQ(tela.C_GrupoFinal->text(), QStringLiteral("92"));
    EXPECT_EQ(tela.findChild<QLineEdit*>(QStringLiteral("C_NomeGrupoFinal"))->text(), QStringLiteral("INVENTARIO"));

    const struct {
        QLineEdit* campo;
        QPushButton* botao;
        const char* consulta;
    } faixas[] = {
        { tela.C_SubGrupoInicial, tela.BtnSubGrupo, "TF_Cons_SubGruposDeProd" },
        { tela.C_ForFinal, tela.BtnForFinal, "TF_Cons_Fornece" },
    };
    // Each turn queues two cancellations, one for the button and one for Enter on 99999, a code
    // that names nothing. Clearing the records first makes the expected count of two hold for each
    // turn.
    for (const auto& f : faixas) {
        consultas().limpar();
        consultas().cancelar();
        f.botao->click();
        f.campo->setFocus();
        f.campo->setText(QStringLiteral("99999"));
        consultas().cancelar();
        EntradasRoteirizadas::enviarTecla(f.campo, Qt::Key_Return);
        ASSERT_EQ(consultas().registros().size(), 2) << f.consulta;
        for (const auto& r : consultas().registros())
            EXPECT_EQ(r.pedido.formulario, QString::fromLatin1(f.consulta));
    }
    consultas().limpar();
    tela.C_Grupo->setFocus();
    tela.C_Grupo->setText(QStringLiteral("92"));
    EntradasRoteirizadas::enviarTecla(tela.C_Grupo, Qt::Key_Return);
    EXPECT_TRUE(consultas().registros().isEmpty()) << "a registered code opens nothing";

    consultas().cancelar();
    // The date field shows that Ctrl+F does not depend on the cursor being in a product field.
    tela.C_DataFinal->setFocus();
    EntradasRoteirizadas::enviarTecla(tela.C_DataFinal, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(consultas().registros().size(), 1);
    EXPECT_EQ(consultas().registros().first().pedido.formulario, QStringLiteral("TF_Cons_Produtos_PC"));
}

} // namespace
} // namespace pellurix::estoque::teste
