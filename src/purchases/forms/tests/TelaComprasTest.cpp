/*
 * Exercises the purchase screen up to the point of saving: the states of its controls, the
 * choosers, the totals, the item panel, the checks and the closing tab. Input goes in through the
 * real widgets, and results are read from the fields and from the document held in memory. The
 * fixture's helpers open the window, start a document of a given type and imitate typing. Answers
 * to message boxes and choosers are queued before the action that asks for them, and the recorded
 * messages are then checked.
 */
#include "platform/Relogio.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "purchases/forms/TF_OpcaoVisualizacaoCompras.h"
#include "purchases/forms/TF_TipoDocCompras.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TRealEdit.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

namespace pellurix::compras {
namespace {

// Holds the seeded database, the fixed clock and the one window a test works with. The helpers
// raise by hand the signals that a user's typing would cause, since setting a text from code does
// not raise them all.
class TelaCompras : public BancoTeste {
protected:
    // The clock stands at 10 March 2024, from which the tests expect the document date and the
    // payable's due date. CAF costs 8, the unit price its new line starts with.
    void SetUp() override
    {
        BancoTeste::SetUp();
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        executarSql({
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (7, 'ATACADO BOM PRECO', 'BOM', 'SP')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO) "
            "VALUES ('CAF', 'CAF', 'CAFE 500G', 'UN', '09012100', 8)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO) "
            "VALUES ('ACU', 'ACU', 'ACUCAR 1KG', 'UN', '17019900', 3)",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (1.102, 'ENTRADA', 'COMPRA') "
            "MATCHING (CODIGO_NATUREZA)",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('09012100', 1, 'CAFE')",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('17019900', 2, 'ACUCAR')",
            "UPDATE OR INSERT INTO CCUSTOS (CODIGO, NOME) VALUES (2, 'COMPRAS') MATCHING (CODIGO)",
        });
    }
    void TearDown() override
    {
        // A test may end with a document still being typed, and the window would then refuse to
        // close; going back to Inativo first avoids that question.
        if (m_tela) {
            m_tela->definirEstado(EstadoTela::Inativo);
            m_tela->close();
        }
        // Carries out the deletion that closing only scheduled, while the base environment is
        // still up.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    // Makes a new window on each call and keeps it in m_tela, so a test calls it once and leaves
    // later documents to novo, which uses the open window again.
    TF_Compras_novo* abrir()
    {
        m_tela = new TF_Compras_novo();
        EXPECT_TRUE(mostrarAtiva(*m_tela));
        return m_tela;
    }
    // A new document of the type chosen in the chooser (0 order, 1 purchase).
    TF_Compras_novo* novo(int tipo)
    {
        // Reusing the open window lets a test start a second document on the same screen, as the
        // tests of the type chooser and of the money setting do.
        TF_Compras_novo* tela = m_tela ? m_tela.data() : abrir();
        // Queued before the click, because the chooser opens while click() is running.
        entradas().escolher(tipo);
        tela->BtnNovoPedido->click();
        return tela;
    }
    // Focus comes first, so that the field left behind finishes its own editing before this one
    // changes. setText does not emit editingFinished, hence the emit, which makes the screen take
    // the value and recalculate.
    static void digitar(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->setText(texto);
        emit campo->editingFinished();
    }
    // The key is sent after the focus, to start the search for the code already in the field.
    static void enter(QWidget* campo)
    {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // Turns null when the closed window is deleted, which the first test checks and TearDown
    // relies on.
    QPointer<TF_Compras_novo> m_tela;
};

// The controls of each state as the screen shows them, and a window with data that refuses to close.
TEST_F(TelaCompras, EstadosDaTelaEFecharComDadosNaoGravados)
{
    // Before a document is started only a new one can be begun: saving, going on and adding items
    // are off and the supplier is read-only.
    TF_Compras_novo* tela = abrir();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Compras (F_Compras_novo)"));
    EXPECT_FALSE(tela->BtnProsseguir->isEnabled());
    EXPECT_TRUE(tela->BtnNovoPedido->isEnabled());
    EXPECT_FALSE(tela->Btn_Gravar->isEnabled());
    EXPECT_FALSE(tela->btn_IncluirItem->isEnabled());
    EXPECT_TRUE(tela->C_Cod_Forn->isReadOnly());

    novo(0);
    EXPECT_EQ(tela->estado(), EstadoTela::Insercao);
    EXPECT_EQ(tela->lblTipoRegistro->text(), QStringLiteral("Tipo de Registro: ORDEM DE COMPRA"));
    // The date of the fixed clock.
    EXPECT_EQ(tela->C_DataPed->text(), QStringLiteral("10/03/2024"));
    EXPECT_EQ(tela->C_TipoPag->currentText(), QStringLiteral("F - Fatura Posterior"));
    EXPECT_EQ(tela->C_TipoDoc->currentText(), QStringLiteral("PEDIDO"));
    EXPECT_EQ(tela->C_NaturezaOp->text(), QStringLiteral("1,102"));
    // A new document proposes supplier 1 and operation nature 1,102 before anything is typed.
    EXPECT_EQ(tela->C_Cod_Forn->text(), QStringLiteral("1"));
    EXPECT_EQ(tela->C_NrCompra->text(), QStringLiteral("?"));
    for (QPushButton* b :
        { tela->BtnProsseguir, tela->BtnCancelar, tela->Btn_Gravar, tela->btn_IncluirItem, tela->Btn_IncluirDuplicata })
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Starting, looking up, editing, deleting or importing another document would collide with the
    // one being typed, so these are off.
    for (QPushButton* b :
        { tela->BtnNovoPedido, tela->BtnConsultar, tela->BtnEditar, tela->BtnExcluir, tela->BtnImportar })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(tela->C_Cod_Forn->isReadOnly());
    // An order has no totals of its own: they come from its lines.
    EXPECT_FALSE(tela->GrupoTotais->isEnabled());

    // Both states that hold unsaved data must refuse to close. The message log is cleared on each
    // pass, so exactly one message is expected per attempt.
    for (EstadoTela estado : { EstadoTela::Insercao, EstadoTela::Edicao }) {
        tela->definirEstado(estado);
        mensagens().limpar();
        mensagens().responder(RespOK);
        tela->close();
        EXPECT_TRUE(tela->isVisible());
        ASSERT_EQ(mensagens().registros().size(), 1);
        EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ATENÇÃO"));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Existem dados não gravados")));
    }
    // Cancelling returns to Inativo and empties the type label; from there the same close() is
    // accepted.
    tela->BtnCancelar->click();
    EXPECT_EQ(tela->estado(), EstadoTela::Inativo);
    EXPECT_EQ(tela->lblTipoRegistro->text(), QStringLiteral("Tipo de Registro: "));
    tela->close();
    // The window is deleted only when the deferred event is delivered; m_tela being null proves
    // that it has gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_tela.isNull());
}

// Esc in the chooser keeps the type the screen had; the chooser answers the digit keys.
TEST_F(TelaCompras, TipoDoDocumentoEscMantemOAnterior)
{
    TF_Compras_novo* tela = novo(1);
    EXPECT_EQ(tela->lblTipoRegistro->text(), QStringLiteral("Tipo de Registro: COMPRA"));
    EXPECT_TRUE(tela->GrupoTotais->isEnabled());
    tela->BtnCancelarClick();
    // The scripted counterpart of Esc, queued for the next chooser.
    entradas().cancelar();
    tela->BtnNovoPedido->click();
    EXPECT_EQ(tela->lblTipoRegistro->text(), QStringLiteral("Tipo de Registro: COMPRA"));
    // The first entry is the choice made by novo(1), the second the cancelled one.
    ASSERT_EQ(entradas().registros().size(), 2);
    EXPECT_FALSE(entradas().registros()[1].confirmado);
}

// Keys 1 and 2 pick the mirror and the PDF. Esc and 5 pick nothing but close the dialog all the
// same. Each pass uses a fresh dialog, so no choice is carried over from the key before.
TEST_F(TelaCompras, OpcaoDeVisualizacaoFechaComQualquerTecla)
{
    for (const auto& [tecla, esperada] : { std::pair { Qt::Key_5, OpcaoVisualizacao::Nenhuma },
             std::pair { Qt::Key_2, OpcaoVisualizacao::PDF }, std::pair { Qt::Key_Escape, OpcaoVisualizacao::Nenhuma },
             std::pair { Qt::Key_1, OpcaoVisualizacao::Espelho } }) {
        TF_OpcaoVisualizacaoCompras opcoes;
        ASSERT_TRUE(mostrarAtiva(opcoes));
        // The key goes to the child that has the focus, as it would from a keyboard, or to the
        // dialog itself when no child has it.
        QTest::keyClick(opcoes.focusWidget() ? opcoes.focusWidget() : static_cast<QWidget*>(&opcoes), tecla);
        EXPECT_FALSE(opcoes.isVisible()) << tecla;
        EXPECT_EQ(opcoes.opcao(), esperada) << tecla;
    }
}

// The document total of the header, CIF and ICMS DIF out; a barcode read into an amount is refused and emptied,
// nine digits are an amount; the totals' places follow the money setting.
TEST_F(TelaCompras, TotalDaNotaECodigoDeBarrasNumTotal)
{
    TF_Compras_novo* tela = novo(1);
    EXPECT_EQ(tela->C_VrTotalNF->DisplayFormat(), QStringLiteral("10.2"));
    // 1000 + 50 + 30 + 10 + 5 + 20 - 15 = 1100. The CIF freight of 40 and the 7 of the last field
    // are typed too, to show that they do not enter the sum.
    const std::pair<TRealEdit*, const char*> valores[]
        = { { tela->C_VrTotalProd, "1.000,00" }, { tela->C_VR_ICMS_Subst, "50" }, { tela->C_FreteFob, "30" },
              { tela->C_Seguro, "10" }, { tela->C_DespAcess, "5" }, { tela->C_IPI_da_NF, "20" },
              { tela->C_Desconto, "15" }, { tela->C_FreteCIF, "40" }, { tela->EditValorTotalDif, "7" } };
    for (const auto& [campo, texto] : valores)
        digitar(campo, QString::fromLatin1(texto));
    EXPECT_EQ(tela->C_VrTotalNF->Value(), Decimal(1100));
    // The total is shown without a thousands separator, although "1.000,00" is accepted with one.
    EXPECT_EQ(tela->C_VrTotalNF->text(), QStringLiteral("1100,00"));

    mensagens().responder(RespOK);
    // Thirteen digits are taken for a barcode. The message names the field, and the field is left
    // empty, not back at its earlier 40.
    digitar(tela->C_FreteCIF, QStringLiteral("7891234567895"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("Você informou um Código de Barras no campo Valor Frete CIF.|Por favor, informe novamente."));
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("Valor Inválido"));
    EXPECT_TRUE(tela->C_FreteCIF->text().isEmpty());
    digitar(tela->C_FreteCIF, QStringLiteral("789123456"));
    EXPECT_EQ(tela->C_FreteCIF->Value(), Decimal(789123456));
    // Left again, the amount as the field shows it ("789123456,00") is still an amount.
    digitar(tela->C_FreteCIF, tela->C_FreteCIF->text());
    EXPECT_EQ(tela->C_FreteCIF->Value(), Decimal(789123456));
    // Still the one message from the barcode: neither of the nine-digit entries raised another.
    EXPECT_EQ(mensagens().registros().size(), 1);

    tela->BtnCancelarClick();
    // The setting changes between two documents on the same window; once the second is started,
    // the totals show four places and not two.
    ConfigGrava(QStringLiteral("Geral-Formato_Moeda_Monetaria"), QStringLiteral("2"), QStringLiteral("N"));
    novo(1);
    EXPECT_EQ(tela->C_VrTotalNF->DisplayFormat(), QStringLiteral("10.4"));
    EXPECT_EQ(tela->C_Desconto->DisplayFormat(), QStringLiteral("10.4"));
}

// A purchase typed whole: a line through the panel, the same product refused, the checks, and the closing tab on
// its payable.
TEST_F(TelaCompras, CompraDigitadaAteOFechamento)
{
    TF_Compras_novo* tela = novo(1);
    digitar(tela->C_Cod_Forn, QStringLiteral("7"));
    // Return on the code brings in the supplier's name, checked next and used again below as the
    // payable's history.
    enter(tela->C_Cod_Forn);
    EXPECT_EQ(tela->C_NomeForn->text(), QStringLiteral("ATACADO BOM PRECO"));
    tela->C_TipoDoc->setCurrentIndex(0);
    tela->C_TipoPag->setCurrentIndex(2);
    tela->C_NumeroDoc->setText(QStringLiteral("1234"));
    tela->C_Chave_NF_e->setText(QStringLiteral("53240311222333000181550010000012341000000010"));

    tela->btn_IncluirItemClick();
    ASSERT_TRUE(tela->painelAberto());
    EXPECT_EQ(tela->Label10->text(), QStringLiteral("Incluir novo item na Compra"));
    QLineEdit* codigo = tela->campoItem(CampoItem::Codigo);
    // Typed in lower case, the code still finds CAF.
    codigo->setText(QStringLiteral("caf"));
    enter(codigo);
    EXPECT_EQ(tela->EdtNomeProduto->text(), QStringLiteral("CAFE 500G"));
    // The product's cost of 8 is proposed as the unit price, and is then replaced by 10.
    EXPECT_EQ(tela->campoItem(CampoItem::Unitario)->text(), QStringLiteral("8,00"));
    digitar(tela->campoItem(CampoItem::Qtde), QStringLiteral("2,5"));
    digitar(tela->campoItem(CampoItem::Unitario), QStringLiteral("10"));
    // 2,5 x 10,00.
    EXPECT_EQ(tela->campoItem(CampoItem::ValorTotal)->text(), QStringLiteral("25,00"));
    // Quantity 2,5 at 10,00 with 4,00 of ICMS ST: the panel's final cost adds the line's values as they stand.
    QLineEdit* st = tela->campoItem(CampoItem::IcmsSubst);
    // This value is taken up while typing, through textEdited, which setText does not emit; so the
    // signal is raised by hand.
    st->setText(QStringLiteral("4"));
    emit st->textEdited(st->text());
    // 10,00 + 4,00: the tax is not divided by the quantity here.
    EXPECT_EQ(tela->campoItem(CampoItem::CustoUnitario)->text(), QStringLiteral("14,00"));
    digitar(tela->campoItem(CampoItem::Markup), QStringLiteral("50"));
    // The markup applies to the final cost: 14,00 x 1,50 = 21,00.
    EXPECT_EQ(tela->campoItem(CampoItem::PrecoVenda)->text(), QStringLiteral("21,00"));
    tela->btnGravaItemClick();
    ASSERT_EQ(tela->documento().itens.size(), 1);
    EXPECT_EQ(tela->documento().itens[0].qtde, Decimal::fromString(u"2.5"));
    // The line takes the nature proposed in the header, since none was typed in the panel.
    EXPECT_EQ(tela->documento().itens[0].cfop, QStringLiteral("1,102"));
    EXPECT_EQ(tela->C_VrTotalProd->text(), QStringLiteral("25,00"));
    // 25,00 of products plus the line's 4,00 of ICMS ST, which reaches the header's total without
    // being typed there.
    EXPECT_EQ(tela->C_VrTotalNF->text(), QStringLiteral("29,00"));
    EXPECT_EQ(tela->PN_Itens->text(), QStringLiteral("25,00"));

    // The panel opened again for the next line: the same product is refused there.
    ASSERT_TRUE(tela->painelAberto());
    mensagens().responder(RespOK);
    codigo->setText(QStringLiteral("CAF"));
    enter(codigo);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Este Produto já foi lançado nessa compra")));
    // The refused code is cleared, so the panel is ready for another product.
    EXPECT_TRUE(codigo->text().isEmpty());
    tela->btnCancelaEdicaoItemClick();

    tela->BtnProsseguirClick();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(tela->Paginas->currentIndex(), 1);
    EXPECT_TRUE(tela->GrupoDuplicatas->isVisible());
    EXPECT_FALSE(tela->GrupoCheques->isVisible());
    ASSERT_EQ(tela->documento().duplicatas.size(), 1);
    // The payable's number is the document's number followed by its place in the series.
    EXPECT_EQ(tela->documento().duplicatas[0].numeroDoc, QStringLiteral("1234/01"));
    // Enter on the cost centre fills the row's defaults.
    tela->Enter_Na_Grade_Duplicatas();
    const DuplicataCompra& d = tela->documento().duplicatas[0];
    EXPECT_EQ(d.valor, Decimal(29));
    // Thirty days after the fixed 10 March.
    EXPECT_EQ(d.vencimento, QDate(2024, 4, 9));
    EXPECT_EQ(d.historico, QStringLiteral("ATACADO BOM PRECO"));
    EXPECT_EQ(tela->PN_Duplicatas->text(), QStringLiteral("Total Duplic. digitado R$ : 29,00"));
    // Esc leads from the closing tab back to the first one.
    QTest::keyClick(tela->focusWidget() ? tela->focusWidget() : static_cast<QWidget*>(tela), Qt::Key_Escape);
    EXPECT_EQ(tela->Paginas->currentIndex(), 0);
}

// A checked line points the grid at what to correct; the mouse wheel moves one line per notch.
TEST_F(TelaCompras, ChecagemApontaALinhaERodaDoMouse)
{
    TF_Compras_novo* tela = novo(1);
    tela->C_TipoDoc->setCurrentIndex(1);
    // Two lines are needed, so that both the wheel and the check can be seen to land on the
    // second.
    for (const char* produto : { "CAF", "ACU" }) {
        tela->btn_IncluirItemClick();
        QLineEdit* codigo = tela->campoItem(CampoItem::Codigo);
        codigo->setText(QString::fromLatin1(produto));
        enter(codigo);
        tela->btnGravaItemClick();
    }
    tela->btnCancelaEdicaoItemClick();
    ASSERT_EQ(tela->documento().itens.size(), 2);
    tela->C_Itens->setFocus();
    tela->C_Itens->setCurrentIndex(tela->C_Itens->model()->index(0, 0));
    // -120 in the angle delta is one notch towards the user, which moves down. The event goes to
    // the viewport, where a scroll area receives its wheel events.
    QWheelEvent roda(QPointF(5, 5), tela->C_Itens->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tela->C_Itens->viewport(), &roda);
    EXPECT_EQ(tela->C_Itens->currentIndex().row(), 1);

    // A CFOP typed without its comma on the second line: the check stops on it.
    tela->documentoAtual().itens[1].cfop = QStringLiteral("1102");
    mensagens().responder(RespOK);
    tela->BtnProsseguirClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("esqueceu de digitar a VÍRGULA")));
    EXPECT_EQ(tela->Paginas->currentIndex(), 0);
    EXPECT_EQ(tela->C_Itens->currentIndex().row(), 1);
    // The column is identified by its heading, so the test does not depend on the order of the
    // columns.
    EXPECT_EQ(tela->C_Itens->model()->headerData(tela->C_Itens->currentIndex().column(), Qt::Horizontal).toString(),
        QStringLiteral("CFOP"));
}

// Quantity 2 at 10,00 with 4,00 of ICMS ST: the panel's final cost is 14,00, " Custo" divides by the quantity and
// gives 12,00; the header's freight apportioned over the only line is all of it.
TEST_F(TelaCompras, CustoDosItensERateioPelaTela)
{
    TF_Compras_novo* tela = novo(1);
    tela->btn_IncluirItemClick();
    QLineEdit* codigo = tela->campoItem(CampoItem::Codigo);
    codigo->setText(QStringLiteral("CAF"));
    enter(codigo);
    digitar(tela->campoItem(CampoItem::Qtde), QStringLiteral("2"));
    digitar(tela->campoItem(CampoItem::Unitario), QStringLiteral("10"));
    QLineEdit* st = tela->campoItem(CampoItem::IcmsSubst);
    st->setText(QStringLiteral("4"));
    emit st->textEdited(st->text());
    // The panel adds the whole 4,00 to the unit price of 10,00.
    EXPECT_EQ(tela->campoItem(CampoItem::CustoUnitario)->text(), QStringLiteral("14,00"));
    tela->btnGravaItemClick();
    tela->btnCancelaEdicaoItemClick();
    ASSERT_EQ(tela->documento().itens.size(), 1);
    EXPECT_EQ(tela->documento().itens[0].custoUnitario, Decimal(14));

    tela->C_Itens->setCurrentIndex(tela->C_Itens->model()->index(0, 0));
    mensagens().responder(RespSim);
    tela->btnRecalcularCusto->click();
    // Here the tax is spread over the units: 10 + 4 / 2 = 12.
    EXPECT_EQ(tela->documento().itens[0].custoUnitario, Decimal(12));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja recalcular o valor de Custo Unitário dos itens")));

    digitar(tela->C_FreteFob, QStringLiteral("100"));
    mensagens().responder(RespSim);
    tela->btnRatearItens->click();
    // A single line takes the full 100 of the header.
    EXPECT_EQ(tela->documento().itens[0].frete, Decimal(100));
    // Refused, nothing is shared.
    digitar(tela->C_FreteFob, QStringLiteral("50"));
    // After a No the header shows 50 while the line keeps the 100 shared before.
    mensagens().responder(RespNao);
    tela->btnRatearItens->click();
    EXPECT_EQ(tela->documento().itens[0].frete, Decimal(100));
}

// The panel open on a line follows the grid: a changed line is offered for storing first.
TEST_F(TelaCompras, PainelSegueAGradeEOfereceGravarOItemAlterado)
{
    TF_Compras_novo* tela = novo(0);
    for (const char* produto : { "CAF", "ACU" }) {
        tela->btn_IncluirItemClick();
        QLineEdit* codigo = tela->campoItem(CampoItem::Codigo);
        codigo->setText(QString::fromLatin1(produto));
        enter(codigo);
        tela->btnGravaItemClick();
    }
    tela->btnCancelaEdicaoItemClick();
    tela->C_Itens->setCurrentIndex(tela->C_Itens->model()->index(0, 0));
    tela->btnEditarItemClick();
    EXPECT_EQ(tela->Label10->text(), QStringLiteral("Alterar item da Ordem de Compra"));
    digitar(tela->campoItem(CampoItem::Qtde), QStringLiteral("3"));
    // Found by object name, which must match the name given in the form. No signal is raised, so
    // the 1,5 expected below shows that storing reads the text from the field itself.
    tela->findChild<QLineEdit*>(QStringLiteral("EdtDescontoItem"))->setText(QStringLiteral("1,50"));
    // Queued first, because moving to the other row raises the question at once.
    mensagens().responder(RespSim);
    tela->C_Itens->setCurrentIndex(tela->C_Itens->model()->index(1, 0));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja gravar dados do item CAF - CAFE 500G?")));
    // The answer Yes stores the values in the line being left, not in the one moved to, whose
    // discount stays at zero.
    EXPECT_EQ(tela->documento().itens[0].qtde, Decimal(3));
    EXPECT_EQ(tela->documento().itens[0].desconto, Decimal::fromString(u"1.5"));
    EXPECT_EQ(tela->documento().itens[1].desconto, Decimal());
    EXPECT_EQ(tela->campoItem(CampoItem::Codigo)->text(), QStringLiteral("ACU"));
    // Unchanged, the panel moves on without a question.
    mensagens().limpar();
    // Nothing was changed on ACU, so going back must only load CAF again.
    tela->C_Itens->setCurrentIndex(tela->C_Itens->model()->index(0, 0));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_EQ(tela->campoItem(CampoItem::Codigo)->text(), QStringLiteral("CAF"));
    tela->btnCancelaEdicaoItemClick();
}

} // namespace
} // namespace pellurix::compras
