#pragma once

// Timing for the benches. The routine timed may take the round number (to build a distinct record each
// time) or nothing.
#include <QElapsedTimer>
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace pellurix::bench {

// The milliseconds a started timer has run.
inline double msDesde(const QElapsedTimer& relogio)
{
    return double(relogio.nsecsElapsed()) / 1e6;
}

// The middle one of times taken round by round.
inline double mediana(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

// The mean time of a routine run a number of times back to back.
template <typename F> double mediaMs(F&& f, int vezes)
{
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < vezes; ++i) {
        if constexpr (std::is_invocable_v<F&, int>)
            f(i);
        else
            f();
    }
    return msDesde(relogio) / vezes;
}

// The median time of a number of rounds, each timed alone: one slow round (a cache flush, another
// process) does not move it as it would a mean.
template <typename F> double medianaMs(int rodadas, F&& f)
{
    std::vector<double> tempos;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        if constexpr (std::is_invocable_v<F&, int>)
            f(i);
        else
            f();
        tempos.push_back(msDesde(relogio));
    }
    return mediana(std::move(tempos));
}

} // namespace pellurix::bench
