#pragma once

#include "devices/ImpressoraFiscal.h"
#include "shared/core/Sessao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ImpressoraFiscalSimulada.h"

#include <set>

namespace pellurix {

// The demo database with the workstation's fiscal printer on COM1, simulated.
class ComImpressoraSimulada : public BancoTeste {
protected:
    void TearDown() override
    {
        for (int tipo : m_tipos)
            definirDriverImpressoraFiscal(tipo, nullptr);
        BancoTeste::TearDown();
    }
    // Makes the printer of that type the workstation's, a fresh simulated one.
    ImpressoraFiscalSimulada& usarImpressora(int tipo)
    {
        auto simulada = std::make_unique<ImpressoraFiscalSimulada>();
        ImpressoraFiscalSimulada& impressora = *simulada;
        definirDriverImpressoraFiscal(tipo, std::move(simulada));
        m_tipos.insert(tipo);
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = tipo;
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
        return impressora;
    }

private:
    std::set<int> m_tipos;
};

} // namespace pellurix
