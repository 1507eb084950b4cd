#pragma once

// The text of a PDF as `pdftotext -layout` reads it: what a person would read on the printed page, an
// independent check of what the program drew ("" when the tool fails).

#include <QProcess>
#include <QString>

namespace pellurix::teste {

inline QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace pellurix::teste
