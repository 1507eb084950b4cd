/*
 * Drives the payable screens through their own widgets and key presses, then checks the outcome on
 * the widgets and in the database. Each dialog is filled by a callback handed over before the
 * action that opens it, and message answers are queued before the step that asks for them, so the
 * order of these lines matters. The tests cover the entry form, the single and batch settlements
 * and the consultation that leads to both.
 */
#include "finance/receivables_payables/forms/GradeFormasPagar.h"
#include "finance/receivables_payables/forms/TF_Cons_DupPagar.h"
#include "finance/receivables_payables/forms/TF_DupPagar.h"
#include "finance/receivables_payables/forms/TF_DupPagarBaixa.h"
#include "finance/receivables_payables/forms/TF_DupPagarBaixarMarcadas.h"
#include "finance/receivables_payables/tests/PagarTeste.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace pellurix {
namespace {

class TelasPagar : public teste::PagarBase { };

// A key as the user types it: to the control that has the form's focus.
void teclaPagar(QWidget& formulario, Qt::Key tecla)
{
    // With no focused child the key goes to the form itself, since keyClick needs a widget to send
    // to.
    QTest::keyClick(formulario.focusWidget() ? formulario.focusWidget() : &formulario, tecla);
}

// A payable typed on the form, saved with F12, settled in PIX through the dialog and its settlement cancelled;
// the buttons follow each state and the form will not close while a payable is being typed.
TEST_F(TelasPagar, CadastroBaixaECancelamento)
{
    // The QPointer turns null once the form is destroyed, so the checks below never read a
    // dangling pointer.
    QPointer<TF_DupPagar> tela = new TF_DupPagar;
    tela->show();
    EXPECT_FALSE(tela->BtnBaixar->isEnabled());
    tela->BtnNovoClick();
    EXPECT_EQ(tela->texto(QStringLiteral("C_For")), QStringLiteral("1"));
    EXPECT_EQ(tela->C_NomeFor->text(), QStringLiteral("DIVERSOS"));
    EXPECT_EQ(tela->texto(QStringLiteral("C_Vencimento")), QStringLiteral("06/04/2024"));
    EXPECT_EQ(tela->C_NomeBanco->text(), QStringLiteral("SEM BANCO"));
    EXPECT_TRUE(tela->BtnGerarChave->isEnabled());
    // The refused close shows a message, so its answer has to be waiting before close() is called.
    mensagens().responder(RespOK);
    tela->close();
    ASSERT_TRUE(tela);
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela")));
    tela->BtnGerarChaveClick();
    EXPECT_EQ(tela->texto(QStringLiteral("C_NrDoc")), QStringLiteral("1"));
    tela->definirTexto(QStringLiteral("C_Valor"), QStringLiteral("80,00"));
    teclaPagar(*tela, Qt::Key_F12);
    // A key above zero shows that F12 stored the payable; the settlement below cannot go on
    // without it, hence the ASSERT.
    ASSERT_GT(tela->chave(), 0);
    EXPECT_TRUE(tela->BtnBaixar->isEnabled());
    EXPECT_TRUE(tela->BtnEditar->isEnabled());
    EXPECT_FALSE(tela->BtnGravar->isEnabled());

    // Handed over before BtnBaixarClick, which returns only after the dialog has closed; the
    // checks after that call therefore see the settled payable.
    naTelaModal<TF_DupPagarBaixa>([this](TF_DupPagarBaixa& baixa) {
        EXPECT_EQ(baixa.C_ValorDocumento->text(), QStringLiteral("80,00"));
        EXPECT_EQ(baixa.C_DescrCtaCx->text(), QStringLiteral("DESPESAS GERAIS"));
        baixa.Formas->incluir(QStringLiteral("06 - PIX"), Decimal(80));
        EXPECT_EQ(baixa.Formas->L_TotalFormasDigitado->text(), QStringLiteral("80,00"));
        // The answers are used in this order: yes to the question, then OK to the notice that
        // follows it.
        mensagens().responder({ RespSim, RespOK });
        teclaPagar(baixa, Qt::Key_F12);
    });
    tela->BtnBaixarClick();
    EXPECT_EQ(tela->situacao(), QStringLiteral("Q"));
    ASSERT_EQ(tela->DBGridPlanosPgGrid->rowCount(), 1);
    EXPECT_EQ(tela->DBGridPlanosPgGrid->item(0, 0)->text(), QStringLiteral("06 - PIX"));
    EXPECT_EQ(tela->C_TotalPago->text(), QStringLiteral("80,00"));
    mensagens().responder(RespOK);
    tela->BtnEditarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Duplicata baixada não pode ser alterada.")));

    // Undoing the settlement also asks and then informs. Afterwards the payable is back at "A",
    // with no payment row and no payment date.
    mensagens().responder({ RespSim, RespOK });
    tela->BtnCancelarBxClick();
    EXPECT_EQ(tela->situacao(), QStringLiteral("A"));
    EXPECT_EQ(tela->DBGridPlanosPgGrid->rowCount(), 0);
    EXPECT_TRUE(tela->C_DtPagto->text().isEmpty());
    tela->close();
    // Runs the events that closing the form left queued before the test ends.
    QApplication::processEvents();
}

// Cancelling the settlement dialog stores nothing and leaves the payable open.
TEST_F(TelasPagar, DialogoCanceladoNaoGrava)
{
    duplicataPagar(1, "NF1", "100.00");
    // Taken after the payable is inserted, so that the comparison at the end shows only what the
    // dialog itself changed.
    const QString antes = retrato();
    naTelaModal<TF_DupPagarBaixa>([](TF_DupPagarBaixa& baixa) {
        // A full payment is entered before Escape, so there is something to discard.
        baixa.Formas->incluir(QStringLiteral("01 - Carteira Dinheiro"), Decimal(100));
        teclaPagar(baixa, Qt::Key_Escape);
    });
    EXPECT_FALSE(BaixarDuplicataPagar(1));
    EXPECT_EQ(retrato(), antes);
}

// The surcharge and discount of both payable settlements take no minus: typed, it is discarded (a discount of -10,00
// paid 110,00 for 100,00).
TEST_F(TelasPagar, AjustesSemSinalNasDuasTelas)
{
    duplicataPagar(1, "NF1", "100.00");
    // Both dialogs are built on the same payable and never shown; the key clicks go straight to
    // each field.
    TF_DupPagarBaixa uma(1);
    TF_DupPagarBaixarMarcadas marcadas({ 1 }, Decimal(100));
    for (QLineEdit* campo : { uma.C_Acrescimos, uma.C_Descontos, marcadas.C_Acres_Valor, marcadas.C_Acres_Percent,
             marcadas.C_Desc_Valor, marcadas.C_Desc_Percent }) {
        SCOPED_TRACE(campo->objectName().toStdString());
        // Emptied first, so that the text compared below comes from the typed keys alone.
        campo->clear();
        // The minus is dropped and the typed point becomes the decimal comma: "-10.5" ends as
        // "10,5".
        QTest::keyClicks(campo, QStringLiteral("-10.5"));
        EXPECT_EQ(campo->text(), QStringLiteral("10,5"));
    }
}

// F8 marks and unmarks in the consultation, the panel follows; a settled row is refused.
TEST_F(TelasPagar, ConsultaMarcaComF8)
{
    duplicataPagar(1, "NF1", "100.00");
    duplicataPagar(2, "NF2", "250.50");
    duplicataPagar(3, "NF3", "70.00", 2, "Q");
    TF_Cons_DupPagar consulta;
    consulta.show();
    ASSERT_EQ(consulta.DBGridConsultar->rowCount(), 3);
    EXPECT_EQ(consulta.DBGridConsultar->currentRow(), 2) << "the list opens on its last row";
    // Marks the two open rows: 100,00 + 250,50 = 350,50 on the panel.
    for (const int linha : { 0, 1 }) {
        consulta.irParaLinha(linha);
        QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_F8);
    }
    EXPECT_EQ(consulta.Painel_Total_Marcado->text(), QStringLiteral("350,50"));
    EXPECT_EQ(consulta.DBGridConsultar->item(1, 0)->text(), QStringLiteral("X"));
    // A second F8 on the first row takes its 100,00 off again, leaving 250,50.
    consulta.irParaLinha(0);
    QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_F8);
    EXPECT_EQ(consulta.Painel_Total_Marcado->text(), QStringLiteral("250,50"));
    consulta.irParaLinha(2);
    // The refusal is a message that needs an answer. The total stays at 250,50 instead of growing
    // by the settled row's 70,00.
    mensagens().responder(RespOK);
    QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_F8);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta duplicata já se encontra quitada !")));
    EXPECT_EQ(consulta.Painel_Total_Marcado->text(), QStringLiteral("250,50"));
}

// From the consultation: F11 settles the current payable (its row turns "Quitada"), F9 the marked ones through the
// batch dialog, after which the list is read again without marks.
TEST_F(TelasPagar, ConsultaBaixaAtualEMarcadas)
{
    duplicataPagar(1, "NF1", "100.00");
    duplicataPagar(2, "NF2", "250.50");
    duplicataPagar(3, "NF3", "70.00");
    TF_Cons_DupPagar consulta;
    consulta.show();
    consulta.irParaLinha(2);
    naTelaModal<TF_DupPagarBaixa>([this](TF_DupPagarBaixa& baixa) {
        baixa.Formas->incluir(QStringLiteral("03 - Cheque de Cliente a Vista"), Decimal(70));
        mensagens().responder({ RespSim, RespOK });
        teclaPagar(baixa, Qt::Key_F12);
    });
    QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_F11);
    EXPECT_EQ(consulta.DBGridConsultar->item(2, 4)->text(), QStringLiteral("Quitada"));
    // The grid could change without the table, so the stored row is checked as well.
    EXPECT_EQ(colunaPagar(3, "SITUACAO"), QStringLiteral("Q"));

    // Row 2 was settled just above, so only the two open rows are marked for the batch.
    for (const int linha : { 0, 1 }) {
        consulta.irParaLinha(linha);
        QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_F8);
    }
    naTelaModal<TF_DupPagarBaixarMarcadas>([this](TF_DupPagarBaixarMarcadas& lote) {
        EXPECT_EQ(lote.L_MarcarTotal->text(), QStringLiteral("350,50"));
        lote.C_Desc_Valor->setText(QStringLiteral("0,50"));
        // Setting the text from code is not typing, so the total is worked out by an explicit
        // call: 350,50 - 0,50 = 350,00.
        lote.Calcula_Total_Pagar();
        EXPECT_EQ(lote.L_TotalPagar->text(), QStringLiteral("350,00"));
        lote.C_Conta_Caixa->setText(QStringLiteral("1"));
        // The amount matches the total after the discount, not the 350,50 that was marked.
        lote.Formas->incluir(QStringLiteral("01 - Carteira Dinheiro"), Decimal(350));
        mensagens().responder({ RespSim, RespOK });
        teclaPagar(lote, Qt::Key_F12);
    });
    QTest::keyClick(consulta.Edit_Consultar_Grid, Qt::Key_F9);
    EXPECT_EQ(consulta.Painel_Total_Marcado->text(), QStringLiteral("0,00"));
    // The 0,50 discount is shared in proportion to value: 0,50 x 100,00 / 350,50 rounds to 0,14
    // and leaves 99,86; the other 0,36 leaves 250,14, and both add up to 350,00. The third
    // payable, settled alone, keeps its 70,00. The ordered inner select sets the order in which
    // LIST joins the values.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR_PAGO, ' ') FROM (SELECT * FROM DUP_PAG ORDER BY CHAVE_DUP_PAG)")),
        QStringLiteral("99.86 250.14 70.00"));
    for (int linha = 0; linha < 3; ++linha)
        EXPECT_EQ(consulta.DBGridConsultar->item(linha, 4)->text(), QStringLiteral("Quitada"));
}

} // namespace
} // namespace pellurix
