#include "shared/forms/TamanhoAbertura.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace pellurix {

QMargins Moldura_Janela(const QWidget& janela)
{
    const QWindow* janelaNativa = janela.windowHandle();
    const QMargins informada = janelaNativa ? janelaNativa->frameMargins() : QMargins();
    if (janela.windowFlags() & Qt::FramelessWindowHint)
        return informada;
    // The title bar and borders of a Windows desktop at 100 % (most of the shops' workstations).
    static const QMargins minima(8, 31, 8, 8);
    return QMargins(qMax(informada.left(), minima.left()), qMax(informada.top(), minima.top()),
        qMax(informada.right(), minima.right()), qMax(informada.bottom(), minima.bottom()));
}

QRect Geometria_Abertura(const QRect& geometria, const QSize& minimo, const QMargins& moldura, const QRect& area)
{
    const QSize cabe(area.width() - moldura.left() - moldura.right(), area.height() - moldura.top() - moldura.bottom());
    const QSize tamanho = geometria.size().boundedTo(cabe).expandedTo(minimo);
    const int larguraMoldura = tamanho.width() + moldura.left() + moldura.right();
    const int alturaMoldura = tamanho.height() + moldura.top() + moldura.bottom();
    // The frame's corner inside the area; a window larger than the area keeps its top left corner in it.
    const int x = qMax(area.left(), qMin(geometria.x() - moldura.left(), area.left() + area.width() - larguraMoldura));
    const int y = qMax(area.top(), qMin(geometria.y() - moldura.top(), area.top() + area.height() - alturaMoldura));
    return QRect(QPoint(x + moldura.left(), y + moldura.top()), tamanho);
}

void Ajustar_Abertura_Tela(QWidget* janela)
{
    if (!janela || !janela->isWindow() || janela->isMaximized() || janela->isFullScreen())
        return;
    const QScreen* tela = janela->screen();
    if (!tela)
        return;
    // A window no code gave a size to was sized by Qt to at most two thirds of the screen, whatever its contents
    // need: it opens at the size its contents ask for, as far as the screen allows.
    QRect geometria = janela->geometry();
    if (!janela->testAttribute(Qt::WA_Resized))
        geometria.setSize(janela->sizeHint().expandedTo(geometria.size()));
    const QRect destino
        = Geometria_Abertura(geometria, janela->minimumSize(), Moldura_Janela(*janela), tela->availableGeometry());
    if (destino != janela->geometry())
        janela->setGeometry(destino);
}

} // namespace pellurix
