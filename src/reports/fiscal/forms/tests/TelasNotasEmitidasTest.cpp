/*
 * Drives the NF-e and NFC-e issued-documents screens from end to end: document files are written
 * into the test's own folder, read into the grid, and then printed, exported and handed to the
 * e-mail callback. The fixture replaces the clock, the printer source and the report output with
 * controlled ones, so dates, rows, totals and printed text can be compared with fixed values.
 * Message boxes take answers queued beforehand, so an answer has to be set before the call that
 * asks for it.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/fiscal/forms/TelaNotasEmitidas.h"
#include "reports/fiscal/tests/NotasXmlTeste.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/CelulasXls.h"
#include "testsupport/Literais.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace pellurix::teste {
namespace {

using relatorios::ModeloNota;
using relatorios::TF_DI_VendasPorNFemitidas;
using relatorios::TF_DI_VendasPorNFemitidasNFCe;

class TelasNotasEmitidas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so the failure
        // is tested here before the folder and the database are used.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2023, 6, 30), QTime(9, 0)));
        // Paths are built by appending straight to this setting, as enviado() does, so it has to
        // end in a slash.
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        relatorios::registrarLayoutNotasEmitidas();
        definirFonteImpressoras(std::make_unique<ImpressoraHpLaser>());
        impressorasEmUso() = {};
        // The recorder appends each printed report to saidas, which is where the tests read what
        // went out.
        definirSaidaRelatorioGrafico(std::make_unique<SaidaRelatorioGravadaComVia>(saidas));
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF) VALUES (501, 1, 'F', "
                      "'ROSA', '987.654.321-00')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF) VALUES (502, 1, 'F', 'SEM NOTA', "
            "'111.444.777-35')" });
        // 101 and 103 are authorised, 102 is cancelled by an event and 106 has no protocol, so it
        // is pending. The sales total used below is 100,10 + 200,20 + 30,03 = 330,33; the pending
        // 60,06 stays out of it.
        gravarNotaXml({ "101", kCnpjFilial1, "100", "2023-06-10", "5102", "100.10" });
        gravarNotaXml({ "102", kCnpjFilial1, "100", "2023-06-11", "5102", "200.20", "55", nullptr, nullptr, true });
        gravarNotaXml({ "103", kCnpjFilial1, "100", "2023-06-12", "5405", "30.03", "55", nullptr, nullptr, false, false,
            "98765432100" });
        gravarNotaXml({ "106", kCnpjFilial1, nullptr, "2023-06-15", "5102", "60.06" });
    }
    void TearDown() override
    {
        // The recorder works on this fixture's saidas, so it is taken out before the fixture is
        // destroyed. The printer source and the clock are put back for the same reason: they are
        // set outside the fixture and would last beyond the test.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    static void periodoDeJunho(relatorios::TelaNotasEmitidas& tela)
    {
        tela.C_DataIni->setText(t("01/06/2023"));
        tela.C_DataFim->setText(t("30/06/2023"));
    }
    static QStringList coluna(const QTableWidget* grade, int coluna)
    {
        QStringList textos;
        // Each row needs an item in the column asked for, since item() returns null for a cell
        // that was never set.
        for (int i = 0; i < grade->rowCount(); ++i)
            textos << grade->item(i, coluna)->text();
        return textos;
    }
    QString enviado(const QString& nome) const
    {
        // The folder is joined with a backslash, as in a Windows path, and caminhoLocal turns the
        // whole into a path that QFile can open here.
        return plataforma::caminhoLocal(sessao().sPastaSistema + t("Enviados\\") + nome);
    }
    QStringList saidas;
};

TEST_F(TelasNotasEmitidas, AbreComOsPadroesEVisualizaComFiltroDeCliente)
{
    TF_DI_VendasPorNFemitidas tela;
    // The default period follows the fixed clock: it ends on 30/06/2023 and starts thirty days
    // earlier, on 31/05/2023.
    EXPECT_EQ(tela.C_DataIni->text(), t("31/05/2023"));
    EXPECT_EQ(tela.C_DataFim->text(), t("30/06/2023"));
    EXPECT_EQ(tela.C_FilialIni->text(), t("1"));
    EXPECT_FALSE(tela.C_NomeFilialIni->text().isEmpty());
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), t("Giro_de_venda_nf_emitidas"));

    periodoDeJunho(tela);
    tela.VisualizarNotas();
    EXPECT_EQ(coluna(tela.DBGrid1, 0), (QStringList { t("1-101"), t("1-102"), t("1-103"), t("1-106") }));
    EXPECT_EQ(coluna(tela.DBGrid1, 5), (QStringList { t("AUTOR..."), t("CANCEL..."), t("AUTOR..."), t("PENDEN..") }));
    EXPECT_EQ(tela.DBGrid1->item(0, 10)->text(), t("100,10"));
    // The sales total still includes the cancelled 200,20, which is also shown on a line of its
    // own.
    EXPECT_TRUE(tela.Memo2->toPlainText().contains(t("Total CFOP de Vendas: 330,33")));
    EXPECT_TRUE(tela.Memo2->toPlainText().contains(t("Total Geral Notas Canceladas: 200,20")));
    EXPECT_FALSE(tela.C_Chave->text().isEmpty());

    // A client with documents: only them; a registered client without any: Não empties, Sim shows all.
    tela.C_ClienteFin->setText(t("98765432100"));
    tela.VisualizarNotas();
    EXPECT_EQ(coluna(tela.DBGrid1, 0), QStringList { t("1-103") });
    // This is client 502, registered with punctuation (111.444.777-35) and typed here as digits
    // only. The client exists but has no note, which is what brings up the question.
    tela.C_ClienteFin->setText(t("11144477735"));
    mensagens().responder(RespNao);
    tela.VisualizarNotas();
    EXPECT_TRUE(mensagens().exibiu(t("Não foi encontrado registros com esse cliente!")));
    EXPECT_EQ(tela.DBGrid1->rowCount(), 0);
    EXPECT_TRUE(tela.Memo2->toPlainText().isEmpty());
    mensagens().responder(RespSim);
    tela.VisualizarNotas();
    EXPECT_EQ(tela.DBGrid1->rowCount(), 4);

    // A blank date stops before any file is read.
    tela.C_DataFim->setText(t("  /  /    "));
    mensagens().responder(RespOK);
    tela.VisualizarNotas();
    EXPECT_TRUE(mensagens().exibiu(t("ERRO INTERVALO DE DATAS")));
    // Four rows were showing before this call, so zero rows means that the refused period also
    // clears the grid.
    EXPECT_EQ(tela.DBGrid1->rowCount(), 0);
}

TEST_F(TelasNotasEmitidas, ImprimirDeixaAsPendentesDeForaEVaiParaAImpressoraDepoisDeExportar)
{
    TF_DI_VendasPorNFemitidas tela;
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    periodoDeJunho(tela);
    // Before any reading the list is empty: nothing is printed.
    tela.Imprimir();
    EXPECT_TRUE(saidas.isEmpty());

    tela.VisualizarNotas();
    mensagens().responder(RespNao); // the exported file is not opened
    tela.Exportar(FormatoExportacao::PDF);
    tela.Imprimir();
    // The export adds nothing to saidas, so the single entry is the print. Its IMPRESSORA prefix
    // shows that the earlier PDF export did not leave the next print directed to a file.
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].startsWith(t("IMPRESSORA "))) << saidas[0].toStdString();
    EXPECT_TRUE(saidas[0].contains(t("NFe Emitidas")));
    EXPECT_TRUE(saidas[0].contains(t("1 - ")));
    EXPECT_TRUE(saidas[0].contains(t("Período : 01/06/2023 á 30/06/2023")));
    EXPECT_TRUE(saidas[0].contains(t("1-103")));
    EXPECT_FALSE(saidas[0].contains(t("1-106")));
    EXPECT_TRUE(saidas[0].contains(t("330,33")));

    // With a client filter the list keeps the pending documents hidden after the print.
    tela.C_ClienteFin->setText(t("12345678909"));
    tela.VisualizarNotas();
    // 101, 102 and 106 belong to this client and 103 to another, which gives three rows. Printing
    // then hides the pending 106 and leaves two.
    EXPECT_EQ(tela.DBGrid1->rowCount(), 3);
    tela.Imprimir();
    EXPECT_EQ(tela.DBGrid1->rowCount(), 2);
}

TEST_F(TelasNotasEmitidas, ExportaPdfEPlanilhaEmEnviadosSubstituindoAAnteriorEEntregaAoEmail)
{
    TF_DI_VendasPorNFemitidas tela;
    QList<email::PedidoEmailRelatorio> emails;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    periodoDeJunho(tela);
    // One answer for each of the three exports below, refusing to open the exported file.
    mensagens().responder({ RespNao, RespNao, RespNao });
    tela.Exportar(FormatoExportacao::PDF);
    const QString pdf = enviado(t("NFeEmitidas.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(emails.size(), 1);
    ASSERT_TRUE(emails[0].tela.has_value());
    EXPECT_EQ(emails[0].tela->arquivo, pdf);
    EXPECT_EQ(emails[0].tela->dataIni, t("01/06/2023"));
    const QString texto = textoDoPdf(pdf);
    // An empty text means that nothing could be extracted from the PDF. Only the content checks
    // are then skipped; those on the file and the e-mail have already run.
    if (!texto.isEmpty()) {
        EXPECT_TRUE(texto.contains(t("1-101"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(t("330,33")));
        EXPECT_FALSE(texto.contains(t("1-106")));
    }

    // The export reads the files again: a document written since is in the new file, which replaces the old.
    gravarNotaXml({ "107", kCnpjFilial1, "100", "2023-06-20", "5102", "7.07" });
    tela.Exportar(FormatoExportacao::PDF);
    if (!texto.isEmpty()) {
        // 330,33 plus the 7,07 of note 107.
        EXPECT_TRUE(textoDoPdf(pdf).contains(t("337,40")));
    }

    tela.Exportar(FormatoExportacao::XLS);
    const QString xls = enviado(t("NFeEmitidas.XLS"));
    ASSERT_TRUE(QFile::exists(xls));
    // The spreadsheet's existence is asserted before this point, so a machine without the reader
    // still checks that the export wrote it.
    if (!xlrdDisponivel())
        GTEST_SKIP() << "python3-xlrd is missing: scripts/dependencias.sh --testes";
    const QString celulas = celulasXls(xls);
    EXPECT_TRUE(celulas.contains(t("1-107"))) << celulas.toStdString();
    EXPECT_TRUE(celulas.contains(t("337,40")));
    EXPECT_FALSE(celulas.contains(t("1-106")));
}

TEST_F(TelasNotasEmitidas, NFCeTemSoEnviarSeusTextosEOModelo65)
{
    // The document goes into the NFC-e folder with model 65 and protocol status 135.
    gravarNotaXml({ "201", kCnpjFilial1, "135", "2023-06-10", "5102", "15.00", "65" }, 1, ModeloNota::NFCe);
    TF_DI_VendasPorNFemitidasNFCe tela;
    QList<email::PedidoEmailRelatorio> emails;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    EXPECT_EQ(tela.findChild<QPushButton*>(t("btnExpExcel")), nullptr);
    ASSERT_NE(tela.findChild<QPushButton*>(t("btnEnviar")), nullptr);
    EXPECT_EQ(tela.DBGrid1->horizontalHeaderItem(tela.DBGrid1->columnCount() - 1)->text(), t("Chave NFCe"));
    EXPECT_EQ(
        tela.RG_Filtrar_NF_Canceladas->findChildren<QRadioButton*>().value(0)->text(), t("Listar todas \"NFCe\""));

    periodoDeJunho(tela);
    tela.VisualizarNotas();
    // One row only: the four NF-e notes written by the fixture do not reach the NFC-e screen.
    ASSERT_EQ(tela.DBGrid1->rowCount(), 1);
    // 135 inside the file, with no cancellation stored: not cancelled.
    EXPECT_EQ(tela.DBGrid1->item(0, 5)->text(), QString());
    EXPECT_TRUE(tela.Memo2->toPlainText().contains(t("Total das notas Autorizadas: 15,00")));

    mensagens().responder(RespNao);
    tela.findChild<QPushButton*>(t("btnEnviar"))->click();
    // The NFC-e screen exports under the same file name as the NF-e one. The report type in the
    // e-mail request and the title inside the PDF tell them apart.
    const QString pdf = enviado(t("NFeEmitidas.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(emails[0].tela->tipo, email::TelaRelatorioEmail::Tipo::NFCeEmitidas);
    const QString texto = textoDoPdf(pdf);
    if (!texto.isEmpty()) {
        EXPECT_TRUE(texto.contains(t("NFCe Emitidas"))) << texto.toStdString();
    }
}

} // namespace
} // namespace pellurix::teste
