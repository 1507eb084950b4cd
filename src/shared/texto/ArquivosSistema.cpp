#include "shared/texto/ArquivosSistema.h"

#include "platform/Caminhos.h"

#include <QFile>

namespace pellurix {

qint64 Tamanho_Arquivo(const QString& arquivo)
{
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.size();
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

} // namespace pellurix
