#pragma once

// The sizes of a bench: those it measures when run by hand, or, for the suite's smoke run (PELLURIX_BENCH_MINIMO
// set: see CMakeLists.txt), the smallest that still take every step. The smoke run proves that the bench runs on
// a fresh clone and that its checks hold; its times mean nothing. A check that fails is told on stderr, and the
// bench ends with 1.
#include <QString>
#include <QTextStream>
#include <QtGlobal>

namespace pellurix::bench {

inline bool execucaoMinima()
{
    static const bool minima = qEnvironmentVariableIsSet("PELLURIX_BENCH_MINIMO");
    return minima;
}

// `medido` when run by hand, `minimo` in the smoke run.
inline int tamanho(int medido, int minimo)
{
    return execucaoMinima() ? minimo : medido;
}

inline bool& conferenciaFalhou()
{
    static bool falhou = false;
    return falhou;
}

// A check of what the bench did (rows found, documents valid): false is told and fails the run.
inline bool confere(bool certo, const QString& oque)
{
    if (!certo) {
        QTextStream(stderr) << "conferência falhou: " << oque << '\n';
        conferenciaFalhou() = true;
    }
    return certo;
}

// The bench's exit code: 1 when a check failed.
inline int codigoSaida()
{
    return conferenciaFalhou() ? 1 : 0;
}

} // namespace pellurix::bench
