#pragma once

// For the tests that read the program's code (a door passed by, a text the program must not carry): compiled with
// PELLURIX_FONTES, the sources' folder.

#include <QDirIterator>
#include <QStringList>

namespace pellurix::teste {

// The program's own sources, its tests and the test support left out.
inline QStringList fontesDoPrograma()
{
    QStringList fontes;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (!caminho.contains(QLatin1String("/tests/")) && !caminho.contains(QLatin1String("/testsupport/")))
            fontes << caminho;
    }
    return fontes;
}

} // namespace pellurix::teste
