#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// The pauses of the web services (before and between receipt queries). The user's abort ends a pause
// at once; a test puts its own sleeper in to run without waiting.
namespace pellurix::dfe::nfe {

class TEsperaNFe {
public:
    using Dormir = std::function<void(int ms)>;

    // Waits, then raises "OPERATION ABORTED" (EDfxNFeException) when the operation was aborted meanwhile
    // or before.
    void Esperar(int ms);
    // From any thread: ends a running pause and makes the next ones raise until Rearmar.
    void Abortar();
    void Rearmar();
    bool Abortado() const { return m_abortado; }

    Dormir dormir; // empty: a real pause that Abortar cuts short

private:
    std::atomic<bool> m_abortado { false };
    std::mutex m_trava;
    std::condition_variable m_sinal;
};

} // namespace pellurix::dfe::nfe
