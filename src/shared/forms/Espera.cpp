#include "shared/forms/Espera.h"

#include "platform/BloqueioEntrada.h"
#include "platform/Caminhos.h"
#include "platform/ui/CursorTela.h"
#include "shared/core/Sessao.h"
#include "shared/forms/AplicaAparencia.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace pellurix {

namespace {
QPointer<TF_TEFAguarde>& refAguarde()
{
    static QPointer<TF_TEFAguarde> ref;
    return ref;
}

QPointer<TF_TEFAguardeProgres>& refProgresso()
{
    static QPointer<TF_TEFAguardeProgres> ref;
    return ref;
}

QPointer<TF_AguardeEncer>& refEncer()
{
    static QPointer<TF_AguardeEncer> ref;
    return ref;
}

// Windows need a widget application; a console run (tools, the non-GUI tests) does without them.
bool comJanelas()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Destroys every open window of the class. Hidden at once and deleted when control is back in the event
// loop: the window may be on the stack of the handler that asked for its end.
template <typename Janela> void destruir(QPointer<Janela>& ref)
{
    if (!comJanelas())
        return;
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas) {
        if (auto* j = qobject_cast<Janela*>(w)) {
            j->hide();
            j->deleteLater();
        }
    }
    ref = nullptr;
}

// Painted before the work it announces goes on: a window just shown is drawn only once the window system has mapped
// it, and the work that follows (a statement of a database upgrade) holds the event loop, leaving a black box for as
// long as it runs. The events other than the user's are handled until the window is on screen, a quarter of a
// second at most.
void pintarJa(QWidget& janela)
{
    janela.repaint();
    QElapsedTimer desde;
    desde.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } while ((!janela.windowHandle() || !janela.windowHandle()->isExposed()) && desde.elapsed() < 250);
    janela.repaint();
}

void centrarSobrePrincipal(QWidget* janela)
{
    QWidget* principal = nullptr;
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas) {
        if (w->inherits("pellurix::TF_Menu_Pellurix") && w->isVisible())
            principal = w;
    }
    QRect area;
    if (principal)
        area = principal->frameGeometry();
    else if (QScreen* tela = QGuiApplication::primaryScreen())
        area = tela->availableGeometry();
    else
        return;
    janela->move(area.center() - janela->rect().center());
}

const char* const arquivosCursor[] = {
    "Imagens\\AniPrint.ani",
    "Imagens\\AniGloboCons.ani",
    "Imagens\\AniRegistr.ani",
    "Imagens\\AniConfig.ani",
    "Imagens\\AniConstruir.ani",
    "Imagens\\AniCalc.ani",
    "Imagens\\AniCriar.ani",
    "Imagens\\AniAlterar.ani",
    "Imagens\\AniAnpuletaPadr.ani",
};
constexpr int cursorPadrao = 8;

// Loads an existing file into slot 1 (an unreadable one leaves the slot empty, the default arrow).
bool carregarSeExiste(const QString& arquivo)
{
    const QString local = plataforma::caminhoLocal(arquivo);
    if (!QFileInfo::exists(local))
        return false;
    plataforma::carregarCursorAnimado(local);
    return true;
}

// The cursor rules of the wait window: the default wait cursor, the hourglass with buttons, the
// printing cursor for a printing task.
void cursorDaTarefa(const QString& tarefa, bool botoes)
{
    int cursor = Carrega_Cursor_Animado(cursorPadrao);
    if (botoes)
        cursor = plataforma::crHourGlass;
    if (tarefa.toUpper().contains(QLatin1String("IMPRIMI")))
        cursor = Carrega_Cursor_Animado(0);
    plataforma::definirCursorTela(cursor);
}

TF_TEFAguarde* abrirAguarde()
{
    if (!refAguarde())
        refAguarde() = new TF_TEFAguarde;
    return refAguarde();
}
} // namespace

TF_TEFAguarde* F_TEFAguarde()
{
    return refAguarde().data();
}
TF_TEFAguardeProgres* F_TEFAguardeProgres()
{
    return refProgresso().data();
}
TF_AguardeEncer* F_AguardeEncer()
{
    return refEncer().data();
}

void Mostra_TEFAguarde(const QString& tarefa, bool botoes, const QString& detalhes)
{
    if (!comJanelas())
        return;
    cursorDaTarefa(tarefa, botoes);
    QCoreApplication::processEvents();
    TF_TEFAguarde* janela = abrirAguarde();
    centrarSobrePrincipal(janela);
    janela->bCancelar->setVisible(botoes);
    janela->bMinimizar->setVisible(botoes);
    janela->Painel_Mensagem->clear();
    janela->lbTarefa->setText(tarefa);
    janela->definirDetalhes(detalhes);
    janela->show();
    janela->repaint();
}

void Mostra_TEFAguarde_Simples(const QString& texto)
{
    if (!comJanelas())
        return;
    cursorDaTarefa(texto, false);
    TF_TEFAguarde* janela = abrirAguarde();
    janela->lbTarefa->clear();
    janela->Painel_Mensagem->setText(texto);
    janela->show();
    janela->repaint();
}

bool Fecha_TEFAguarde()
{
    destruir(refAguarde());
    plataforma::definirCursorTela(plataforma::crDefault);
    return true;
}

bool Libera_TEFAguarde()
{
    return Fecha_TEFAguarde();
}

void Mostra_TEFAguardeProgres(const QString& mensagem, int maximo)
{
    if (!comJanelas())
        return;
    plataforma::definirCursorTela(Carrega_Cursor_Animado(cursorPadrao));
    QCoreApplication::processEvents();
    if (!refProgresso())
        refProgresso() = new TF_TEFAguardeProgres;
    TF_TEFAguardeProgres* janela = refProgresso();
    janela->Painel_Mensagem->setText(mensagem);
    janela->GaugeProgressAguarde->setMinimum(0);
    janela->GaugeProgressAguarde->setMaximum(qMax(maximo, 0));
    janela->GaugeProgressAguarde->setValue(0);
    janela->show();
    pintarJa(*janela);
}

void Atualiza_TEFAguardeProgres(const QString& mensagem, int posicao)
{
    TF_TEFAguardeProgres* janela = refProgresso();
    if (!janela)
        return;
    janela->Painel_Mensagem->setText(mensagem);
    janela->GaugeProgressAguarde->setValue(
        qBound(janela->GaugeProgressAguarde->minimum(), posicao, janela->GaugeProgressAguarde->maximum()));
    elevarJanela(*janela);
    janela->show();
    pintarJa(*janela);
    QCoreApplication::processEvents();
}

void Fecha_TEFAguardeProgres()
{
    destruir(refProgresso());
    plataforma::definirCursorTela(plataforma::crDefault);
}

bool Cancelado_TEFAguardeProgres()
{
    return refProgresso() && refProgresso()->Cancelado;
}

void Mostra_AguardeEncer(const QString& mensagem)
{
    plataforma::definirCursorTela(Carrega_Cursor_Animado(cursorPadrao));
    if (!comJanelas())
        return;
    if (refEncer()) {
        QCoreApplication::processEvents();
    } else {
        refEncer() = new TF_AguardeEncer;
        estadoInterface().iStatusTarefa = 1;
    }
    if (TF_AguardeEncer* janela = refEncer()) {
        janela->Painel_Mensagem->setText(mensagem);
        janela->show();
        janela->repaint();
    }
}

void Fecha_AguardeEncer()
{
    destruir(refEncer());
    estadoInterface().iStatusTarefa = 0;
    plataforma::definirCursorTela(plataforma::crDefault);
}

bool Exibe_Msg_MostraAndamento(const QString& categoria, const QString& mensagem, const QString& titulo)
{
    Fecha_TEFAguarde();
    apresentadorMensagens().exibirAndamento(titulo, mensagem);
    return false;
}

void Espera_Processando(quint32 milissegundos)
{
    if (milissegundos == 0) {
        QCoreApplication::processEvents();
        return;
    }
    // Waits in an event loop rather than spinning: the messages are handled as they come, and the
    // processor is left to the task's devices and to the other programs.
    QEventLoop laco;
    QTimer::singleShot(std::chrono::milliseconds(milissegundos), &laco, &QEventLoop::quit);
    laco.exec();
}

int Cursor_Espera()
{
    return carregarSeExiste(QStringLiteral("c:\\windows\\cursors\\Globe.ani")) ? plataforma::crSlotAnimado
                                                                               : plataforma::crHourGlass;
}

int Carrega_Cursor_Animado(int indice)
{
    const int i = indice >= 0 && indice <= cursorPadrao ? indice : cursorPadrao;
    if (carregarSeExiste(QString::fromLatin1(arquivosCursor[i])))
        return plataforma::crSlotAnimado;
    if (carregarSeExiste(QString::fromLatin1(arquivosCursor[cursorPadrao])))
        return plataforma::crSlotAnimado;
    return plataforma::crHourGlass;
}

bool Ativa_Cursor_Animado(int indice)
{
    plataforma::definirCursorTela(Carrega_Cursor_Animado(indice));
    return true;
}

bool Restaura_Cursor()
{
    plataforma::definirCursorTela(plataforma::crDefault);
    return true;
}

bool Bloqueia_Teclado_e_Mouse(bool bloquear)
{
    estadoInterface().bEntradaBloqueada = false;
    plataforma::bloquearEntrada(bloquear);
    estadoInterface().bEntradaBloqueada = bloquear;
    return true;
}

} // namespace pellurix
