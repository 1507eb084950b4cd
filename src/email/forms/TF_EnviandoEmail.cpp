/*
 * Shows one e-mail while it is being sent and delegates the sending to email::Envia_Pela_Janela or
 * email::Envia_Pela_Conta. Each of them receives this object as its window and can call back
 * through JanelaEnvioEmail to fill the fields, show the window and report the status. Because the
 * main thread is busy meanwhile, changes are painted at once instead of waiting for the event
 * loop.
 */
#include "email/forms/TF_EnviandoEmail.h"

#include "email/AnexosEmail.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pellurix {

TF_EnviandoEmail::TF_EnviandoEmail(QWidget* pai)
    : FormularioBase(QStringLiteral("F_EnviandoEmail"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Enviando email"));
    // CustomizeWindowHint with only a title leaves out the close button and the system menu, so
    // the title bar offers no way to close the window in the middle of a send.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCursor(Qt::WaitCursor);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Enviando email, Aguarde  ... "), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setFrameShape(QFrame::Panel);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    raiz->addWidget(titulo);

    auto* campos = new QFormLayout;
    C_EmailDestino = new QLineEdit(this);
    C_AssuntoEmail = new QLineEdit(this);
    for (QLineEdit* e : { C_EmailDestino, C_AssuntoEmail })
        e->setReadOnly(true);
    C_EmailDestino->setObjectName(QStringLiteral("C_EmailDestino"));
    C_AssuntoEmail->setObjectName(QStringLiteral("C_AssuntoEmail"));
    campos->addRow(QStringLiteral("Destino:"), C_EmailDestino);
    campos->addRow(QStringLiteral("Assunto:"), C_AssuntoEmail);
    raiz->addLayout(campos);

    auto* grupoAnexos = new QGroupBox(QStringLiteral(" Lista de anexos "), this);
    auto* layoutAnexos = new QVBoxLayout(grupoAnexos);
    C_ListaAnexos = new QListWidget(grupoAnexos);
    C_ListaAnexos->setObjectName(QStringLiteral("C_ListaAnexos"));
    layoutAnexos->addWidget(C_ListaAnexos);
    raiz->addWidget(grupoAnexos);

    auto* grupoMensagem = new QGroupBox(QStringLiteral(" Mensagem do email "), this);
    auto* layoutMensagem = new QVBoxLayout(grupoMensagem);
    C_MensagemEmail = new QPlainTextEdit(grupoMensagem);
    C_MensagemEmail->setObjectName(QStringLiteral("C_MensagemEmail"));
    C_MensagemEmail->setReadOnly(true);
    layoutMensagem->addWidget(C_MensagemEmail);
    raiz->addWidget(grupoMensagem, 1);

    // Nothing moves the gauge: the status line is the progress shown.
    ProgressEmail = new QProgressBar(this);
    ProgressEmail->setTextVisible(false);
    ProgressEmail->setValue(0);
    ProgressEmail->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: green; }"));
    raiz->addWidget(ProgressEmail);
    BarraStatus = new QLabel(QStringLiteral("Status : "), this);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    BarraStatus->setFrameShape(QFrame::StyledPanel);
    raiz->addWidget(BarraStatus);
    resize(560, 420);
}

// Replaces the previous list. The text holds paths separated by bars, and blank pieces are
// skipped: "a||  |b" gives two entries.
void TF_EnviandoEmail::Carrega_Lista_Anexos(const QString& anexos)
{
    C_ListaAnexos->clear();
    C_ListaAnexos->addItems(email::Lista_Anexos(anexos));
}

void TF_EnviandoEmail::Carrega_Mensagem(const QString& corpo)
{
    C_MensagemEmail->setPlainText(corpo);
}

// Sets all four parts before a single repaint. It also works while the window is hidden: the
// fields keep their values until Exibe shows them.
void TF_EnviandoEmail::Mostra_Envio(
    const QString& destinatarios, const QString& assunto, const QString& anexos, const QString& corpo)
{
    C_EmailDestino->setText(destinatarios);
    C_AssuntoEmail->setText(assunto);
    Carrega_Lista_Anexos(anexos);
    Carrega_Mensagem(corpo);
    redesenhar();
}

void TF_EnviandoEmail::Mostra_Status(const QString& linha)
{
    BarraStatus->setText(QStringLiteral("Status : ") + linha);
    redesenhar();
}

// Uses repaint, which paints immediately; update would only queue the painting until the event
// loop runs again. A hidden window needs nothing, since showing it paints it.
void TF_EnviandoEmail::redesenhar()
{
    // The send blocks the main thread: paint what changed now.
    if (isVisible())
        repaint();
}

void TF_EnviandoEmail::Exibe()
{
    show();
    raise();
    // Lets the window appear before the blocking work starts. User input is left in the queue, so
    // a click or key cannot start another action from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The parameters come in a different order from the fields of PedidoEnvioEmail. All are QString,
// so a swapped pair would still compile: keep the braces in the order recipients, body, subject,
// attachments, account.
bool TF_EnviandoEmail::Envia_Email_Pela_Janela(const QString& destinatarios, const QString& anexos,
    const QString& conta, const QString& corpo, const QString& assunto)
{
    return email::Envia_Pela_Janela(email::PedidoEnvioEmail { destinatarios, corpo, assunto, anexos, conta }, *this);
}

// Here the subject comes before the body and the account after both, unlike the overload above;
// the request is again built in the order of its own fields.
bool TF_EnviandoEmail::Envia_Email_Conta(const QString& destinatarios, const QString& anexos, const QString& assunto,
    const QString& corpo, const QString& conta, const QString& mostrarEnviado)
{
    return email::Envia_Pela_Conta(
        email::PedidoEnvioEmail { destinatarios, corpo, assunto, anexos, conta }, mostrarEnviado, *this);
}

// The form called through JanelaEnvioEmail, with the request already built; the longer overload
// ends in the same function.
bool TF_EnviandoEmail::Envia_Email_Pela_Janela(const email::PedidoEnvioEmail& pedido)
{
    return email::Envia_Pela_Janela(pedido, *this);
}

bool TF_EnviandoEmail::Envia_Email_Conta(const email::PedidoEnvioEmail& pedido, const QString& mostrarEnviado)
{
    return email::Envia_Pela_Conta(pedido, mostrarEnviado, *this);
}

} // namespace pellurix
