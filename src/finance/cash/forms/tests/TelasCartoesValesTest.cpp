/*
 * Drives the voucher and card screens by calling the handlers behind their buttons and field
 * exits, then checks widget texts and database rows. The fixture's SetUp leaves one employee and
 * one open register day, and digitar fills fields by control name. Boxes, look-ups, typed entries
 * and modal dialogs get their answers before the call that raises them, because that call does not
 * return until it has been answered.
 */
#include "finance/cash/forms/ConsultasCartoesVales.h"
#include "finance/cash/forms/TF_Ad_Cartoes.h"
#include "finance/cash/forms/TF_LotesDeCartoes.h"
#include "finance/cash/forms/TF_ValesFuncionarios.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace pellurix {
namespace {

class TelasCartoesVales : public teste::CaixaBase {
protected:
    // Employee 20 has a voucher limit of 100, above the 60,00 issued below, and register day
    // 07/03/2024 is open. A fatal failure in the base only returns from the base, hence the check
    // before any SQL runs.
    void SetUp() override
    {
        CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, LIMITE_VALE) VALUES (20, 'ANA', 1, "
                      "'N', 100)",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', 'LOJA', "
            "'A')" });
    }
    // Puts the text in with setText, which emits no textEdited and no editingFinished, so tests
    // call the exit handler themselves where they need its effect. The assertion returns from this
    // helper only: the failure is recorded and the calling test goes on.
    static void digitar(TF_CadastroPadrao& tela, const char* controle, const QString& texto)
    {
        auto* edit = qobject_cast<QLineEdit*>(tela.controle(QString::fromLatin1(controle)));
        ASSERT_NE(edit, nullptr) << controle;
        edit->setText(texto);
    }
};

// A voucher issued on the register, found in the look-up, settled by "Total Débito" and reopened.
TEST_F(TelasCartoesVales, ValeEmitidoBaixadoEReaberto)
{
    TF_ValesFuncionarios tela;
    tela.BtnNovoClick();
    digitar(tela, "C_Emissao", QStringLiteral("07/03/2024"));
    digitar(tela, "C_CodFunc", QStringLiteral("20"));
    tela.C_CodFuncExit();
    EXPECT_EQ(tela.c_NomeFunc->text(), QStringLiteral("ANA"));
    digitar(tela, "C_Historico", QStringLiteral("adiantamento"));
    // Typed as many operators type amounts: the point is the decimal separator, not a thousands one.
    auto* valorVale = qobject_cast<QLineEdit*>(tela.controle(QStringLiteral("C_Valor")));
    ASSERT_NE(valorVale, nullptr);
    // Cleared first, so that the keys do not join text already in the field. Real key events are
    // needed here because setText would skip the key handling that turns "60.00" into "60,00".
    valorVale->clear();
    QTest::keyClicks(valorVale, QStringLiteral("60.00"));
    EXPECT_EQ(valorVale->text(), QStringLiteral("60,00"));
    tela.BtnGravarClick();
    ASSERT_GT(tela.numero(), 0);
    EXPECT_EQ(tela.texto(QStringLiteral("C_NomeStatus")), QStringLiteral("A"));
    EXPECT_TRUE(tela.BtnBaixarVale->isEnabled());
    {
        // The look-up lists the voucher as soon as it is built, before any search. "AN" is then
        // enough to find ANA, and the chosen key must be the number the register gave on saving.
        TF_Cons_ValesFun consulta;
        EXPECT_EQ(consulta.Grade->rowCount(), 1);
        consulta.Buscar(QStringLiteral("AN"));
        EXPECT_EQ(consulta.chaveEscolhida(), tela.numero());
    }
    // Arranged before BtnBaixarValeClick, since that click shows the dialog and waits for it. With
    // the total debit chosen, the dialog proposes employee code 20 and the whole 60,00.
    naTelaModal<TF_ValeFuncBaixa>([](TF_ValeFuncBaixa& dialogo) {
        dialogo.RB_TotalDebito->setChecked(true);
        dialogo.RG_BaixaValePorClick();
        EXPECT_EQ(dialogo.C_DadoBaixa->text(), QStringLiteral("20"));
        EXPECT_EQ(dialogo.C_ValorTotalVale->text(), QStringLiteral("60,00"));
        dialogo.btnBaixaValeClick();
    });
    tela.BtnBaixarValeClick();
    EXPECT_EQ(tela.texto(QStringLiteral("C_NomeStatus")), QStringLiteral("Q"));
    EXPECT_EQ(tela.texto(QStringLiteral("C_DataBaixa")), QStringLiteral("07/03/2024"));
    // A settled voucher refuses editing with a box, so the answer is queued before the click.
    mensagens().responder(RespOK);
    tela.BtnEditarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Vale baixada não pode ser alterado.")));
    mensagens().responder(RespOK);
    // Cancelling the settlement takes the status from Q back to A.
    tela.BtnCanc_BxClick();
    EXPECT_EQ(tela.texto(QStringLiteral("C_NomeStatus")), QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTA_PLANO FROM VALES_FUN")),
        valor(QStringLiteral("SELECT MIN(CONTA) FROM CONTAS")))
        << "the lowest cash account, kept by the cancellation";
}

// Enter typed in an empty administrator code opens the look-up before the focus moves on, as the
// operator types it (the key preview used to move the focus first, and the look-up never opened).
TEST_F(TelasCartoesVales, EnterNoCodigoVazioAbreConsulta)
{
    executarSql({ "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (1, 'VISA', "
                  "'VISA', 2.5, 30)" });
    TF_LotesDeCartoes lotes;
    // The window is shown because this test depends on real focus and key delivery, unlike the
    // tests that call handlers directly.
    lotes.show();
    lotes.BtnNovoClick();
    auto* codigo = qobject_cast<QLineEdit*>(lotes.controle(QStringLiteral("C_Cod")));
    ASSERT_NE(codigo, nullptr);
    codigo->setFocus();
    // The row the look-up will hand back, keyed by its column names. It must be in place before
    // Enter is pressed, as the look-up opens during that key press.
    consultas().escolher({ { QStringLiteral("TabAd_CartConsCODIGO"), 1 },
        { QStringLiteral("TabAd_CartConsNOME"), QStringLiteral("VISA") } });
    QTest::keyClick(codigo, Qt::Key_Return);
    ASSERT_EQ(consultas().registros().size(), 1);
    EXPECT_EQ(consultas().registros()[0].pedido.formulario, QStringLiteral("TF_Cons_Ad_Cart"));
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(lotes.C_NomeAdm->text(), QStringLiteral("VISA"));
    // focusWidget gives the child that last received focus within this window, so the check holds
    // even when the desktop has not made the window active.
    EXPECT_EQ(lotes.focusWidget(), lotes.controle(QStringLiteral("C_NrLote"))) << "Enter still moves on";
    EXPECT_EQ(lotes.estado(), EstadoCadastro::Editando);
}

// An administrator saved through the register's checks; a batch of instalments generated and saved.
TEST_F(TelasCartoesVales, AdministradoraELoteDeParcelas)
{
    TF_Ad_Cartoes cadastro;
    cadastro.BtnNovoClick();
    digitar(cadastro, "C_Nome", QStringLiteral("visa"));
    digitar(cadastro, "C_Taxa", QStringLiteral("2,5"));
    // Leaving the field keeps the digits alone: "-3,0" loses its sign and comma and becomes 30
    // days.
    digitar(cadastro, "C_Dias", QStringLiteral("-3,0"));
    cadastro.C_DiasExit();
    EXPECT_EQ(cadastro.texto(QStringLiteral("C_Dias")), QStringLiteral("30"));
    // The first save is refused for want of an abbreviation. The screen keeps what was typed, so
    // filling that one field is enough for the second save.
    mensagens().responder(RespOK);
    cadastro.BtnGravarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Crie uma abreviação de 10 caracteres")));
    digitar(cadastro, "C_Abreviatura", QStringLiteral("visa"));
    cadastro.BtnGravarClick();
    // One string checks the whole row: code 1, name VISA in capitals, fee 2.50, a colon, 30 days
    // and abbreviation VISA.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO || NOME || TAXA_ADM || ':' || DIAS_PARA_REPASSE || ABREVIATURA FROM "
                                   "AD_CART")),
        QStringLiteral("1VISA2.50:30VISA"));

    TF_LotesDeCartoes lotes;
    lotes.BtnNovoClick();
    EXPECT_TRUE(lotes.BtnGerarParcelas->isEnabled());
    digitar(lotes, "C_Cod", QStringLiteral("1"));
    lotes.C_CodExit();
    EXPECT_EQ(lotes.C_NomeAdm->text(), QStringLiteral("VISA"));
    digitar(lotes, "C_DataVenda", QStringLiteral("07/03/2024"));
    digitar(lotes, "C_ValorLote", QStringLiteral("100,00"));
    digitar(lotes, "C_NomeCliente", QStringLiteral("JOAO"));
    // The 2,5 fee on 100,00 is 2,50, which leaves 97,50 net.
    lotes.Calcular_DataDeposito_VrDeposito();
    EXPECT_EQ(lotes.texto(QStringLiteral("C_ValorLiquido")), QStringLiteral("97,50"));
    // The number of instalments, queued for the entry that BtnGerarParcelasClick asks for.
    entradas().digitar(QStringLiteral("2"));
    lotes.BtnGerarParcelasClick();
    ASSERT_EQ(lotes.TabParcelas->rowCount(), 2);
    // The second instalment falls two periods of 30 days after the sale: 07/03/2024 plus 60 days
    // is 06/05/2024.
    EXPECT_EQ(lotes.TabParcelas->item(1, 2)->text(), QStringLiteral("06/05/2024"));
    lotes.BtnGravarClick();
    // Two rows of 97.50 make 195.00: the batch value is repeated for each instalment, not divided
    // between them.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '|' || SUM(VALOR_LIQUIDO) FROM LOTE_CART")),
        QStringLiteral("2|195.00"));
    EXPECT_EQ(lotes.ordem(), 2);
    // An administrator without a fee stops the entry when its code is left.
    executarSql(
        { "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (9, 'X', 'X', 0, 1)" });
    lotes.BtnNovoClick();
    digitar(lotes, "C_Cod", QStringLiteral("9"));
    mensagens().responder(RespOK);
    lotes.C_CodExit();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não encontrado o campo [Taxa] no cadastro")));
    EXPECT_NE(lotes.estado(), EstadoCadastro::Editando);
}

} // namespace
} // namespace pellurix
