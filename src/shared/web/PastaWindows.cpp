/*
 * Turns the Windows folder's path into its local equivalent through the platform layer and checks
 * that it exists.
 */
#include "shared/web/PastaWindows.h"

#include "platform/Caminhos.h"

#include <QDir>

namespace pellurix {

bool Pasta_Windows(QString& pasta)
{
    const QString local = plataforma::caminhoLocal(QStringLiteral("C:\\Windows"));
    if (!QDir(local).exists()) {
        pasta.clear();
        return false;
    }
    pasta = local;
    return true;
}

} // namespace pellurix
