/*
 * Drives the bank screens as a user would, filling controls and calling the button handlers, then
 * checks the labels, the grids and the tables behind them. Answers to message boxes are queued
 * before the action that raises them, so the order of those two steps matters. The last test swaps
 * the opening of the graphic copy for a recorder, and puts the hook back to empty before it ends.
 */
#include "finance/cash/forms/CopiaGraficaCheque.h"
#include "finance/cash/forms/TF_ChequesParaEmitir.h"
#include "finance/cash/forms/TF_CopiaDeCheques.h"
#include "finance/cash/forms/TF_Cons_MovBanc.h"
#include "finance/cash/forms/TF_MovBanc.h"
#include "finance/cash/tests/BancoTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace pellurix {
namespace {

class TelasBanco : public teste::BancoBase {
protected:
    // Fills a control found by name. A line edit receives the text as it is; a combo box selects
    // the first item that starts with it, so "C" is enough for a longer caption. With no matching
    // item, findText gives -1 and the combo is left without a selection. setText does not emit
    // editingFinished, so whatever depends on leaving the field has to be done by the screen when
    // it saves.
    static void digitar(TF_CadastroPadrao& tela, const char* controle, const QString& texto)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(tela.controle(QString::fromLatin1(controle))))
            edit->setText(texto);
        else if (auto* lista = qobject_cast<QComboBox*>(tela.controle(QString::fromLatin1(controle))))
            lista->setCurrentIndex(lista->findText(texto, Qt::MatchStartsWith));
    }
};

TEST_F(TelasBanco, MovimentoGravadoPelaTelaEMarcadoNaConsulta)
{
    auto* tela = new TF_MovBanc();
    tela->BtnNovoClick();
    EXPECT_FALSE(tela->BtnNovo->isEnabled());
    digitar(*tela, "C_NumeroConta", QStringLiteral("100"));
    digitar(*tela, "C_NrCheque", QStringLiteral("55"));
    digitar(*tela, "C_Valor", QStringLiteral("100,00"));
    digitar(*tela, "C_TipoLcto", QStringLiteral("OU"));
    digitar(*tela, "C_Conta", QStringLiteral("1"));
    digitar(*tela, "C_Hist", QStringLiteral("DEPOSITO"));
    digitar(*tela, "C_DebCred", QStringLiteral("C"));
    tela->BtnGravarClick();
    ASSERT_GT(tela->chave(), 0);
    EXPECT_TRUE(tela->BtnNovo->isEnabled());
    // The credit of 100,00 just saved is the whole balance of account 100 at this point.
    EXPECT_EQ(tela->L_Saldo->text(), QStringLiteral("Saldo positivo: 100,00"));
    EXPECT_EQ(tela->L_Status->text(), QStringLiteral("ABERTO"));
    // A debit of 30,00 written past the screen, which gives the consultation a second row with the
    // opposite sign.
    ASSERT_TRUE(Grava_Movimento_Bancario(movimento("100", "D", "30,00", dia(7))).chave);

    TF_Cons_MovBanc consulta(QStringLiteral("100"), tela);
    ASSERT_EQ(consulta.Grade->rowCount(), 2);
    EXPECT_FALSE(consulta.Grade->isColumnHidden(8));
    consulta.Grade->setCurrentCell(0, 1);
    consulta.Marca_Desmarca_Movimento();
    consulta.Grade->setCurrentCell(1, 1);
    consulta.Marca_Desmarca_Movimento();
    // Row 0 is the credit and row 1 the debit: 100,00 - 30,00 = 70,00.
    EXPECT_EQ(consulta.L_SaldoMarcado->text(), QStringLiteral("70,00"));
    consulta.Grade->setCurrentCell(0, 1);
    // The caption follows the current row: row 0 is already marked, so the button offers to unmark
    // it. Unmarking takes the 100,00 out and leaves -30,00.
    EXPECT_EQ(consulta.BtnMarcar->text(), QStringLiteral("Des&marcar F8"));
    consulta.Marca_Desmarca_Movimento();
    EXPECT_EQ(consulta.L_SaldoMarcado->text(), QStringLiteral("-30,00"));
    tela->close();
}

TEST_F(TelasBanco, ChequeDigitadoComDozeDigitos)
{
    auto* tela = new TF_ChequesParaEmitir();
    tela->BtnNovoClick();
    digitar(*tela, "C_NumeroConta", QStringLiteral("100"));
    digitar(*tela, "C_NumeroCheque", QStringLiteral("123"));
    tela->BtnGravarClick();
    ASSERT_GT(tela->codigo(), 0);
    // The three digits typed are filled with nine zeros on the left.
    EXPECT_EQ(tela->texto(QStringLiteral("C_NumeroCheque")), QStringLiteral("000000000123"));
    // The bank and the situation were not typed; the screen supplied both.
    EXPECT_EQ(tela->texto(QStringLiteral("C_NumeroBanco")), QStringLiteral("001"));
    EXPECT_TRUE(tela->texto(QStringLiteral("C_Situacao")).startsWith(QLatin1Char('D')));
    tela->close();
}

TEST_F(TelasBanco, CopiaComDuplicataBuscadaPeloNumero)
{
    // The payable NF10 is worth 100, the same as the cheque and the total to pay typed below, so
    // the amounts agree when the copy is saved.
    executarSql({ "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, CODIGO_FORNECEDOR, VALOR, CONTA_PLANO, SITUACAO) VALUES (1, "
        "'NF10', 2, 100, 1, 'Q')" });
    auto* tela = new TF_CopiaDeCheques();
    tela->BtnNovoClick();
    tela->C_Conta->setText(QStringLiteral("100"));
    tela->C_Numero->setText(QStringLiteral("88"));
    tela->C_Data->setText(QStringLiteral("07/03/2024"));
    tela->C_Valor->setText(QStringLiteral("100,00"));
    tela->C_Nominal->setText(QStringLiteral("PAPELARIA"));
    tela->C_TotalPagar->setText(QStringLiteral("100,00"));
    tela->BtnIncluirDuplicataClick();
    // buscarDuplicata takes a row, so the document number has to be in column 0 of that row first.
    // The supplier's name then arrives in column 3: NOME, "PAPELARIA", and not FANTASIA, "PAP".
    tela->Duplicatas->setItem(0, 0, new QTableWidgetItem(QStringLiteral("NF10")));
    tela->buscarDuplicata(0);
    EXPECT_EQ(tela->Duplicatas->item(0, 3)->text(), QStringLiteral("PAPELARIA"));
    // Three answers queued for the save: two confirmations and a closing OK.
    mensagens().responder({ RespSim, RespSim, RespOK });
    tela->BtnGravarClick();
    EXPECT_EQ(tela->C_Numero->text(), QStringLiteral("000000000088"));
    EXPECT_TRUE(tela->BtnNovo->isEnabled());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COPIA_CHQ")), QStringLiteral("1"));
    tela->close();
}

// The graphic copy opens for the register's cheque and account as typed, and from the bank movement only
// after the cheque is registered, with its number in twelve digits.
TEST_F(TelasBanco, CopiaGraficaAbertaPeloCadastroEPeloMovimento)
{
    // The recorder keeps a reference to this local list, which is why the hook is cleared before
    // the test returns.
    QList<QStringList> abertas;
    Define_Abertura_Copia_Grafica(
        [&](const QString& numero, const QString& conta) { abertas.append({ numero, conta }); });
    auto* copia = new TF_CopiaDeCheques();
    copia->C_Numero->setText(QStringLiteral("88"));
    copia->C_Conta->setText(QStringLiteral("100"));
    copia->findChild<QPushButton*>(QStringLiteral("BtnImprimirGrafico"))->click();
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_EQ(abertas[0], QStringList({ QStringLiteral("88"), QStringLiteral("100") }));
    copia->close();

    executarSql({ "INSERT INTO CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, STATUS) VALUES ('000000000057', 1, "
                  "'100', 'U')" });
    auto* tela = new TF_MovBanc();
    tela->BtnNovoClick();
    digitar(*tela, "C_NumeroConta", QStringLiteral("100"));
    digitar(*tela, "C_NrCheque", QStringLiteral("57"));
    digitar(*tela, "C_TipoLcto", QStringLiteral("OU"));
    // Answering No must open nothing, so the count stays at 1; the same click answered with Yes
    // brings it to 2.
    mensagens().responder(RespNao);
    tela->BtnImprimirChqClick();
    EXPECT_EQ(abertas.size(), 1);
    mensagens().responder(RespSim);
    tela->BtnImprimirChqClick();
    ASSERT_EQ(abertas.size(), 2);
    EXPECT_EQ(abertas[1], QStringList({ QStringLiteral("000000000057"), QStringLiteral("100") }));
    Define_Abertura_Copia_Grafica({});
    mensagens().responder(RespOK);
    tela->close();
}

} // namespace
} // namespace pellurix
