#pragma once

// CPU time of the bench and of the processes it started (its own database server), for a shared machine
// where the wall time of the same work moves twofold with the other load: the CPU a statement costs both
// sides moves far less.
#include "MedicaoBench.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <unistd.h>

namespace pellurix::bench {

// User + system CPU of one process, in clock ticks (0 when it is gone); parent: its parent's id.
struct CpuDoProcesso {
    long long ticks = 0;
    long long pai = 0;
};
inline CpuDoProcesso cpuDoProcesso(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray linha = stat.readAll();
    // The command name may hold spaces: the fields are counted after its closing parenthesis.
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return {};
    return { campos[11].toLongLong() + campos[12].toLongLong(), campos[1].toLongLong() };
}

// Milliseconds of CPU spent so far by this process and its live children.
inline double cpuMsComFilhos()
{
    const QString eu = QString::number(getpid());
    long long ticks = cpuDoProcesso(eu).ticks;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.front().isDigit() && pid != eu) {
            const CpuDoProcesso p = cpuDoProcesso(pid);
            if (QString::number(p.pai) == eu)
                ticks += p.ticks;
        }
    }
    return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Wall and CPU time (bench and server) of one run.
struct TempoMs {
    double parede = 0;
    double cpu = 0;
};
template <typename F> TempoMs tempoMs(F&& f)
{
    const double cpuAntes = cpuMsComFilhos();
    QElapsedTimer relogio;
    relogio.start();
    f();
    return { msDesde(relogio), cpuMsComFilhos() - cpuAntes };
}

// Ours against the bare statement in pairs, one right after the other: the load of the machine moves both
// of a pair alike, so the median of the pairs' ratios holds still where the ratio of two medians taken
// minutes apart did not.
struct ParesMs {
    TempoMs bare; // medians
    TempoMs nossa;
    TempoMs razao; // median of the pairs' ratios
};
template <typename B, typename N> ParesMs medirAosPares(int rodadas, B&& bare, N&& nossa)
{
    std::vector<double> campos[6];
    for (int i = 0; i < rodadas; ++i) {
        const TempoMs b = tempoMs(bare);
        const TempoMs n = tempoMs(nossa);
        const double valores[6]
            = { b.parede, b.cpu, n.parede, n.cpu, n.parede / b.parede, b.cpu > 0 ? n.cpu / b.cpu : 0.0 };
        for (int j = 0; j < 6; ++j)
            campos[j].push_back(valores[j]);
    }
    const auto m = [&](int j) { return mediana(campos[j]); };
    return { { m(0), m(1) }, { m(2), m(3) }, { m(4), m(5) } };
}

} // namespace pellurix::bench
