/*
 * Provides four frameless wait windows to keep on the screen while a task runs. They do not stop
 * the task themselves: a cancel click or Esc sets the window's Cancelado flag, and a confirmed
 * request to end writes a status into the shared interface state, for the task to read. The first
 * window can grow to show details, which must be set before it is shown if it is to keep raising
 * itself. On activation the windows have their appearance applied again, and two of them first
 * take the form colour of the user's settings.
 */
#include "shared/forms/TF_TEFAguarde.h"

#include "platform/ui/CursorTela.h"
#include "platform/ui/TeclasVirtuais.h"
#include "shared/core/Sessao.h"
#include "shared/forms/AplicaAparencia.h"
#include "shared/forms/CorVcl.h"
#include "shared/forms/FontePixels.h"
#include "shared/forms/PainelBotao.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace pellurix {

namespace {
const QColor marinhoTEFAguarde(0, 0, 128);
const QColor azul(0, 0, 255);
const QColor corFundoTEFAguarde(230, 230, 255);
// The heights of the first window and its message panel without details. The panel starts at 72,
// so it ends at 128 and leaves 10 pixels below. The constructor and definirDetalhes() both rely on
// these values.
constexpr int alturaBase = 138;
constexpr int alturaPainelMensagem = 56;

void colorir(QWidget* w, QPalette::ColorRole papel, const QColor& cor)
{
    // Works on a copy of the widget's palette, so the other colour roles keep their values.
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

QLabel* painel(QWidget* pai, const QString& nome, const QFont& fonte, const QColor& cor)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFont(fonte);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setLineWidth(1);
    colorir(l, QPalette::WindowText, cor);
    return l;
}

void prepararJanela(QWidget* w, const QString& nome, int largura, int altura)
{
    w->setObjectName(nome);
    // Qt::Window makes it a top-level window even when it has a parent, which still owns it.
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // close() also deletes the window, so a pointer to it must not be used afterwards; hide()
    // keeps the object alive.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(largura, altura);
    w->setAutoFillBackground(true);
    colorir(w, QPalette::Window, corFundoTEFAguarde);
}

QWidget* janelaPrincipal()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas) {
        // Found by its class name through the meta-object, so this code needs no header of that
        // class. The string must follow the class if it is renamed or moved to another namespace.
        // Callers must be ready for null when there is no such window.
        if (w->inherits("pellurix::TF_Menu_Pellurix"))
            return w;
    }
    return nullptr;
}

// The form colour of the user's settings, which the wait windows take when they become active.
void corPadrao(QWidget* w)
{
    // Read afresh at each activation, so a changed setting shows the next time the window becomes
    // active. Until the first activation the constructor's colour stands.
    colorir(w, QPalette::Window, corVcl(estadoInterface().iCorPadraoFormulario));
}
} // namespace

// ---- TF_TEFAguarde ----

TF_TEFAguarde::TF_TEFAguarde(QWidget* pai)
    : QWidget(pai)
{
    prepararJanela(this, QStringLiteral("F_TEFAguarde"), 993, alturaBase);

    Panel1 = painel(this, QStringLiteral("Panel1"), fontePixels(QStringLiteral("Arial"), 45, true), marinhoTEFAguarde);
    Panel1->setText(QStringLiteral("Aguarde..."));
    Panel1->setGeometry(4, 4, 985, 66);

    bMinimizar = new QPushButton(QStringLiteral("Minimizar"), Panel1);
    bMinimizar->setObjectName(QStringLiteral("bMinimizar"));
    bMinimizar->setFont(fontePixels(QStringLiteral("Arial"), 15, true));
    bMinimizar->setGeometry(740, 17, 110, 32);
    // Hidden explicitly, so showing the window does not reveal the button; it needs a show() of
    // its own. The same goes for bCancelar.
    bMinimizar->hide();
    connect(bMinimizar, &QPushButton::clicked, this, &TF_TEFAguarde::bMinimizarClick);

    bCancelar = new QPushButton(QStringLiteral("Cancelar"), Panel1);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));
    bCancelar->setFont(fontePixels(QStringLiteral("Arial"), 15, true));
    bCancelar->setGeometry(860, 17, 110, 32);
    bCancelar->hide();
    connect(bCancelar, &QPushButton::clicked, this, &TF_TEFAguarde::bCancelarClick);

    Painel_Mensagem
        = painel(this, QStringLiteral("Painel_Mensagem"), fontePixels(QStringLiteral("Arial"), 19, true), azul);
    Painel_Mensagem->setGeometry(4, 72, 985, alturaPainelMensagem);

    // Gets no font or colour of its own: as a child of Painel_Mensagem it inherits the panel's
    // font and blue text.
    lbTarefa = new QLabel(Painel_Mensagem);
    lbTarefa->setObjectName(QStringLiteral("lbTarefa"));
    lbTarefa->setGeometry(8, 8, 969, 46);
    lbTarefa->setAlignment(Qt::AlignCenter);
    lbTarefa->setWordWrap(true);

    memoDetalhes = new QPlainTextEdit(Painel_Mensagem);
    memoDetalhes->setObjectName(QStringLiteral("memoDetalhes"));
    memoDetalhes->setProperty("tag", 4958);
    memoDetalhes->setFont(fontePixels(QStringLiteral("Arial"), 16));
    memoDetalhes->setReadOnly(true);
    memoDetalhes->setFrameShape(QFrame::NoFrame);
    // Sized to its lines, so it never needs to scroll.
    memoDetalhes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoDetalhes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoDetalhes->document()->setDocumentMargin(2);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the label covers rows 8
    // to 53, and with a gap of 7 the memo starts at 61.
    memoDetalhes->setGeometry(8, lbTarefa->geometry().bottom() + 1 + 7, 969, 17);
    memoDetalhes->hide();

    Timer = new QTimer(this);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TF_TEFAguarde::TimerTimer);
}

void TF_TEFAguarde::definirDetalhes(const QString& detalhes)
{
    // Blank details put the window back to its base size, whatever it had grown to.
    if (detalhes.trimmed().isEmpty()) {
        memoDetalhes->hide();
        Painel_Mensagem->resize(Painel_Mensagem->width(), alturaPainelMensagem);
        resize(width(), alturaBase);
        return;
    }
    // The heights below are added to the current ones, so a second call while details are on would
    // grow the window again. To replace the details, call first with a blank text and then with
    // the new one.
    if (!memoDetalhes->isHidden())
        return;
    QString texto = detalhes;
    // The pairs must go first, or each "\r\n" would become two line breaks and the line count
    // would be too high.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One closing line break does not count as a line: "A\r\nB\r\n" becomes "A\nB", which is 2
    // lines.
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    const int linhas = int(texto.count(QLatin1Char('\n'))) + 1;
    memoDetalhes->setPlainText(texto);
    // The height follows from the line count at 18 pixels a line. For 2 lines the memo gets 53,
    // the window goes from 138 to 200 and the panel from 56 to 112.
    memoDetalhes->setGeometry(8, lbTarefa->geometry().bottom() + 1 + 7, 969, 18 * linhas + 17);
    memoDetalhes->show();
    resize(width(), height() + 18 * linhas + 26);
    Painel_Mensagem->resize(Painel_Mensagem->width(), Painel_Mensagem->height() + 18 * linhas + 20);
}

void TF_TEFAguarde::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // isHidden() reads the memo's own flag, which definirDetalhes() sets even while the window is
    // not yet visible. Without details the timer is not started here, and details added after this
    // point do not start it.
    if (!memoDetalhes->isHidden())
        Timer->start();
}

void TF_TEFAguarde::hideEvent(QHideEvent* evento)
{
    // A closed window waiting for its deletion must not bring itself back.
    Timer->stop();
    QWidget::hideEvent(evento);
}

void TF_TEFAguarde::TimerTimer()
{
    // The task may open screens of its own; the window stays above them.
    show();
    elevarJanela(*this);
}

bool TF_TEFAguarde::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        // The form colour goes first, so whatever Aplica_Aparencia sets has the last word.
        corPadrao(this);
        Aplica_Aparencia(*this, QStringLiteral("CADASTRO"));
        // Undoes bMinimizarClick(): when the user comes back to the wait window, the minimized
        // main window is restored with it.
        if (QWidget* principal = janelaPrincipal(); principal && principal->isMinimized())
            principal->showNormal();
    }
    return QWidget::event(evento);
}

void TF_TEFAguarde::bCancelarClick()
{
    // Merely records the request; the window stays open and the task goes on until it looks at the
    // flag.
    Cancelado = true;
    Panel1->setText(QStringLiteral("Cancelando, aguarde...          "));
    plataforma::definirCursorTela(plataforma::crDefault);
    // Lets the new caption be painted even if the task keeps the interface thread busy. Other
    // pending events are handled here too, so their handlers can run before this one returns.
    QCoreApplication::processEvents();
}

void TF_TEFAguarde::bMinimizarClick()
{
    plataforma::definirCursorTela(plataforma::crDefault);
    if (QWidget* principal = janelaPrincipal())
        principal->showMinimized();
}

// ---- TF_TEFAguardeProgres ----

TF_TEFAguardeProgres::TF_TEFAguardeProgres(QWidget* pai)
    : QWidget(pai)
{
    prepararJanela(this, QStringLiteral("F_TEFAguardeProgres"), 1216, 226);

    Panel1 = painel(
        this, QStringLiteral("Panel1"), fontePixels(QStringLiteral("Times New Roman"), 60, true), marinhoTEFAguarde);
    Panel1->setText(QStringLiteral("Aguarde..."));
    Panel1->setGeometry(4, 4, 1208, 86);

    SpeedButton1 = new QPushButton(QStringLiteral("Cancelar"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFlat(true);
    // A click must not take the focus from the window, whose keyPressEvent() listens for Esc.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setFont(fontePixels(QStringLiteral("Arial"), 16, true));
    SpeedButton1->setGeometry(1060, 24, 130, 38);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_TEFAguardeProgres::SpeedButton1Click);

    Painel_Mensagem = painel(
        this, QStringLiteral("Painel_Mensagem"), fontePixels(QStringLiteral("Times New Roman"), 23, true), azul);
    Painel_Mensagem->setGeometry(4, 94, 1208, 76);
    Painel_Mensagem->setWordWrap(true);

    GaugeProgressAguarde = new QProgressBar(this);
    GaugeProgressAguarde->setObjectName(QStringLiteral("GaugeProgressAguarde"));
    GaugeProgressAguarde->setGeometry(8, 176, 1200, 43);
    GaugeProgressAguarde->setAlignment(Qt::AlignCenter);
    GaugeProgressAguarde->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #000080; background: white; color: black; font: bold 16px; }"
                       "QProgressBar::chunk { background: #0000FF; }"));

    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // A plain QWidget takes no focus by default; with this policy it can receive the keyboard.
    setFocusPolicy(Qt::StrongFocus);
}

void TF_TEFAguardeProgres::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // A request from an earlier showing must not cancel the next task. The flag therefore has to
    // be read before the window is shown again.
    Cancelado = false;
}

void TF_TEFAguardeProgres::keyPressEvent(QKeyEvent* evento)
{
    if (plataforma::codigoTeclaVirtual(*evento) == plataforma::VK_ESCAPE) {
        // Esc leaves the window open, like the first window's cancel button, and just sets the
        // flag.
        Cancelado = true;
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool TF_TEFAguardeProgres::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        corPadrao(this);
        Aplica_Aparencia(*this, QStringLiteral("CADASTRO"));
    }
    return QWidget::event(evento);
}

// ---- TF_AguardeEncer ----

TF_AguardeEncer::TF_AguardeEncer(QWidget* pai)
    : QWidget(pai)
{
    prepararJanela(this, QStringLiteral("F_AguardeEncer"), 1218, 164);

    Panel1 = painel(
        this, QStringLiteral("Panel1"), fontePixels(QStringLiteral("Times New Roman"), 60, true), marinhoTEFAguarde);
    Panel1->setText(QStringLiteral("Aguarde ..."));
    Panel1->setGeometry(4, 4, 1210, 92);

    Painel_Mensagem = painel(
        this, QStringLiteral("Painel_Mensagem"), fontePixels(QStringLiteral("Times New Roman"), 23, true), azul);
    Painel_Mensagem->setText(QStringLiteral("Tarefa  ... "));
    Painel_Mensagem->setGeometry(4, 100, 1069, 59);
    Painel_Mensagem->setWordWrap(true);

    BotaoEncerrar = new PainelBotao(this);
    BotaoEncerrar->setObjectName(QStringLiteral("BotaoEncerrar"));
    // Fills the space right of the message panel, which ends at 1073: a gap of 5, then 135 pixels,
    // leaving 5 to the window's edge at 1218.
    BotaoEncerrar->setGeometry(1078, 100, 135, 59);
    BotaoEncerrar->definirCaption(QStringLiteral("Encerrar"));
    BotaoEncerrar->rotulo()->setFont(fontePixels(QStringLiteral("Times New Roman"), 23, true));
    connect(BotaoEncerrar, &PainelBotao::clicado, this, &TF_AguardeEncer::BotaoEncerrarClick);

    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TF_AguardeEncer::BotaoEncerrarClick()
{
    // The status changes on a Sim alone; with another answer the task's status stays as it was.
    // The window is not closed here in either case.
    if (ExibeMsg(QStringLiteral("Deseja realmente encerrar a tarefa que está sendo executada?"),
            QStringLiteral("ENCERRAR TAREFA"), MsgPergunta)
        == RespSim)
        estadoInterface().iStatusTarefa = 3;
}

bool TF_AguardeEncer::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        Aplica_Aparencia(*this, QStringLiteral("CADASTRO"));
    return QWidget::event(evento);
}

// ---- TF_Aguarde ----

TF_Aguarde::TF_Aguarde(QWidget* pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("F_Aguarde"));
    // Set up by hand instead of through prepararJanela(), which would add WA_DeleteOnClose. Here
    // close() just hides the window, so it can be shown again and its owner must see to its
    // deletion.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(307, 86);
    setAutoFillBackground(true);
    colorir(this, QPalette::Window, corFundoTEFAguarde);
    setCursor(Qt::WaitCursor);
    auto* texto = painel(
        this, QStringLiteral("Panel1"), fontePixels(QStringLiteral("Times New Roman"), 49, true), marinhoTEFAguarde);
    texto->setText(QStringLiteral("Aguarde ..."));
    // The label covers the whole window and has no cursor of its own, so the wait cursor set on
    // the window shows over it as well.
    texto->setGeometry(0, 0, 307, 86);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

bool TF_Aguarde::event(QEvent* evento)
{
    // Unlike the first two windows, this one does not call corPadrao() on activation.
    if (evento->type() == QEvent::WindowActivate)
        Aplica_Aparencia(*this, QStringLiteral("CADASTRO"));
    return QWidget::event(evento);
}

} // namespace pellurix
