/*
 * Checks the receivables report twice over: as a bare query, and through the form that feeds it.
 * The query test changes one filter at a time and compares the returned ORDEM keys in sequence, so
 * sort order counts as much as selection. The form tests set controls, run the preview, print, PDF
 * and e-mail actions, then read what the base fixture recorded: outputs, message boxes, look-ups
 * and audit lines. Those records add up within a test, so later counts include earlier runs, and
 * an answer to a box or look-up has to be queued before the action that opens it.
 */
#include "reports/finance/DuplicatasReceber.h"

#include "reports/finance/forms/TF_DI_DupReceb.h"
#include "reports/finance/forms/tests/ApoioFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios::teste {
namespace {

class DuplicatasReceberRelatorio : public BaseFinanceiros {
protected:
    // The baseline the cases start from. Its window is the thirty days up to the reference date of
    // 10/03/2026, the same first date the form shows when it opens. On its own it yields documents
    // 2 and 1, so a longer or shorter list in a case comes from that case's change.
    static FiltroReceber receberPadrao()
    {
        FiltroReceber f;
        f.dataInicial = QStringLiteral("08/02/26");
        f.dataFinal = QStringLiteral("10/03/26");
        f.grupoInicial = QStringLiteral("10");
        f.grupoFinal = QStringLiteral("20");
        f.filialInicial = QStringLiteral("1");
        f.filialFinal = QStringLiteral("1");
        f.vendedorInicial = QStringLiteral("1");
        f.vendedorFinal = QStringLiteral("30");
        return f;
    }
    // Lifts the group and branch limits. The final group stays at 20 on purpose: a blank first
    // group is enough to drop the restriction, as the case that clears only that field shows by
    // gaining documents 6 and 3.
    static void receberSemGrupoNemFilial(FiltroReceber& f)
    {
        f.grupoInicial.clear();
        f.filialInicial.clear();
        f.filialFinal.clear();
    }
};

TEST_F(DuplicatasReceberRelatorio, FiltrosDaoAsLinhasNaOrdem)
{
    // One filter variation: ajusta edits a private copy of the baseline, and ordens is the exact
    // key sequence expected back.
    struct Caso {
        const char* nome;
        std::function<void(FiltroReceber&)> ajusta;
        QStringList ordens;
    };
    const Caso casos[] = {
        // Clients without a group, without a client or of another branch fall out; a blank corporate name sorts first.
        { "padrao", [](FiltroReceber&) {}, { "2", "1" } },
        { "sem grupo inicial", [](FiltroReceber& f) { f.grupoInicial.clear(); }, { "2", "1", "6", "3" } },
        { "vendedor 30 apenas", [](FiltroReceber& f) { f.vendedorInicial = QStringLiteral("30"); }, { "1" } },
        { "em atraso ignora as datas",
            [](FiltroReceber& f) {
                receberSemGrupoNemFilial(f);
                f.listar = ListarReceber::EmAtraso;
                f.tipo = TipoReceber::AReceber;
                // Not a date at all, yet the query must still come back with rows: the overdue
                // listing may not parse or require the first date.
                f.dataInicial = QStringLiteral("xx");
            },
            { "1", "6", "3" } },
        { "por data de baixa",
            [](FiltroReceber& f) {
                receberSemGrupoNemFilial(f);
                f.listar = ListarReceber::PorBaixa;
                f.tipo = TipoReceber::Recebidas;
            },
            { "5", "2" } },
        { "um cliente de seis digitos",
            [](FiltroReceber& f) {
                // The baseline window does not return document 4, the one this filter should find,
                // so the end moves to the last day of the year.
                f.dataFinal = QStringLiteral("31/12/26");
                f.apenasUmCliente = true;
                f.cliente = QStringLiteral("123456");
            },
            { "4" } },
        { "um portador",
            [](FiltroReceber& f) {
                f.dataFinal = QStringLiteral("31/12/26");
                f.apenasUmPortador = true;
                f.portador = QStringLiteral("001");
            },
            { "4" } },
        { "faturados",
            [](FiltroReceber& f) {
                f.dataFinal = QStringLiteral("31/12/26");
                f.faturados = 1;
            },
            { "4" } },
        { "por numero do documento",
            [](FiltroReceber& f) {
                // With group, branch and dates wide open all six documents come back, so this case
                // tests the sort and not the selection.
                receberSemGrupoNemFilial(f);
                f.dataInicial = QStringLiteral("01/01/26");
                f.dataFinal = QStringLiteral("31/12/26");
                f.ordemPorDocumento = true;
            },
            { "5", "1", "2", "6", "3", "4" } },
        // Two documents of one client keep the order they were entered in.
        { "agrupado por cliente",
            [](FiltroReceber& f) {
                receberSemGrupoNemFilial(f);
                f.dataInicial = QStringLiteral("01/01/26");
                f.dataFinal = QStringLiteral("31/12/26");
                f.agruparPorCliente = true;
            },
            { "6", "2", "1", "5", "4", "3" } },
    };
    // Each round starts from a new baseline, so no change leaks into the next case. The reference
    // date is passed in as 10/03/2026, which keeps the overdue case independent of the day the
    // test runs.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroReceber f = receberPadrao();
        c.ajusta(f);
        const auto consulta = Consulta_Receber(f, QDate(2026, 3, 10));
        ASSERT_TRUE(consulta.has_value());
        EXPECT_EQ(chaves(*consulta, "ORDEM"), c.ordens);
    }
    EXPECT_EQ(Subtitulo_Receber(receberPadrao()), t("Período - 08/02/26 a 10/03/26. por data de vencimento"));

    // A blank date reads nothing and says nothing; a code that is no number is refused with its box.
    FiltroReceber semData = receberPadrao();
    // This is what an empty date mask holds: separators and blanks, not an empty string. It has to
    // count as blank all the same.
    semData.dataFinal = QStringLiteral("  /  /  ");
    EXPECT_FALSE(Consulta_Receber(semData, QDate(2026, 3, 10)).has_value());
    FiltroReceber injecao = receberPadrao();
    injecao.apenasUmCliente = true;
    // The text starts with a digit, so reading just the leading number would accept it as client
    // 1. The whole text must be numeric.
    injecao.cliente = QStringLiteral("1 or 1=1");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Consulta_Receber(injecao, QDate(2026, 3, 10)).has_value());
    EXPECT_TRUE(mensagens().exibiu(t("deve ser um código numérico inteiro")));
}

// Follows one form instance through its life: control rules first, then a search without rows,
// then preview and print, and last the PDF. The order matters because the audit count grows from 1
// to 3 along the way.
TEST_F(DuplicatasReceberRelatorio, TelaControlesSaidasETotais)
{
    TF_DI_DupReceb tela;
    EXPECT_EQ(tela.C_DataIni->text(), QStringLiteral("08/02/26"));
    EXPECT_EQ(tela.C_Vend_Ini->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Vend_Fin->text(), QStringLiteral("30"));
    EXPECT_EQ(tela.C_Tipo->indice(), 2);
    // The listing choice drives the type group: option 0 forces type 1 and locks it, option 3
    // forces type 0 and disables the first date, and option 1 unlocks the type again.
    tela.C_Listar->escolhe(0);
    EXPECT_EQ(tela.C_Tipo->indice(), 1);
    EXPECT_FALSE(tela.C_Tipo->isEnabled());
    tela.C_Listar->escolhe(3);
    EXPECT_EQ(tela.C_Tipo->indice(), 0);
    EXPECT_FALSE(tela.C_DataIni->isEnabled());
    tela.C_Listar->escolhe(1);
    EXPECT_TRUE(tela.C_Tipo->isEnabled());
    tela.C_Tipo->escolhe(2);
    tela.C_GrFinal->clear();
    // Clearing the field from code does not emit editingFinished, so the signal is raised by hand
    // to run the handler that fills a blank final group with 999999.
    emit tela.C_GrFinal->editingFinished();
    EXPECT_EQ(tela.C_GrFinal->text(), QStringLiteral("999999"));

    // Nothing found: its box, and the audit line all the same.
    tela.C_Opcoes->escolhe(1);
    tela.C_Codigo->setText(QStringLiteral("999"));
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Nada encontrado iniciando em 08/02/26 e terminando em 10/03/26")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE DUPLICATAS A RECEBER"), 1);
    EXPECT_TRUE(saidas.isEmpty());

    // Every document: the preview groups by client when asked, the print keeps the due-date groups.
    tela.C_Opcoes->escolhe(0);
    // Blank limits and a full year let all six documents through, which the PDF totals further
    // down rely on.
    tela.C_GrInicial->clear();
    tela.C_FilialIni->clear();
    tela.C_FilialFim->clear();
    tela.C_DataIni->setText(QStringLiteral("01/01/26"));
    tela.C_DataFim->setText(QStringLiteral("31/12/26"));
    tela.cbAgrupar->setChecked(true);
    EXPECT_FALSE(tela.RG_Ordem->isEnabled());
    tela.Visualizar();
    tela.Imprimir();
    // Preview and print append one output each, in call order: index 0 is the preview, index 1 the
    // print. The search that found nothing added none.
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[0].contains(QStringLiteral("CLIENTE: ALFA")));
    EXPECT_FALSE(saidas[1].contains(QStringLiteral("CLIENTE: ")));
    EXPECT_TRUE(saidas[1].contains(QStringLiteral(" Vencimento 01/03/2026")));
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE DUPLICATAS A RECEBER"), 3);

    // The PDF: every row, the order reference in place of a missing bank-slip number, sums to the cent.
    if (semPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    QString anexo;
    // Replaces the sending step, so the export only hands over the path of its attachment. The
    // lambda writes to a local variable by reference, so that variable must outlive the export.
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& pedido) { anexo = pedido.arquivo; };
    mensagens().responder(RespNao); // do not open the file
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_EQ(anexo, arquivoMatriz(QStringLiteral("RelatorioDuplicatas.pdf")));
    const QString texto = textoDoPdf(arquivoMatriz(QStringLiteral("RelatorioDuplicatas.pdf")));
    for (const char* documento : { "D1", "D2", "D3", "D4", "D5", "D6", "ORC-500", "NN2" })
        EXPECT_TRUE(texto.contains(QString::fromLatin1(documento))) << documento;
    // Documents due on 01/03/2026: 100.10 + 200.25 = 300.35, of which 200.25 was received. Adding
    // 50.00, 1234.56, 10.01 and 5.00 gives the grand total of 1599.92, against 200.25 + 9.99 =
    // 210.24 received.
    const Decimal grupo0103 = d("100.10") + d("200.25");
    const Decimal total = d("100.10") + d("200.25") + d("50.00") + d("1234.56") + d("10.01") + d("5.00");
    const Decimal recebido = d("200.25") + d("9.99");
    EXPECT_EQ(Formata_Dinheiro(grupo0103), QStringLiteral("300,35"));
    // Text extracted from a PDF separates columns by a varying run of blanks, hence the " +"
    // between the values.
    EXPECT_TRUE(texto.contains(QRegularExpression(t(">>>> Total até o vencimento \\.\\. +01/03/2026 +300,35 +200,25"))))
        << texto.toStdString();
    EXPECT_TRUE(
        texto.contains(QRegularExpression(Formata_Dinheiro(total) + QStringLiteral(" +") + Formata_Dinheiro(recebido))))
        << texto.toStdString();
    EXPECT_EQ(Formata_Dinheiro(total), QStringLiteral("1.599,92"));
}

TEST_F(DuplicatasReceberRelatorio, EmailLevaOTituloEOGrupoSelecionado)
{
    TF_DI_DupReceb tela;
    QString titulo;
    QString paginas;
    // Stands in for the mail step and turns the report into text at once, while the reference to
    // it is still valid.
    tela.enviaRelatorioPorEmail = [&](const RelatorioBandas& r, const QString& t) {
        titulo = t;
        paginas = SaidaFinanceiraGravada::textos(r);
    };
    // The key goes where the user types: the field that has the focus.
    teclaFinanceira(&tela, Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Contas a receber - Duplicatas/Boletas/Acumulativo"));
    EXPECT_TRUE(paginas.contains(t("Seleção Grupo Cliente de ") + tela.C_NomeGrInicial->text() + t(" até GRUPO VINTE")))
        << paginas.toStdString();
}

// The salesperson buttons open the salesperson look-up: a choice writes the code and the name, a cancelled
// one leaves the code as it was.
TEST_F(DuplicatasReceberRelatorio, VendedorPelaConsultaDeVendedores)
{
    TF_DI_DupReceb tela;
    auto* botao = tela.findChild<QPushButton*>(QStringLiteral("BtnVendedorFin"));
    ASSERT_NE(botao, nullptr);
    // Queues the record that the next look-up will return, so it must come before the click.
    consultas().escolher({ { QStringLiteral("TabVendedoresCODIGO"), 30 } });
    // The form opens with 30 in this field already. Starting from 1 makes the change to 30
    // visible.
    tela.C_Vend_Fin->setText(QStringLiteral("1"));
    botao->click();
    ASSERT_FALSE(consultas().registros().isEmpty());
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Vendedor"));
    EXPECT_EQ(tela.C_Vend_Fin->text(), QStringLiteral("30"));
    EXPECT_EQ(tela.C_NomeVend_Fin->text(), QStringLiteral("VENDEDOR TRINTA"));
    // From here the look-up is answered with a cancel, and the first salesperson has to keep its
    // opening value of 1.
    consultas().cancelar();
    tela.findChild<QPushButton*>(QStringLiteral("BtnVendedorIni"))->click();
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Vendedor"));
    EXPECT_EQ(tela.C_Vend_Ini->text(), QStringLiteral("1"));
}

} // namespace
} // namespace pellurix::relatorios::teste
