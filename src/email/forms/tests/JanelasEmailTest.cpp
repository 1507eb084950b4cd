/*
 * Tests the sending window, the accounts screen and the sender chooser against stored
 * configuration and, where a message must really travel, a local SMTP peer. Answers to message
 * boxes are queued before the action that raises them, because the boxes appear inside the call.
 * An application-wide event filter records what the sending window displayed, since it is gone by
 * the time the send returns.
 */
#include "email/ContaEmail.h"
#include "email/EnvioEmail.h"
#include "email/forms/ComboContasEmail.h"
#include "email/forms/RegistroEmail.h"
#include "email/forms/TF_Config_Emails.h"
#include "email/forms/TF_EnviandoEmail.h"
#include "email/tests/EmailTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace pellurix;
using namespace pellurix::email;
using namespace pellurix::email::teste;

namespace {
// The authorization callback is global, so it is removed after each test, before the base class
// takes down the rest; otherwise it would answer for the next test.
class JanelasEmail : public EmailTeste {
protected:
    void TearDown() override
    {
        Define_Autorizacao_Tecnica({});
        EmailTeste::TearDown();
    }
};

// Hands the key straight to the screen's own key preview, so the test depends on neither keyboard
// focus nor a window system.
void tecla(FormularioBase& janela, int codigo)
{
    QKeyEvent evento(QEvent::KeyPress, codigo, Qt::NoModifier);
    janela.previsualizarTecla(&evento);
}

// What the sending window showed before it went away.
class VigiaJanelaEnvio : public QObject {
public:
    // Filters the events of the whole application because the sending window is created inside the
    // call under test and cannot be reached beforehand. The filter lasts as long as this object.
    VigiaJanelaEnvio() { qApp->installEventFilter(this); }
    ~VigiaJanelaEnvio() override { qApp->removeEventFilter(this); }
    int exibida = 0;
    QString status;

protected:
    // Only watches: it returns false so that each event still reaches its widget.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && qobject_cast<TF_EnviandoEmail*>(objeto))
            ++exibida;
        // The status line is painted as the conversation goes.
        auto* rotulo = qobject_cast<QLabel*>(objeto);
        // The text is copied when the label is painted, which shows that it reached the screen and
        // was not merely set. The last painting wins.
        if (evento->type() == QEvent::Paint && rotulo && rotulo->objectName() == QLatin1String("BarraStatus"))
            status = rotulo->text();
        return false;
    }
};
} // namespace

// Fills the window directly, without sending or showing it.
TEST_F(JanelasEmail, JanelaMostraAnexosEMensagem)
{
    TF_EnviandoEmail janela;
    EXPECT_EQ(janela.windowTitle(), u("Enviando email"));
    // The text splits into four pieces: the path, an empty one, one of blanks and "x". Only the
    // first and the last are listed.
    janela.Carrega_Lista_Anexos(u("C:\\Enviados\\PD_55.PDF||  |x"));
    ASSERT_EQ(janela.C_ListaAnexos->count(), 2);
    EXPECT_EQ(janela.C_ListaAnexos->item(0)->text(), u("C:\\Enviados\\PD_55.PDF"));
    EXPECT_EQ(janela.C_ListaAnexos->item(1)->text(), u("x"));
    // An empty text must clear the earlier two entries, not add to them.
    janela.Carrega_Lista_Anexos(QString());
    EXPECT_EQ(janela.C_ListaAnexos->count(), 0);
    janela.Carrega_Mensagem(u("Linha 1\n\nLinha 3"));
    EXPECT_EQ(janela.C_MensagemEmail->toPlainText(), u("Linha 1\n\nLinha 3"));
}

// The registered window appears only when asked, and shows the server's lines while it sends.
TEST_F(JanelasEmail, JanelaRegistradaApareceSoQuandoPedida)
{
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    registrarTelasEmail();
    ServidorSmtpTeste& peer = iniciarPeer({ ServidorSmtpTeste::Modo::TlsImplicito });
    gravarConta(1, u("smtp.gmail.test"), peer.porta(), u("1"), u("remetente@empresa.test"), u("s3nh@ SMTP ç"));
    {
        // Each block has its own observer, so the second count starts again from zero.
        VigiaJanelaEnvio vigia;
        // This send must succeed with no window shown; the message count at the end proves that it
        // was delivered all the same.
        EXPECT_TRUE(Envia_Email(u("a@t.test"), u("corpo"), u("assunto"), {}, u("1"), u("N"), u("N")));
        EXPECT_EQ(vigia.exibida, 0);
    }
    {
        VigiaJanelaEnvio vigia;
        EXPECT_TRUE(Envia_Email_Pela_Conta(u("a@t.test"), u("corpo"), u("assunto"), {}, u("1")));
        EXPECT_EQ(vigia.exibida, 1);
        EXPECT_TRUE(vigia.status.startsWith(u("Status : "))) << vigia.status.toStdString();
        // "Status : " alone is nine characters, so more than nine means that a line of the
        // conversation followed it.
        EXPECT_GT(vigia.status.size(), 9);
    }
    EXPECT_EQ(peer.mensagens().size(), 2);
}

// When authorization is refused, the screen must disable its controls, load no account and close
// itself as rejected.
TEST_F(JanelasEmail, TelaDeContasRecusadaFechaSemNadaEditavel)
{
    gravarConta(3, u("smtp.tres.test"), 587, u("1"), u("tres@x.test"), u("senha"));
    Define_Autorizacao_Tecnica([](const QString& operacao) {
        EXPECT_EQ(operacao, u("CONFIGURAÇÃO DE REMETENTE DE EMAIL"));
        return false;
    });
    TF_Config_Emails tela;
    mensagens().responder(RespOK);
    tela.show();
    EXPECT_TRUE(mensagens().exibiu(u("Esta tela é para inserir emails do fabricante deste Software.")));
    EXPECT_FALSE(tela.PageControl->isEnabled());
    EXPECT_FALSE(tela.b_gravar->isEnabled());
    // Index 2 is account 3. Its host was stored above, so an empty field shows that nothing was
    // loaded.
    EXPECT_TRUE(tela.abas[2].C_EndDNS->text().isEmpty());
    // Closed by the message it posted itself, once the event loop runs.
    for (int i = 0; i < 50 && tela.isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_EQ(tela.result(), QDialog::Rejected);
}

// Follows one authorized session through loading, two saves, an incomplete account, a cancel and
// the closing; each step relies on the state left by the one before.
TEST_F(JanelasEmail, TelaDeContasCarregaGravaECancela)
{
    contarEscritasConfig();
    gravarConta(1, u("smtp.um.test"), 587, u("S"), u("um@x.test"), u("senha um"));
    Define_Autorizacao_Tecnica([](const QString&) { return true; });
    TF_Config_Emails tela;
    mensagens().responder(RespOK);
    tela.show();
    ASSERT_TRUE(tela.desbloqueada());
    EXPECT_EQ(tela.PageControl->currentIndex(), 0); // account 1 first
    // The two header lines are read whole on the screen's 640 pixels (they were cut at the right).
    int cabecalho = 0;
    for (QLabel* linha : tela.findChildren<QLabel*>()) {
        if (linha->text().startsWith(u("Você agora")) || linha->text().startsWith(u("um e-mail de pedido"))) {
            ++cabecalho;
            EXPECT_LE(linha->minimumSizeHint().width(), 640) << linha->text().toStdString();
        }
    }
    EXPECT_EQ(cabecalho, 2);
    // Saves a picture of the screen only when the environment variable names a folder; the result
    // of the test does not depend on it.
    if (const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS"); !pasta.isEmpty()) {
        QDir().mkpath(pasta);
        tela.grab().save(pasta + QStringLiteral("/contas-email.png"));
    }
    EXPECT_EQ(tela.PageControl->tabText(0), u("Editar configuração do Email 1"));
    const TF_Config_Emails::Aba& um = tela.abas[0];
    EXPECT_EQ(um.C_EndDNS->text(), u("smtp.um.test"));
    // The port is held as text padded to six characters: "587" and three blanks.
    EXPECT_EQ(um.C_PortaSMPT->textoSistema(), u("587   "));
    EXPECT_FALSE(um.chkUsaTLSSSL->isChecked()); // "S" is not "1"
    EXPECT_TRUE(um.C_SenhaContaSMPT->text().isEmpty()); // never shown back
    EXPECT_EQ(um.C_SenhaContaSMPT->echoMode(), QLineEdit::Password);

    // The first save writes the rows the empty accounts lack; a second one without edits writes nothing.
    mensagens().responder({ RespSim, RespSim });
    tela.b_gravarClick();
    // Counted after the first save, so the comparison measures the second save alone.
    const qint64 antes = escritasConfig();
    tela.b_gravarClick();
    EXPECT_EQ(escritasConfig(), antes);
    // The password field was blank during both saves, and the stored password is still there: a
    // blank field means unchanged, not erased.
    EXPECT_EQ(Le_Conta_Envio(u("1")).conexao.senha, u("senha um"));

    // Account 5 incomplete: its tab comes forward, account 3 before it is saved.
    TF_Config_Emails::Aba& tres = tela.abas[2];
    tres.C_EmailEmpresa->setText(u("tres@x.test"));
    tres.C_NomeExibicao->setText(u("Loja Três"));
    tres.C_EndDNS->setText(u("smtp.live.test"));
    tres.C_NomeContaSMPT->setText(u("tres@x.test"));
    tres.C_SenhaContaSMPT->setText(u("senha três"));
    tres.C_PortaSMPT->setText(u("587"));
    tres.chkUsaTLSSSL->setChecked(true);
    // With only a display name, account 5 (index 4) is too incomplete to be saved, while account 3
    // is complete.
    tela.abas[4].C_NomeExibicao->setText(u("Só o nome"));
    tela.PageControl->setCurrentIndex(0);
    mensagens().responder({ RespSim, RespOK });
    // The screen starts on tab 0, so ending on index 4 shows that the save brought the incomplete
    // account forward.
    tecla(tela, Qt::Key_F12);
    EXPECT_EQ(tela.PageControl->currentIndex(), 4);
    EXPECT_TRUE(mensagens().exibiu(u("CONFIGURAÇÃO DO EMAIL 5")));
    const ContaEnvio conta3 = Le_Conta_Envio(u("3"));
    EXPECT_EQ(conta3.conexao.host, u("smtp.live.test"));
    EXPECT_EQ(conta3.conexao.senha, u("senha três"));
    EXPECT_EQ(conta3.conexao.porta, 587);
    // The ticked TLS box with port 587 is read back as STARTTLS.
    EXPECT_EQ(conta3.conexao.seguranca, SegurancaSmtp::Starttls);

    // Cancelling reloads from the store: the unsaved edit is gone.
    tela.abas[0].C_EndDNS->setText(u("editado.test"));
    mensagens().responder({ RespSim, RespOK });
    tela.b_cancelarClick();
    EXPECT_EQ(tela.abas[0].C_EndDNS->text(), u("smtp.um.test"));
    // The stored password of account 3 is not shown after the reload; the field stays empty and
    // only has a placeholder.
    EXPECT_TRUE(tela.abas[2].C_SenhaContaSMPT->text().isEmpty());
    EXPECT_FALSE(tela.abas[2].C_SenhaContaSMPT->placeholderText().isEmpty());

    tecla(tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
    // Closing also empties the fields, so the hidden screen keeps no account data.
    EXPECT_TRUE(tela.abas[0].C_EndDNS->text().isEmpty());
}

// The leftover item must go. Accounts 1, 2 and 4 remain: 2 is listed although it is empty, while
// the empty 3 is not.
TEST_F(JanelasEmail, EscolhaDeRemetenteNaCaixa)
{
    ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("1")), u("um@x.test"), u("N"));
    ConfigGrava(Chave_Conta(kChaveSmtpUsuario, u("4")), u("quatro@x.test"), u("N"));
    // The remembered sender decides which entry is selected after loading.
    Grava_Valor_Ini(arquivoConfigIB(), u("DIVERSOS"), u("ULTIMO_EMAIL"), u("4 - quatro@x.test"));
    QComboBox combo;
    combo.addItem(u("sobra"));
    Carrega_Contas_Email_Combo(&combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), u("2 - "));
    EXPECT_EQ(combo.currentText(), u("4 - quatro@x.test"));
}
