#pragma once

// Pieces the files of the NFC-e flow share (not part of its interface).
#include "shared/core/Erros.h"

#include <QString>
#include <exception>
#include <functional>

namespace pellurix::fluxo_nfce {

// A line of 79 "=" around a renumbering in the log.
inline const QString kLinhaIgual = QString(79, QLatin1Char('='));

// The pause between attempts (the program's, or the one a test put).
void pausa(int milissegundos, const std::function<bool()>& interrompido);

inline QString texto(const std::exception& e)
{
    return textoDoErro(e);
}

// A step that must not stop the closing of an emission (labels, boxes of the host).
template <typename F> void semFalha(F&& f)
{
    try {
        f();
    } catch (...) {
        // the host's controls are not worth an emission
    }
}

inline int inteiro(const QString& t, int padrao)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : padrao;
}

// The reason of an answer, or the status's own text when the answer gave none.
QString motivo(const QString& cStat, const QString& xMotivo);

} // namespace pellurix::fluxo_nfce
