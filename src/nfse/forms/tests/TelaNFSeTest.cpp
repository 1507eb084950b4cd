// The NFS-e screen as a window: opened by the main menu's button, keys, the modes of a stored document and
// the close question.
#include "nfse/forms/TF_NFSe.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfse/forms/TelasNFSe.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

// Runs the real NFS-e window over a test database, with message boxes and consultations answered
// by prepared replies. A test opens the screen through the menu command, drives controls found by
// object name, and reads the outcome from the controls, the recorded messages or the tables. The
// single screen instance and the menu target are shared state, so TearDown removes both after each
// test. A reply has to be prepared before the action that asks the question, because the asking
// call finishes inside that action.
class TelaNFSe : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any configuration is written, and TearDown mirrors
        // this by calling the base last.
        BancoTeste::SetUp();
        sessao().iCodigoUsuario = 1;
        // A failed write ends SetUp here, and the test body is then not run. No ISS rate is among
        // these settings, which is why a new document shows an ISS total of 0,00. The CNAE and
        // service item are the same codes the tests insert in their rows.
        for (const auto& [chave, valor] :
            std::initializer_list<std::pair<const char*, const char*>> { { "NFSE_REGIME", "0" }, { "NFSE_SERIE", "1" },
                { "NFSE_AMBIENTE", "1" }, { "OS-CNAE", "6201501" }, { "OS-RAMO_SERVICO", "01.07" },
                { "NFSE_COD_TRIB_MUN", "10700100" }, { "NFE_JA_CONVERTEU_INF_COMP", "S" } })
            ASSERT_TRUE(ConfigGrava_Filial(QString::fromLatin1(chave), t(valor), QString(), QStringLiteral("1")));
        // Adapts the plain opening function to the menu's target type, whose command argument is
        // not needed here. The same call installs the print function that the DANFE dialog test
        // depends on.
        registrarTelasNFSe([](const QString& alvo, std::function<void()> abrir) {
            Registra_Alvo_Menu(alvo, [abrir = std::move(abrir)](const ComandoMenu&) { abrir(); });
        });
    }
    void TearDown() override
    {
        // A test may end with the screen still open, or closed but waiting for its deferred
        // deletion. Deleting it directly does not pass through closeEvent, so no question is
        // asked, and Qt drops the events still posted to a deleted object, so it is not destroyed
        // twice.
        if (QPointer<TF_NFSe> tela = TF_NFSe::instancia()) {
            tela->setAttribute(Qt::WA_DeleteOnClose, false);
            delete tela;
        }
        // The target goes away with the test that registered it, so the next SetUp registers it
        // afresh.
        Remove_Alvo_Menu(QStringLiteral("TF_NFSe"));
        BancoTeste::TearDown();
    }
    // Opens by the menu command instead of calling Abre_Tela, so the registration made in SetUp is
    // exercised too. The reference is to the shared instance and is valid only until that screen
    // is destroyed.
    TF_NFSe& abrirPeloMenu()
    {
        EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_NFSe")));
        TF_NFSe* tela = TF_NFSe::instancia();
        EXPECT_NE(tela, nullptr);
        return *tela;
    }
};

TEST_F(TelaNFSe, BotaoDoMenuAbreATelaUmaVezEFecharSemNadaNaoPergunta)
{
    TF_NFSe& tela = abrirPeloMenu();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbOperacao"))->text(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(Campo_NFSe(tela, "edTomNome")->text(), t("TOMADOR NÃO INFORMADO"));
    // No document has been inserted in this test, so the RPS sequence starts at 1.
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbProxRPS"))->text(), QStringLiteral("Prox: 1"));
    EXPECT_FALSE(Campo_NFSe(tela, "edAliqISS")->isEnabled()); // locked until its button
    // The second click brings the same screen back.
    EXPECT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_NFSe")));
    // Comparing addresses shows that the second command reused the window; equal texts alone would
    // not tell two windows apart.
    EXPECT_EQ(TF_NFSe::instancia(), &tela);
    EXPECT_TRUE(tela.isVisible());

    // The guarded pointer becomes null when the window is destroyed, so it can be tested after the
    // reference is no longer usable.
    QPointer<TF_NFSe> aberta(&tela);
    tela.close();
    // Closing only schedules the deletion, and no event loop is running here to carry it out, so
    // the deferred deletion is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberta.isNull());
}

// "Recup. OS" is on the toolbar: it opens the service-order consultation, and a document chosen there that is not a
// service order leaves the new NFS-e as it was.
TEST_F(TelaNFSe, RecuperarOSAbreAConsultaDeOrdens)
{
    TF_NFSe& tela = abrirPeloMenu();
    auto* recuperar = tela.findChild<QPushButton*>(QStringLiteral("BtnRecuperarOS"));
    ASSERT_NE(recuperar, nullptr);
    EXPECT_TRUE(recuperar->isVisible());
    EXPECT_TRUE(recuperar->isEnabled());
    // Key 999 belongs to no row inserted by this test, so the choice cannot be resolved to a
    // service order and the refusal message is expected.
    consultas().escolher({ { QStringLiteral("TabVen_BasicConsCHAVE_TABELA"), QStringLiteral("999") } });
    mensagens().responder(RespOK);
    recuperar->click();
    // Stops the test if no consultation was opened, since first() on an empty list is not allowed.
    ASSERT_EQ(consultas().registros().size(), 1);
    EXPECT_EQ(consultas().registros().first().pedido.formulario, QStringLiteral("TF_Cons_VenOS"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não é uma O.S.")));
    EXPECT_EQ(Campo_NFSe(tela, "edTomNome")->text(), t("TOMADOR NÃO INFORMADO"));
}

TEST_F(TelaNFSe, ValorDigitadoPerguntaAoFecharEEnterNoMemoEQuebraDeLinha)
{
    TF_NFSe& tela = abrirPeloMenu();
    QLineEdit* valor = Campo_NFSe(tela, "edValorTotalServ");
    valor->setFocus();
    valor->setText(QStringLiteral("1000"));
    // setText does not emit editingFinished, so the test emits it to stand for leaving the field.
    // With 1000 typed and no ISS, the net value becomes 1.000,00.
    Q_EMIT valor->editingFinished();
    EXPECT_EQ(Campo_NFSe(tela, "edValorLiquido")->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(Campo_NFSe(tela, "edTotalISSQN")->text(), QStringLiteral("0,00")); // no rate configured

    auto* memo = tela.findChild<QPlainTextEdit*>(QStringLiteral("memoServico"));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("linha 1"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("linha 2"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(tela.focusWidget(), memo); // Enter did not move on

    mensagens().responder(RespNao);
    // Escape in the memo must still reach the form as a request to close. Answering no keeps the
    // window visible; the later yes lets close() return true.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_TRUE(mensagens().exibiu(t("Deseja realmente fechar a tela de NFS-e?")));
    mensagens().responder(RespSim);
    EXPECT_TRUE(tela.close());
}

TEST_F(TelaNFSe, PlanoPadraoSegueOValorEValorDigitadoNaGradeMostraAFalta)
{
    TF_NFSe& tela = abrirPeloMenu();
    QLineEdit* valor = Campo_NFSe(tela, "edValorTotalServ");
    valor->setText(QStringLiteral("300"));
    Q_EMIT valor->editingFinished();
    auto* grade = tela.findChild<QTableWidget*>(QStringLiteral("C_Planos"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("300,00"));
    // The default plan has not been edited by hand yet, so its single row follows the service
    // value from 300,00 to 350,00.
    valor->setText(QStringLiteral("350"));
    Q_EMIT valor->editingFinished();
    EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("350,00"));

    // Changing the item's text stands for typing in the grid. The plan now covers 250,00 of
    // 350,00, so 100,00 is missing, and the model marks the plans as changed.
    grade->item(0, 3)->setText(QStringLiteral("250,00"));
    // Gives queued events a turn before the label and the missing amount are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbFalta"))->text(), QStringLiteral("Falta:"));
    EXPECT_EQ(Campo_NFSe(tela, "edFalta")->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(tela.modelo().planosAlterados());
    mensagens().responder(RespSim);
    EXPECT_TRUE(tela.close());
}

// "Gravar - F12" from the service tab only shows the payments; the second press runs the checks, here stopped by the
// taker without CPF/CNPJ before anything is saved.
TEST_F(TelaNFSe, PrimeiroF12MostraPagamentosESegundoVerifica)
{
    // The row matches the CNAE, service item and municipal code configured in SetUp.
    executarSql({ "INSERT INTO CNAE (CNAE, ITEM_SERV, ITEM_SERV_DESC, COD_TRIB_MUN) VALUES (6201501, '01.07', "
                  "'SISTEMAS', '10700100')" });
    TF_NFSe& tela = abrirPeloMenu();
    QLineEdit* valor = Campo_NFSe(tela, "edValorTotalServ");
    valor->setText(QStringLiteral("300"));
    Q_EMIT valor->editingFinished();
    auto* abas = tela.findChild<QTabWidget*>();
    ASSERT_NE(abas, nullptr);
    // Starts from the service tab explicitly, because the first press behaves differently
    // depending on the tab shown.
    abas->setCurrentIndex(0);
    auto* enviar = tela.findChild<QPushButton*>(QStringLiteral("BtnEnviarNFe"));
    ASSERT_TRUE(enviar->isEnabled());
    enviar->click();
    EXPECT_EQ(abas->currentIndex(), 1);

    // Answering no to the missing CPF/CNPJ question must stop the save; the zero count below
    // confirms that no row was written.
    mensagens().responder(RespNao);
    enviar->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("sem informar o CPF / CNPJ")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1")), QStringLiteral("0"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(tela.close());
}

TEST_F(TelaNFSe, NotaAutorizadaCarregaSomenteParaConsulta)
{
    // Both rows share key 850, which is the key given to Carrega_NFSe. Status 'A' is what turns
    // the screen to consultation, and RPS 9 is read back from its field.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (850, 'NFS', 1, 1)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, SERIE_T1C6, SERV_VALOR_T1C9, "
        "ISS_ALIQ_T1C11, SERV_CNAE_T1C15, SERV_ITEM_LC_T1C16, TOMAD_RAZAO_T1C32, STATUS_T1C44, FILIAL_T1C45, "
        "AMBIENTE_T1C56) VALUES (850, '2026-02-20', 9, 1, 200, 2, '6201501', '01.07', 'CLIENTE X', 'A', 1, 'H')" });
    TF_NFSe& tela = abrirPeloMenu();
    tela.Carrega_NFSe(850);
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbOperacao"))->text(), QStringLiteral("CONSULTANDO"));
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbStatus"))->text(), QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(Campo_NFSe(tela, "edRPS")->text(), QStringLiteral("9"));
    EXPECT_TRUE(Campo_NFSe(tela, "edValorTotalServ")->isReadOnly());
    EXPECT_TRUE(Campo_NFSe(tela, "edTomNome")->isReadOnly());
    // The text fields are checked for read-only, but the combo box for being disabled, as it has
    // no read-only state of its own.
    EXPECT_FALSE(tela.findChild<QComboBox*>(QStringLiteral("cbRespRet"))->isEnabled());
    // An edit button refuses on an authorised document.
    mensagens().responder(RespOK);
    tela.findChild<QPushButton*>(QStringLiteral("SpeedButton9"))->click();
    EXPECT_TRUE(mensagens().exibiu(t("Não é possível alterar uma nota Autorizada ou Cancelada.")));
    // The refusal has to come before the unlocking, so the rate field is still disabled after the
    // message.
    EXPECT_FALSE(Campo_NFSe(tela, "edAliqISS")->isEnabled());
    // Consulting only: closing asks nothing.
    EXPECT_TRUE(tela.close());
}

// An authorised NFS-e: the hidden cancel button opens the reason panel, the DANFE dialog's NFS-e print reaches this
// screen, and "Gerenciador" opens the manager in NFS-e mode (closed without a choice: the document stays).
TEST_F(TelaNFSe, AutorizadaCancelaImprimeEAbreOGerenciadorDeNFSe)
{
    // Unlike the previous document, this one has an NFS-e number, 77, which the cancellation panel
    // shows as "Nº 77".
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE) VALUES (851, 'NFS', 1, 1)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, NR_NF_T1C5, SERIE_T1C6, "
        "SERV_VALOR_T1C9, ISS_ALIQ_T1C11, SERV_CNAE_T1C15, SERV_ITEM_LC_T1C16, TOMAD_RAZAO_T1C32, STATUS_T1C44, "
        "FILIAL_T1C45, AMBIENTE_T1C56) VALUES (851, '2026-02-20', 9, 77, 1, 200, 2, '6201501', '01.07', 'CLIENTE X', "
        "'A', 1, 'P')" });
    TF_NFSe& tela = abrirPeloMenu();
    tela.Carrega_NFSe(851);
    // click() works on a hidden button as long as it is enabled; on a disabled one it would do
    // nothing and the panel would stay closed.
    tela.findChild<QPushButton*>(QStringLiteral("btnCancelarNFSe"))->click();
    QWidget* painel = tela.findChild<QWidget*>(QStringLiteral("pnCancelar"));
    ASSERT_NE(painel, nullptr);
    EXPECT_TRUE(painel->isVisible());
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbNrNFSeCancelar"))->text(), t("Nº 77"));
    EXPECT_TRUE(tela.findChild<QComboBox*>(QStringLiteral("rgMotivo"))->isEnabled());
    tela.findChild<QPushButton*>(QStringLiteral("btnCancelarCancelamento"))->click();
    EXPECT_FALSE(painel->isVisible());

    nfe::TelaDANFE danfe;
    // This flag sends the print to the function installed in SetUp, which looks up the open
    // screen. The message about the XML file shows that the call arrived there.
    danfe.bModoNFSe = true;
    mensagens().responder(RespOK);
    nfe::Botao_Imprimir(danfe, QStringLiteral("IMPRIMIR"));
    EXPECT_TRUE(mensagens().exibiu(t("O Arquivo XML da NFS-e não foi encontrado no caminho esperado")));

    QStringList visto;
    // The manager is modal, so the click below does not return until it closes. The timer is set
    // first and fires inside the dialog's own event loop. It must end with reject(), or the test
    // would hang.
    QTimer::singleShot(0, [&visto] {
        auto* gerenciador = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!gerenciador)
            return;
        visto << gerenciador->findChild<QPushButton*>(QStringLiteral("BtnAlterarNFe"))->text();
        if (gerenciador->findChild<QPushButton*>(QStringLiteral("btnExcluirRPS"))->isVisible())
            visto << QStringLiteral("btnExcluirRPS");
        // Visibility is read while the dialog is open, and the text is recorded only when the
        // button is hidden.
        if (!gerenciador->findChild<QPushButton*>(QStringLiteral("btnEspelhoNFe"))->isVisible())
            visto << QStringLiteral("sem espelho");
        if (gerenciador->findChild<QWidget*>(QStringLiteral("rgAmbiente")))
            visto << QStringLiteral("rgAmbiente");
        gerenciador->reject();
    });
    auto* gerenciar = tela.findChild<QPushButton*>(QStringLiteral("BtnGerenciadorNFs"));
    ASSERT_TRUE(gerenciar->isEnabled());
    gerenciar->click();
    EXPECT_EQ(visto, (QStringList { QStringLiteral("Ver/Alterar"), QStringLiteral("btnExcluirRPS"),
                         QStringLiteral("sem espelho"), QStringLiteral("rgAmbiente") }));
    // Closing the manager without a choice leaves the loaded document in place.
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbStatus"))->text(), QStringLiteral("AUTORIZADA"));
    EXPECT_TRUE(tela.close());
}

// The manager in NFS-e mode lists the documents of the branch's environment (homologation here); deleting the
// pending one is asked and refused (the manager stays open); the authorised one picked with "Cancelar NF" comes
// back to this screen, loaded, with the reason panel open.
TEST_F(TelaNFSe, GerenciadorDevolveANotaEscolhidaParaCancelar)
{
    // Three documents: 852 pending and 853 authorised, both in environment 'H', and 854 authorised
    // in 'P'. Only 854 differs in environment, so its absence from the list proves the filter.
    // CURRENT_DATE keeps the rows recent whenever the test runs.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO) "
                  "VALUES (852, 'NFS', 1, 1, CURRENT_DATE)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO) "
        "VALUES (853, 'NFS', 1, 1, CURRENT_DATE)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO) "
        "VALUES (854, 'NFS', 1, 1, CURRENT_DATE)",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, SERIE_T1C6, SERV_VALOR_T1C9, "
        "ISS_ALIQ_T1C11, SERV_CNAE_T1C15, SERV_ITEM_LC_T1C16, TOMAD_RAZAO_T1C32, STATUS_T1C44, FILIAL_T1C45, "
        "AMBIENTE_T1C56) VALUES (852, CURRENT_DATE, NULL, 1, 100, 2, '6201501', '01.07', 'TOMADOR PENDENTE', 'P', 1, "
        "'H')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, NR_NF_T1C5, SERIE_T1C6, "
        "SERV_VALOR_T1C9, ISS_ALIQ_T1C11, SERV_CNAE_T1C15, SERV_ITEM_LC_T1C16, TOMAD_RAZAO_T1C32, STATUS_T1C44, "
        "FILIAL_T1C45, AMBIENTE_T1C56) VALUES (853, CURRENT_DATE, 10, 78, 1, 200, 2, '6201501', '01.07', "
        "'TOMADOR AUTORIZADO', 'A', 1, 'H')",
        "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, NR_NF_T1C5, SERIE_T1C6, "
        "SERV_VALOR_T1C9, ISS_ALIQ_T1C11, SERV_CNAE_T1C15, SERV_ITEM_LC_T1C16, TOMAD_RAZAO_T1C32, STATUS_T1C44, "
        "FILIAL_T1C45, AMBIENTE_T1C56) VALUES (854, CURRENT_DATE, 11, 79, 1, 300, 2, '6201501', '01.07', "
        "'TOMADOR EM PRODUCAO', 'A', 1, 'P')" });
    TF_NFSe& tela = abrirPeloMenu();

    QStringList listados;
    bool ficouAberto = false;
    QTimer::singleShot(0, [&] {
        auto* gerenciador = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!gerenciador)
            return;
        auto* grade = gerenciador->findChild<QTableWidget*>();
        // Selects by the taker's name in column 3, so the choice does not depend on the order of
        // the rows.
        const auto escolhe = [grade](const QString& tomador) {
            for (int linha = 0; linha < grade->rowCount(); ++linha)
                if (grade->item(linha, 3)->text() == tomador)
                    grade->setCurrentCell(linha, 0);
        };
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            listados << grade->item(linha, 3)->text();
        escolhe(QStringLiteral("TOMADOR PENDENTE"));
        gerenciador->findChild<QPushButton*>(QStringLiteral("btnExcluirRPS"))->click();
        // Recorded between the two choices, since the second one is expected to close the manager.
        ficouAberto = gerenciador->isVisible();
        escolhe(QStringLiteral("TOMADOR AUTORIZADO"));
        gerenciador->findChild<QPushButton*>(QStringLiteral("BtnCancelarNFe"))->click();
        // Reached with the dialog still open only if the choice did not close it; the rejection
        // then ends the modal loop so the checks below can report the failure.
        if (gerenciador->isVisible())
            gerenciador->reject();
    });
    // Although written after the callback, this reply is prepared before it runs, as the callback
    // waits for the click on the next line. It answers the deletion question.
    mensagens().responder(RespNao);
    tela.findChild<QPushButton*>(QStringLiteral("BtnGerenciadorNFs"))->click();

    EXPECT_EQ(listados, (QStringList { QStringLiteral("TOMADOR PENDENTE"), QStringLiteral("TOMADOR AUTORIZADO") }));
    EXPECT_TRUE(ficouAberto);
    EXPECT_TRUE(mensagens().exibiu(t("Deseja realmente excluir o RPS Pendente selecionado?")));
    // The pending row must survive the refused deletion.
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = 852")), QStringLiteral("1"));
    // RPS 10 here and number 78 below both belong to document 853, so the screen loaded the row
    // picked second, not the pending one.
    EXPECT_EQ(Campo_NFSe(tela, "edRPS")->text(), QStringLiteral("10"));
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbStatus"))->text(), QStringLiteral("AUTORIZADA"));
    EXPECT_TRUE(tela.findChild<QWidget*>(QStringLiteral("pnCancelar"))->isVisible());
    EXPECT_EQ(tela.findChild<QLabel*>(QStringLiteral("lbNrNFSeCancelar"))->text(), t("Nº 78"));
    EXPECT_TRUE(tela.close());
}

} // namespace
} // namespace pellurix
