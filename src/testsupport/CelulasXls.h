#pragma once

// The cells of an exported ".xls" as an independent reader (xlrd, the system's python3-xlrd) sees them: one
// line per row, the non-empty cells joined by "|". Empty when the reader is missing (`xlrdDisponivel`).

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace pellurix::teste {

inline QString pythonComXlrdDisponivel()
{
    for (const QString& candidato :
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) }) {
        if (candidato.isEmpty())
            continue;
        QProcess verifica;
        verifica.start(candidato, { QStringLiteral("-c"), QStringLiteral("import xlrd") });
        if (verifica.waitForFinished(30000) && verifica.exitCode() == 0)
            return candidato;
    }
    return {};
}

inline bool xlrdDisponivel()
{
    return !pythonComXlrdDisponivel().isEmpty();
}

inline QString celulasXls(const QString& xls)
{
    const QString python = pythonComXlrdDisponivel();
    if (python.isEmpty())
        return {};
    QProcess leitor;
    leitor.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sys, xlrd\n"
                           "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                           "for r in range(s.nrows):\n"
                           "    print('|'.join(str(c.value) for c in s.row(r) if str(c.value)))\n"),
            xls });
    if (!leitor.waitForFinished(30000) || leitor.exitCode() != 0)
        return {};
    return QString::fromUtf8(leitor.readAllStandardOutput());
}

} // namespace pellurix::teste
