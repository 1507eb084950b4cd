#pragma once

#include "devices/ImpressoraFiscal.h"

// The fiscal printer's port opened for one task and closed on every way out, when it opened.
namespace pellurix {

class PortaImpressoraFiscal {
public:
    PortaImpressoraFiscal()
        : m_aberta(ECF_AbrePorta())
    {
    }
    ~PortaImpressoraFiscal()
    {
        if (m_aberta)
            ECF_FechaPorta();
    }
    PortaImpressoraFiscal(const PortaImpressoraFiscal&) = delete;
    PortaImpressoraFiscal& operator=(const PortaImpressoraFiscal&) = delete;
    bool aberta() const { return m_aberta; }

private:
    bool m_aberta;
};

} // namespace pellurix
