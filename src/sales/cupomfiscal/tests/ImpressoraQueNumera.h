#pragma once

#include "testsupport/ImpressoraFiscalSimulada.h"

namespace pellurix {

// A fiscal printer that numbers each coupon as it opens it, from 1234 on, and holds it open until it closes.
class ImpressoraQueNumera : public ImpressoraFiscalSimulada {
public:
    ImpressoraQueNumera() { definirNumeroCupom(1234); }
    bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) override
    {
        if (!ImpressoraFiscalSimulada::abreCupom(painel, cpfCnpj))
            return false;
        definirNumeroCupom(++m_ultimo);
        m_aberto = true;
        return true;
    }
    bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) override
    {
        m_aberto = m_aberto && !ImpressoraFiscalSimulada::terminaFechamentoCupom(painel, fechamento);
        return !m_aberto;
    }
    bool cancelaCupom(PainelStatus* painel) override
    {
        m_aberto = false;
        return ImpressoraFiscalSimulada::cancelaCupom(painel);
    }
    bool cupomAberto() override { return ImpressoraFiscalSimulada::cupomAberto() && m_aberto; }

private:
    int m_ultimo = 1234;
    bool m_aberto = false;
};

} // namespace pellurix
