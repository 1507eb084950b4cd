/*
 * Two window helpers for the screens: one closes a window found by its title, the other fills a
 * label with a picture, and neither reports a missing target as an error.
 */
#include "shared/forms/RotinasJanelas.h"

#include "platform/Caminhos.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace pellurix {

bool Fecha_Janela(const QString& titulo)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela->windowTitle() == titulo) {
            QMetaObject::invokeMethod(janela, &QWidget::close, Qt::QueuedConnection);
            break;
        }
    }
    return true;
}

void Carrega_Imagem(QLabel* imagem, const QString& arquivo)
{
    if (!imagem)
        return;
    QPixmap figura;
    if (!figura.load(plataforma::caminhoLocal(arquivo))) {
        const QIcon icone = QApplication::windowIcon();
        // A label without width or height would ask for an empty picture, so 32 by 32 is used
        // then.
        figura = icone.pixmap(imagem->size().isEmpty() ? QSize(32, 32) : imagem->size());
    }
    imagem->setPixmap(figura);
}

} // namespace pellurix
