/*
 * Drives the receivables form and its dialogs the way an operator does, by typing, keys and
 * clicks, and checks both what the widgets show and what reached DUP_REC. A message or modal
 * dialog opens inside the action that triggers it, so its scripted answer or callback has to be
 * set before that action; setting it afterwards would be too late. The cases share the database,
 * the clock and the message recorder of the base fixture. Within a case the steps build on one
 * another, so moving one changes the state the next one expects.
 */
#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixarMarcadas.h"
#include "finance/receivables_payables/forms/TF_DupRecebDisplayVencidas.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasDupRec.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasVen.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <tuple>

namespace pellurix {
namespace {

class TelaDupReceb : public teste::ReceberBase {
protected:
    static void digitar(QLineEdit* campo, const char* texto)
    {
        // Replaces the whole content without key events. QLineEdit::setText also writes to a
        // read-only field, so this helper cannot show that a field is closed; the cases check
        // isReadOnly for that.
        campo->setText(QString::fromUtf8(texto));
    }
    // A key as the user presses it: to the control that has the focus, or to the form.
    static void tecla(TF_DupReceb& tela, Qt::Key k)
    {
        // focusWidget() is the child that last took the focus inside the form, which works even
        // when the window is not active. It is null while no child has had the focus, and the key
        // then goes to the form itself.
        QTest::keyClick(tela.focusWidget() ? tela.focusWidget() : static_cast<QWidget*>(&tela), k);
    }
};

// Novo, the fields typed, F12: the row saved and shown; Alterar of a receivable of an order opens only its six
// fields; a split through the dialog replaces the receivable; Esc is refused while a receivable is typed.
TEST_F(TelaDupReceb, IncluiAlteraEParcelaPelaTela)
{
    TF_DupReceb tela;
    EXPECT_EQ(tela.estado(), TF_DupReceb::Estado::Vazio);
    EXPECT_FALSE(tela.BtnGravar->isEnabled());
    EXPECT_FALSE(tela.BtnBaixar->isEnabled());
    tecla(tela, Qt::Key_F4);
    ASSERT_EQ(tela.estado(), TF_DupReceb::Estado::Inserindo);
    // The issue date proposed is the fixture's clock, 07/03/2024, which the due dates below also
    // count from.
    EXPECT_EQ(tela.C_DtEmissao->text(), QStringLiteral("07/03/2024"));
    EXPECT_FALSE(tela.BtnNovo->isEnabled());
    digitar(tela.C_NrDoc, "NF200");
    digitar(tela.C_Valor, "150,00");
    digitar(tela.C_CodCliente, "10");
    digitar(tela.C_Vencimento, "06/04/2024");
    digitar(tela.C_CodPort, "999");
    digitar(tela.C_CodFilial, "1");
    // findText gives -1 when no plan starts with "08", and index -1 would just leave the combo
    // without a choice; the assertion that follows stops the case there.
    tela.cbMeioPgto->setCurrentIndex(tela.cbMeioPgto->findText(QStringLiteral("08"), Qt::MatchStartsWith));
    ASSERT_GE(tela.cbMeioPgto->currentIndex(), 0) << "the slip plan is listed";
    EXPECT_EQ(tela.cbMeioPgto->findText(QStringLiteral("01"), Qt::MatchStartsWith), -1) << "cash is not";
    mensagens().responder(RespOK);
    tecla(tela, Qt::Key_Escape);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Existem dados não gravados")));
    // The refused Esc must have left the form in Inserindo with the typed values intact, otherwise
    // there would be nothing for F12 to save.
    tecla(tela, Qt::Key_F12);
    ASSERT_EQ(tela.estado(), TF_DupReceb::Estado::Mostrando) << ultimaMensagem().toStdString();
    const qint64 ordem = tela.documentoAtual();
    // Three columns joined into one string: NF200, then 150.00, then 8. The comma typed in the
    // amount becomes a decimal point, and the plan listed as "08" is stored as the number 8.
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERO_DUPLIC || VALOR || MEIO_PGTO FROM DUP_REC WHERE ORDEM = ?"), { ordem }),
        QStringLiteral("NF200150.008"));
    EXPECT_EQ(tela.C_NomeStatus->text(), QStringLiteral("Aberta"));
    EXPECT_TRUE(tela.C_Valor->isReadOnly());
    EXPECT_TRUE(tela.BtnExcluir->isEnabled());

    // A split into 3 through its dialog: the form no longer shows the receivable it replaced.
    naTelaModal<TF_GeraParcelasDupRec>([](TF_GeraParcelasDupRec& dialogo) {
        EXPECT_EQ(dialogo.Edit1->text(), QStringLiteral("0010 - JOAO"));
        EXPECT_EQ(dialogo.Edit2->text(), QStringLiteral("150,00"));
        EXPECT_EQ(dialogo.C_NroBase->text(), QStringLiteral("NF200"));
        dialogo.Edit3->setText(QStringLiteral("3"));
        QTest::keyClick(dialogo.Edit3, Qt::Key_F12);
    });
    // This answers the confirmation of the split. The callback above types the 3 and presses F12
    // while click() is still running.
    mensagens().responder(RespSim);
    tela.BtnGerarParcel->click();
    // The new rows are numbered from the base number plus a slash, which is how they are found.
    // 150.00 in 3 leaves no remainder, so the order of the list does not matter.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR) FROM (SELECT VALOR FROM DUP_REC WHERE NUMERO_DUPLIC STARTING "
                                   "WITH 'NF200/' ORDER BY 1)")),
        QStringLiteral("50.00,50.00,50.00"));
    EXPECT_EQ(tela.estado(), TF_DupReceb::Estado::Vazio);

    // A receivable of an order: Alterar leaves only its six fields open.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS, NR_PED_ORC_OS) VALUES (70, 'PED', "
                  "1, 'A', 'PED01-5')" });
    // The last argument, 70, is the CHAVE_TABELA of the order inserted above and makes the link.
    // The message quotes the order's own number, PED01-5, not this key.
    duplicata(7, "PED5/01", "70.00", 10, 70);
    ASSERT_TRUE(tela.mostrarDuplicata(7));
    mensagens().responder(RespOK);
    tecla(tela, Qt::Key_F6);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Devido ao vínculo que este documento tem com o Pedido Nr PED01-5 .")));
    for (QLineEdit* fechado : { tela.C_NrDoc, tela.C_Valor, tela.C_CodCliente, tela.C_DtEmissao, tela.C_Vencimento })
        EXPECT_TRUE(fechado->isReadOnly()) << fechado->objectName().toStdString();
    for (QLineEdit* aberto : { tela.C_NrNotaisFPed, tela.C_Historico, tela.C_CodPort, tela.C_CodFilial })
        EXPECT_FALSE(aberto->isReadOnly()) << aberto->objectName().toStdString();
    // A check box and a combo have no read-only state, so for these two open or closed is read
    // from isEnabled.
    EXPECT_TRUE(tela.C_Impresso->isEnabled());
    EXPECT_FALSE(tela.cbMeioPgto->isEnabled());
    tecla(tela, Qt::Key_F7);
    EXPECT_EQ(tela.estado(), TF_DupReceb::Estado::Mostrando);
}

// The instalment dialog's preview (the first instalments carry the rounding, as in every split) and first due date
// by the rule.
TEST_F(TelaDupReceb, PreviaDasParcelasEVencimento)
{
    TF_GeraParcelasVen dialogo;
    // 100,00 in 6 is 16,666..., rounded to 16,67. Six of those make 100,02, two cents too many, so
    // the first two instalments drop to 16,66: 2 x 16,66 + 4 x 16,67 = 100,00.
    dialogo.preencher({ QStringLiteral("100,00"), {}, {}, {}, QStringLiteral("8"), QStringLiteral("6") });
    EXPECT_EQ(dialogo.lbValorParcela->text(), QStringLiteral("de R$ 16,67 "));
    EXPECT_EQ(dialogo.lbPrimeira->text(), QStringLiteral("(1ª e 2ª parcelas de R$ 16,66)"));
    {
        TF_GeraParcelasVen dezEmDezesseis;
        // 10,00 in 16 is 0,625, rounded up to 0,63. Sixteen of those make 10,08, so eight
        // instalments give back a cent each: 8 x 0,62 + 8 x 0,63 = 10,00. A run longer than two is
        // worded as a range, "1ª a 8ª".
        dezEmDezesseis.preencher({ QStringLiteral("10,00"), {}, {}, {}, QStringLiteral("8"), QStringLiteral("16") });
        EXPECT_EQ(dezEmDezesseis.lbValorParcela->text(), QStringLiteral("de R$ 0,63 "));
        EXPECT_EQ(dezEmDezesseis.lbPrimeira->text(), QStringLiteral("(1ª a 8ª parcelas de R$ 0,62)"));
    }
    // Changing the text is enough to refresh the preview. 100,00 in 4 is exact, so no instalment
    // differs and the second label goes empty.
    dialogo.C_Nro_parc->setText(QStringLiteral("4"));
    EXPECT_EQ(dialogo.lbValorParcela->text(), QStringLiteral("de R$ 25,00 "));
    EXPECT_TRUE(dialogo.lbPrimeira->text().isEmpty());
    // 30 days after 07/03/2024.
    EXPECT_EQ(dialogo.C_APartir->text(), QStringLiteral("06/04/2024"));
    // The second choice counts by day of the month instead of by days. Day 07 is today's own day,
    // so the first due date falls in April.
    dialogo.C_Vencer_dias->setCurrentIndex(1);
    dialogo.C_Vencer_diasChange();
    EXPECT_EQ(dialogo.C_Vencer->text(), QStringLiteral("07"));
    EXPECT_EQ(dialogo.C_APartir->text(), QStringLiteral("07/04/2024"));
    QTest::keyClicks(dialogo.C_Vencer, QStringLiteral("X"));
    // Day 31 is still ahead in March, so the date stays in the current month, unlike day 07 above.
    dialogo.C_Vencer->setText(QStringLiteral("31"));
    dialogo.recalculaVencimento();
    EXPECT_EQ(dialogo.C_APartir->text(), QStringLiteral("31/03/2024"));
    mensagens().responder(RespOK);
    // 100,00 holds 10000 cents, so 10001 instalments cannot have a cent each. F12 has to refuse
    // and leave the dialog unaccepted.
    dialogo.C_Nro_parc->setText(QStringLiteral("10001"));
    QTest::keyClick(dialogo.C_Nro_parc, Qt::Key_F12);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Valor das parcelas inválido.|Verifique a entrada e número de parcelas informado."));
    EXPECT_NE(dialogo.result(), QDialog::Accepted);
}

// The overdue display: the client, the rows, the total line; F12 goes on, Esc stops.
TEST_F(TelaDupReceb, ExibeVencidas)
{
    ExibicaoVencidas e { QStringLiteral("00010 - JOAO"),
        { { QStringLiteral("V1"), QDate(2024, 2, 1), QStringLiteral("VENDA"), QDate(2024, 3, 1), Decimal(100) } },
        QStringLiteral("Total de duplicata vencida.: 100,00") };
    // exibir blocks until its window closes, so each round registers its callback first; the key
    // pressed there decides the value returned.
    for (const auto& [tecla, aceita] : { std::pair { Qt::Key_F12, true }, std::pair { Qt::Key_Escape, false } }) {
        naTelaModal<TF_DupRecebDisplayVencidas>([tecla](TF_DupRecebDisplayVencidas& tela) {
            EXPECT_EQ(tela.Texto_Display->text(), QStringLiteral("00010 - JOAO"));
            // Two cells joined: the first date of the row with a two-digit year, 01/02/24,
            // followed by the amount 100,00.
            EXPECT_EQ(tela.Grid->item(0, 1)->text() + tela.Grid->item(0, 4)->text(), QStringLiteral("01/02/24100,00"));
            EXPECT_EQ(tela.Painel_Valor_Total->text(), QStringLiteral("Total de duplicata vencida.: 100,00"));
            QTest::keyClick(tela.Grid, tecla);
        });
        EXPECT_EQ(TF_DupRecebDisplayVencidas::exibir(e), aceita);
    }
}

// The consultation's "Cancel. Baixa" reopens the settled row in the list; "Bx Cod Barra" asks for the branch of
// the bank return run (its settlement has tests of its own).
TEST_F(TelaDupReceb, ConsultaCancelaBaixa)
{
    duplicata(1, "P000001/01", "80.00");
    PedidoBaixaDuplicata p;
    p.ordem = 1;
    p.dataBaixa = QStringLiteral("07/03/2024");
    p.documento = Decimal(80);
    p.valorRecebido = QStringLiteral("80,00");
    p.forma = QStringLiteral("01 - Carteira Dinheiro");
    // The settlement asks for a confirmation and then shows a message, hence two answers. Settling
    // through the real routine, not by an UPDATE, gives the cancellation below a complete
    // settlement to undo.
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Baixa_Duplicata_Receber(p).baixada);
    TF_Cons_DupReceb tela;
    // Index 0 lists every status. The opening filter shows open receivables, so the settled row
    // would not be there to cancel.
    tela.ComboSTATUS->setCurrentIndex(0);
    tela.BtnFiltrarClick();
    ASSERT_EQ(tela.linhas().size(), 1);
    EXPECT_EQ(tela.Grid->item(0, 8)->text(), QStringLiteral("Q"));
    mensagens().responder({ RespSim, RespOK });
    tela.CancelarBaixaClick();
    EXPECT_EQ(tela.Grid->item(0, 8)->text(), QStringLiteral("A"));
    EXPECT_TRUE(tela.Grid->item(0, 6)->text().isEmpty());
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("A"));
    // Clears the messages of the cancellation, so that the last check speaks for the bar code
    // button alone: giving up the choice of branch ends it without a message.
    mensagens().limpar();
    entradas().cancelar();
    tela.BxCodBarraClick();
    EXPECT_EQ(entradas().registros().last().pedido.formulario, QStringLiteral("F_SelFilial"));
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// The marked settlement proposes the late interest of the moment: a receivable due today counts its first day
// from about 23:53.
TEST_F(TelaDupReceb, JurosDoDiaNaBaixaDasMarcadas)
{
    // A daily rate in percent: one day on 50,00 is 0,165, shown as 0,17.
    configurar("GERAL-JUROSMORADIARIOS_CONTASRECEB", "0,33");
    duplicata(1, "P000001/01", "50.00");
    executarSql({ "UPDATE DUP_REC SET DATA_VENCIMENTO = '2024-03-07'" });
    for (const auto& [hora, dias, juros] : { std::tuple { QTime(23, 52), "0", "0,00" }, std::tuple { QTime(23, 53), "1", "0,17" } }) {
        // The clock is set before the dialog is built, because the constructor already works out
        // the days and the interest. A new dialog per round is what picks up the new time.
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 7), hora));
        TF_DupRecebBaixarMarcadas tela({ 1 });
        EXPECT_EQ(tela.C_DiasDeAtraso->text(), QString::fromLatin1(dias));
        EXPECT_EQ(tela.rValorAcresc->text(), QString::fromLatin1(juros));
    }
}

} // namespace
} // namespace pellurix
