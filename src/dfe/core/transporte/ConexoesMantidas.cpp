#include "dfe/core/transporte/ConexoesMantidas.h"

#include <algorithm>
#include <curl/curl.h>

namespace pellurix::dfe {

ManejoCurl::ManejoCurl()
    : m_h(curl_easy_init())
{
}

ManejoCurl::~ManejoCurl() { curl_easy_cleanup(m_h); }

ConexoesMantidas& ConexoesMantidas::doProcesso()
{
    static ConexoesMantidas conexoes;
    return conexoes;
}

std::unique_ptr<ManejoCurl> ConexoesMantidas::tomar(const ChaveDaConexao& chave)
{
    // Handles are closed outside the lock: closing a TLS connection writes to the network.
    std::vector<Guardado> vencidos;
    std::unique_ptr<ManejoCurl> achado;
    {
        const std::lock_guard trava(m_trava);
        // An elapsed time, not a moment of the business: the monotonic clock.
        const auto limite = std::chrono::steady_clock::now() - m_idadeOciosa;
        const auto vencido = [&](const Guardado& g) { return g.devolvido <= limite; };
        for (Guardado& g : m_guardados)
            if (vencido(g))
                vencidos.push_back(std::move(g));
        std::erase_if(m_guardados, [](const Guardado& g) { return !g.manejo; });
        // The most recently used first: its connection is the likeliest still open.
        const auto igual = std::find_if(
            m_guardados.rbegin(), m_guardados.rend(), [&](const Guardado& g) { return g.chave == chave; });
        if (igual != m_guardados.rend()) {
            achado = std::move(igual->manejo);
            m_guardados.erase(std::next(igual).base());
        }
    }
    if (!achado)
        achado = std::make_unique<ManejoCurl>();
    else
        curl_easy_reset(achado->h()); // the options of the last exchange go; its connection stays
    return achado;
}

void ConexoesMantidas::devolver(const ChaveDaConexao& chave, std::unique_ptr<ManejoCurl> manejo)
{
    std::vector<Guardado> excedentes;
    const std::lock_guard trava(m_trava);
    m_guardados.push_back({ chave, std::move(manejo), std::chrono::steady_clock::now() });
    while (m_guardados.size() > kMaximoGuardados) {
        excedentes.push_back(std::move(m_guardados.front()));
        m_guardados.erase(m_guardados.begin());
    }
}

std::chrono::milliseconds ConexoesMantidas::idadeOciosa() const
{
    const std::lock_guard trava(m_trava);
    return m_idadeOciosa;
}

void ConexoesMantidas::definirIdadeOciosa(std::chrono::milliseconds idade)
{
    const std::lock_guard trava(m_trava);
    m_idadeOciosa = idade;
}

void ConexoesMantidas::esvaziar()
{
    std::vector<Guardado> todos;
    {
        const std::lock_guard trava(m_trava);
        todos.swap(m_guardados);
    }
}

} // namespace pellurix::dfe
