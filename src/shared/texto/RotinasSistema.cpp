/*
 * Serves file sizes, the system folder, the closing of a window by its caption and the loading of
 * a picture into a label. The window and picture routines need the GUI application object and its
 * thread.
 */
#include "shared/texto/RotinasSistema.h"

#include "platform/Caminhos.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace pellurix {

qint64 Tamanho_Arquivo(const QString& arquivo)
{
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.size();
}

bool Fecha_Janela(const QString& titulo)
{
    // Without a widget application there are no windows to look through.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela->windowTitle() == titulo) {
            // The close runs later, from the event loop, so the window may still be open on
            // return. Only the first match is asked.
            QMetaObject::invokeMethod(janela, &QWidget::close, Qt::QueuedConnection);
            break;
        }
    }
    return true;
}

QString Pasta_Sistema_Windows()
{
#ifdef Q_OS_WIN
    const QString raiz = qEnvironmentVariable("SystemRoot");
    return raiz.isEmpty() ? QString() : raiz + QStringLiteral("\\System32\\");
#else
    return {};
#endif
}

void Carrega_Imagem(QLabel* imagem, const QString& arquivo)
{
    if (!imagem)
        return;
    QPixmap figura;
    if (!figura.load(plataforma::caminhoLocal(arquivo))) {
        const QIcon icone = QApplication::windowIcon();
        // A label without a size yet would ask for an empty icon, so 32 by 32 is used.
        figura = icone.pixmap(imagem->size().isEmpty() ? QSize(32, 32) : imagem->size());
    }
    imagem->setPixmap(figura);
}

} // namespace pellurix
