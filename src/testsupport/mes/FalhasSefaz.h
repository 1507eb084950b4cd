#pragma once

#include "testsupport/sefaz/SefazTeste.h"

#include <QElapsedTimer>
#include <QList>
#include <random>

// Failures put on the tax authority's double while the workstations send: planned from the seed per send of the
// day (a lost answer after the note was authorised, or the double stopped), each armed just before the send it
// falls on; a stopped double answers again a moment later.
namespace pellurix::mes {

class FalhasDoDia {
public:
    FalhasDoDia(teste::SefazTeste& sefaz, std::mt19937& sorteio, int envios, int porMil);
    // One look at the double's calls: the next failure armed when its send comes, a stop ended when due.
    void acompanhar();
    // Nothing left armed for sends after the day's sales.
    void encerrar();
    int respostasPerdidas() const { return m_perdidas; }
    int paradas() const { return m_paradas; }

private:
    struct Planejada {
        int envio = 0; // 1: the day's first send
        bool parada = false;
    };
    teste::SefazTeste& m_sefaz;
    QList<Planejada> m_plano;
    qsizetype m_proxima = 0;
    QElapsedTimer m_parado;
    int m_perdidas = 0;
    int m_paradas = 0;
};

} // namespace pellurix::mes
