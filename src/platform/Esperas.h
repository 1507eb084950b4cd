#pragma once

#include <QtGlobal>

// The time this process spends waiting instead of working: for a lock another workstation holds (the order
// save's lock, a numbering series' row, the pause after a clash), and for a peer's answer (the tax authority,
// the municipality). Summed per kind over the process's life; a bench reads the sums before and after a road
// to tell its own work from its waits. Two clock reads and an atomic add per wait: cheap enough to stay in.
namespace pellurix::plataforma {

enum class Espera { Trava, Par };

struct TemposDeEspera {
    qint64 travaNs = 0;
    qint64 parNs = 0;
    TemposDeEspera operator-(const TemposDeEspera& antes) const
    {
        return { travaNs - antes.travaNs, parNs - antes.parNs };
    }
};

// What this process has waited so far.
TemposDeEspera temposDeEspera();

// Counts its own lifetime as a wait of its kind.
class Esperando {
public:
    explicit Esperando(Espera espera);
    ~Esperando();
    Esperando(const Esperando&) = delete;
    Esperando& operator=(const Esperando&) = delete;

private:
    Espera m_espera;
    qint64 m_inicioNs;
};

} // namespace pellurix::plataforma
