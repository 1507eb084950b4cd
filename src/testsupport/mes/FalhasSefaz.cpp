/*
 * Draws a day's failures in advance, then arms them one by one as acompanhar, called repeatedly,
 * sees the count of authorisation calls grow. A stop is lifted by a later call, so polling has to
 * go on until encerrar.
 */
#include "testsupport/mes/FalhasSefaz.h"

namespace pellurix::mes {

namespace {
constexpr int kMsParada = 300;
}

FalhasDoDia::FalhasDoDia(teste::SefazTeste& sefaz, std::mt19937& sorteio, int envios, int porMil)
    : m_sefaz(sefaz)
{
    // Draws 0 to 999: with porMil 20, a 19 fails and a 20 does not, giving 2 %.
    std::uniform_int_distribution<int> milesimo(0, 999);
    std::bernoulli_distribution parada(0.5);
    for (int envio = 1; envio <= envios; ++envio) {
        // Both drawn for every send, so the plan of a seed does not depend on which sends fail.
        const bool falha = milesimo(sorteio) < porMil;
        const bool parar = parada(sorteio);
        if (falha)
            m_plano << Planejada { envio, parar };
    }
}

void FalhasDoDia::acompanhar()
{
    if (m_parado.isValid() && m_parado.elapsed() > kMsParada) {
        m_sefaz.roteirizar({});
        m_parado.invalidate();
    }
    if (m_parado.isValid() || m_proxima >= m_plano.size())
        return;
    const int enviados = int(m_sefaz.chamadas().count(QStringLiteral("NFeAutorizacao4")));
    const Planejada& falha = m_plano[m_proxima];
    // A failure planned for send 5 is armed once 4 calls are counted.
    if (enviados + 1 < falha.envio)
        return;
    teste::SefazTeste::Roteiro roteiro;
    roteiro.falha = falha.parada ? teste::SefazTeste::Falha::Recusar : teste::SefazTeste::Falha::ProcessarSemResponder;
    roteiro.vezesFalha = 1;
    m_sefaz.roteirizar(roteiro);
    if (falha.parada) {
        m_parado.start();
        ++m_paradas;
    } else {
        ++m_perdidas;
    }
    ++m_proxima;
}

void FalhasDoDia::encerrar()
{
    m_sefaz.roteirizar({});
    m_parado.invalidate();
}

} // namespace pellurix::mes
