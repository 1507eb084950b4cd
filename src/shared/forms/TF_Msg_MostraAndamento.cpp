/*
 * Shows a long text in a read-only memo from which the user can copy it. The constructor lays out
 * the fixed window, and preparar() fills it and centres it before it is shown. The keys are caught
 * by an event filter rather than a key handler, and they end in the same accept() as a click on
 * the panel, Esc included.
 */
#include "shared/forms/TF_Msg_MostraAndamento.h"

#include "platform/ui/TeclasVirtuais.h"
#include "shared/forms/AplicaAparencia.h"
#include "shared/forms/FontePixels.h"
#include "shared/forms/PainelBotao.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace pellurix {

TF_Msg_MostraAndamento::TF_Msg_MostraAndamento(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("F_Msg_MostraAndamento"));
    setFixedSize(1179, 437);
    const QColor marinho(0, 0, 128);

    Panel_Titulo = new QLabel(this);
    Panel_Titulo->setObjectName(QStringLiteral("Panel_Titulo"));
    Panel_Titulo->setGeometry(8, 8, 1163, 44);
    Panel_Titulo->setAlignment(Qt::AlignCenter);
    Panel_Titulo->setFont(fontePixels(QStringLiteral("Arial"), 28, true));
    Panel_Titulo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QPalette pt = Panel_Titulo->palette();
    pt.setColor(QPalette::WindowText, marinho);
    Panel_Titulo->setPalette(pt);

    Panel_SubTitulo = new QLabel(this);
    Panel_SubTitulo->setObjectName(QStringLiteral("Panel_SubTitulo"));
    Panel_SubTitulo->setGeometry(8, 56, 1163, 26);
    Panel_SubTitulo->setAlignment(Qt::AlignCenter);
    Panel_SubTitulo->setFont(fontePixels(QStringLiteral("Arial"), 14, true));
    Panel_SubTitulo->setText(QStringLiteral("Você pode selecionar o texto abaixo, copiar (Ctrl+C) e colar dentro de um "
                                            "email com destino ao suporte técnico"));

    C_Mensagem_Usuario_AndamentoPedido = new QPlainTextEdit(this);
    auto* memo = C_Mensagem_Usuario_AndamentoPedido;
    memo->setObjectName(QStringLiteral("C_Mensagem_Usuario_AndamentoPedido"));
    memo->setGeometry(8, 86, 1163, 285);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No sideways scrolling is needed, because the memo's default wrapping breaks long lines at
    // its width.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFont(fontePixels(QStringLiteral("Courier New"), 15));
    QPalette pm = memo->palette();
    pm.setColor(QPalette::Base, QColor(230, 230, 255));
    memo->setPalette(pm);

    BtnOK = new PainelBotao(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(440, 378, 300, 50);
    BtnOK->definirCaption(QStringLiteral("&OK    (F12 / ENTER / ESC)"));
    BtnOK->rotulo()->setFont(fontePixels(QStringLiteral("Arial"), 16, true));
    connect(BtnOK, &PainelBotao::clicado, this, &QDialog::accept);

    // The dialog filters itself as well as the memo, so the closing keys work whichever of the two
    // has the focus. With the focus in the memo, the filter sees a key before the memo does.
    installEventFilter(this);
    memo->installEventFilter(this);
}

void TF_Msg_MostraAndamento::preparar(const QString& titulo, const QString& texto)
{
    // The band takes the title in capitals while the window caption keeps it as given.
    Panel_Titulo->setText(titulo.toUpper());
    setWindowTitle(titulo);
    C_Mensagem_Usuario_AndamentoPedido->clear();
    C_Mensagem_Usuario_AndamentoPedido->setPlainText(texto);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

bool TF_Msg_MostraAndamento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const int vk = plataforma::codigoTeclaVirtual(*tecla);
        // The keypad flag is masked out and Alt must then be the sole modifier: Alt+O closes,
        // Ctrl+Alt+O and a plain O do not. Enter, Esc and F12 are accepted with whatever
        // modifiers.
        const bool altO = vk == 'O' && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        if (vk == plataforma::VK_RETURN || vk == plataforma::VK_ESCAPE || vk == plataforma::VK_F12 || altO) {
            accept();
            return true;
        }
    }
    // Other keys go on to their widget, which is what keeps Ctrl+C and the cursor keys working in
    // the memo.
    return QDialog::eventFilter(objeto, evento);
}

bool TF_Msg_MostraAndamento::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        Aplica_Aparencia(*this, QStringLiteral("CADASTRO"));
    return QDialog::event(evento);
}

} // namespace pellurix
