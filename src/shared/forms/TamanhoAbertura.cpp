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

QRect Geometria_Abertura(
    const QRect& geometria, const QSize& minimo, const QMargins& moldura, const QMargins& canto, const QRect& area)
{
    const QSize cabe(area.width() - moldura.left() - moldura.right(), area.height() - moldura.top() - moldura.bottom());
    const QSize tamanho = geometria.size().boundedTo(cabe).expandedTo(minimo);
    // The right and bottom edges, frame included, inside the area; then the top left corner of the frame, which
    // wins for a window larger than the area.
    const int xMaximo = area.left() + area.width() - moldura.right() - tamanho.width();
    const int yMaximo = area.top() + area.height() - moldura.bottom() - tamanho.height();
    const int x = qMax(area.left() + canto.left(), qMin(geometria.x(), xMaximo));
    const int y = qMax(area.top() + canto.top(), qMin(geometria.y(), yMaximo));
    return QRect(QPoint(x, y), tamanho);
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
    // The corner goes by the frame the platform reports once it knows it (a form placed at the top of the screen
    // stays there); the room kept below and beside goes by the larger frame a desktop may still draw.
    const QMargins informada = janela->windowHandle() ? janela->windowHandle()->frameMargins() : QMargins();
    const QMargins moldura = Moldura_Janela(*janela);
    const QRect destino = Geometria_Abertura(geometria, janela->minimumSize(), moldura,
        informada.isNull() ? moldura : informada, tela->availableGeometry());
    if (destino != janela->geometry())
        janela->setGeometry(destino);
}

} // namespace pellurix
