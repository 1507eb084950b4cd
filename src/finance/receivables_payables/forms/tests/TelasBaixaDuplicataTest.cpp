#include "finance/receivables_payables/forms/BaixasDuplicatas.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixar.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixarMarcadas.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

class TelasBaixaDuplicata : public teste::ReceberBase {
protected:
    // Acts on the modal screen of that class once it is shown.
};

// One receivable: a surcharge typed, a value above the subtotal cut back when left, the bank group shown for
// a bank form, F12 settles.
TEST_F(TelasBaixaDuplicata, BaixaDeUmaDuplicataPelaTela)
{
    duplicata(1, "P000001/01", "100.00");
    TF_DupRecebBaixar tela(1, QStringLiteral("100,00"));
    EXPECT_EQ(tela.C_Documento->text(), QStringLiteral("100,00"));
    EXPECT_EQ(tela.CB_FormaPG->count(), 9);
    tela.C_Acrescimos->setText(QStringLiteral("10"));
    tela.CalculaSubTotal();
    EXPECT_EQ(tela.C_SubTotalDoc->text(), QStringLiteral("110,00"));
    tela.C_ValorPago->setText(QStringLiteral("120"));
    mensagens().responder(RespOK);
    tela.C_SaldoDevedorExit();
    EXPECT_EQ(tela.C_ValorPago->text(), QStringLiteral("110,00"));
    // Typed with a point, as operators often do: 105,00, not 10.500,00.
    tela.C_ValorPago->clear();
    QTest::keyClicks(tela.C_ValorPago, QStringLiteral("105.00"));
    EXPECT_EQ(tela.C_ValorPago->text(), QStringLiteral("105,00"));
    tela.C_SaldoDevedorExit();
    EXPECT_EQ(tela.C_SaldoDevedor->text(), QStringLiteral("5,00"));
    tela.CB_FormaPG->setCurrentIndex(3);
    EXPECT_FALSE(tela.GB_LactoBancario->isHidden());
    tela.CB_FormaPG->setCurrentIndex(0);
    EXPECT_TRUE(tela.GB_LactoBancario->isHidden());
    EXPECT_FALSE(tela.GB_SaldoDevedor->isHidden());
    mensagens().responder({ RespSim, RespOK });
    QTest::keyClick(tela.C_ValorPago, Qt::Key_F12);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(coluna(1, "SITUACAO") + coluna(1, "VALOR_RECEBIDO") + coluna(1, "ACRESCIMOS"), QStringLiteral("Q10510"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0001/02'")), QStringLiteral("5"));
    // The caller refuses a settled receivable before opening the screen.
    mensagens().responder(RespOK);
    EXPECT_FALSE(BaixarDuplicataReceb(1, QStringLiteral("100,00")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O documento já foi baixado. Impossível baixar novamente.")));
}

// The settlement date typed as users type it: the field emptied, a click somewhere in it, then the digits. A click
// in the blank part continues after what was typed; a click among typed digits stays there to correct them.
TEST_F(TelasBaixaDuplicata, DataDigitadaAposCliqueNoMeioFicaInteira)
{
    duplicata(1, "P000001/01", "100.00");
    struct Caso {
        const char* nome;
        QString antes; // typed before the click
        int clique; // the character whose left edge is clicked (-1: past the end of the field)
        QString depois; // typed after the click
        QString esperado;
    };
    const Caso casos[] = {
        { "vazia, clique no meio", {}, 5, QStringLiteral("15032026"), QStringLiteral("15/03/2026") },
        { "vazia, clique depois do texto", {}, -1, QStringLiteral("15032026"), QStringLiteral("15/03/2026") },
        { "dia digitado, clique no ano", QStringLiteral("15"), 8, QStringLiteral("032026"),
            QStringLiteral("15/03/2026") },
        { "dia e mês, clique no ano", QStringLiteral("1503"), 9, QStringLiteral("2026"), QStringLiteral("15/03/2026") },
        { "correção do dia", QStringLiteral("15032026"), 0, QStringLiteral("2"), QStringLiteral("25/03/2026") },
    };
    TF_DupRecebBaixar tela(1, QStringLiteral("100,00"));
    tela.show();
    QApplication::processEvents();
    QLineEdit* data = tela.C_DataBaixa;
    for (const Caso& c : casos) {
        data->clear();
        data->setFocus();
        data->setCursorPosition(0);
        EntradasRoteirizadas::enviarTexto(data, c.antes);
        QPoint ponto(data->width() - 4, data->height() / 2);
        if (c.clique >= 0) {
            // The middle of the stretch of the edit that puts the cursor at that character's left edge.
            QList<int> xs;
            for (int x = 0; x < data->width(); ++x) {
                if (data->cursorPositionAt(QPoint(x, ponto.y())) == c.clique)
                    xs << x;
            }
            ASSERT_FALSE(xs.isEmpty()) << c.nome;
            ponto.setX(xs[xs.size() / 2]);
        }
        QTest::mouseClick(data, Qt::LeftButton, {}, ponto);
        EntradasRoteirizadas::enviarTexto(data, c.depois);
        EXPECT_EQ(data->text(), c.esperado) << c.nome;
    }
}

// No amount of the settlement dialogs takes a minus: typed, it is discarded (a discount of -10,00 was settled as a
// surcharge of 10,00 no one asked for).
TEST_F(TelasBaixaDuplicata, ValoresSemSinalNasDuasTelas)
{
    duplicata(1, "P000001/01", "100.00");
    TF_DupRecebBaixar uma(1, QStringLiteral("100,00"));
    TF_DupRecebBaixarMarcadas marcadas({ 1 });
    for (QLineEdit* campo : { uma.C_Desconto, uma.C_Acrescimos, uma.C_ValorPago, marcadas.rValorDesc,
             marcadas.rPercDesc, marcadas.rValorAcresc, marcadas.rPercAcresc, marcadas.RE_ValorRecebido }) {
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->clear();
        QTest::keyClicks(campo, QStringLiteral("-10.5"));
        EXPECT_EQ(campo->text(), QStringLiteral("10,5"));
    }
}

// Marked receivables: F7 only after F6, then the settlement; several clients keep the adjustments off.
TEST_F(TelasBaixaDuplicata, BaixaDasMarcadasPelaTela)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00");
    duplicata(3, "P000003/01", "70.00", 11);
    mensagens().responder(RespOK);
    naTelaModal<TF_DupRecebBaixarMarcadas>([](TF_DupRecebBaixarMarcadas& tela) {
        EXPECT_FALSE(tela.rValorDesc->isEnabled());
        EXPECT_FALSE(tela.botGeraBoleto->isEnabled());
        EXPECT_EQ(tela.vTotalReceber->text(), QStringLiteral("100,00"));
        tela.reject();
    });
    EXPECT_FALSE(BaixarDuplRecebSel({ 1, 2, 3 }));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Porque você marcou documentos de mais de um cliente")));

    TF_DupRecebBaixarMarcadas tela({ 1, 2 });
    EXPECT_EQ(tela.vMarcarTotal->text(), QStringLiteral("30,00"));
    tela.rPercDesc->setText(QStringLiteral("10"));
    tela.CalculaCampo();
    EXPECT_EQ(tela.vTotalReceber->text(), QStringLiteral("27,00"));
    QTest::keyClick(tela.rPercDesc, Qt::Key_F7);
    EXPECT_EQ(coluna(1, "SITUACAO"), QStringLiteral("A")) << "F7 waits for F6";
    mensagens().limpar();
    mensagens().responder(RespOK);
    QTest::keyClick(tela.rPercDesc, Qt::Key_F6);
    EXPECT_TRUE(tela.eDataPago->isEnabled());
    EXPECT_TRUE(tela.botBxMarcAutom->isEnabled());
    mensagens().responder({ RespSim, RespOK });
    QTest::keyClick(tela.eDataPago, Qt::Key_F7);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR_RECEBIDO || ':' || DESCONTOS) FROM (SELECT * FROM DUP_REC WHERE "
                                   "SITUACAO = 'Q' ORDER BY ORDEM)")),
        QStringLiteral("9.00:1.00,18.00:2.00"));
}

// A bank form shows the bank group of the marked receivables' screen; what is typed there is the batch's credit.
TEST_F(TelasBaixaDuplicata, MarcadasComCreditoBancarioPelaTela)
{
    duplicata(1, "P000001/01", "10.00");
    duplicata(2, "P000002/01", "20.00");
    TF_DupRecebBaixarMarcadas tela({ 1, 2 });
    tela.show();
    mensagens().responder(RespOK);
    QTest::keyClick(tela.rPercDesc, Qt::Key_F6);
    EXPECT_TRUE(tela.GB_LactoBancario->isHidden());
    tela.CB_FormaPagto->setCurrentIndex(tela.CB_FormaPagto->findText(QStringLiteral("05"), Qt::MatchStartsWith));
    EXPECT_FALSE(tela.GB_LactoBancario->isHidden());
    tela.GB_LactoBancario->C_Conta_Banc->setCurrentText(QStringLiteral("100"));
    QTest::keyClicks(tela.GB_LactoBancario->C_NrDocBanc, QStringLiteral("doc9"));
    tela.GB_LactoBancario->C_Conta_Caixa->setText(QStringLiteral("1"));
    mensagens().responder({ RespSim, RespOK });
    QTest::keyClick(tela.eDataPago, Qt::Key_F7);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR || ':' || NUMERO_DOC || ':' || NUMERO_CONTA FROM MOV_BANC")),
        QStringLiteral("30.00:DOC9:100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_REC D JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                   "D.NUMERO_LCTO_BANC")),
        QStringLiteral("2"));
}

} // namespace
} // namespace pellurix
