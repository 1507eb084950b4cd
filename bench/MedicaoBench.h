#pragma once

// The mean time of a routine run a number of times back to back, for the benches that time plain repeats.
// The routine may take the round number (to build a distinct record each time) or nothing.
#include <QElapsedTimer>
#include <type_traits>

namespace pellurix::bench {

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
    return double(relogio.nsecsElapsed()) / 1e6 / vezes;
}

} // namespace pellurix::bench
