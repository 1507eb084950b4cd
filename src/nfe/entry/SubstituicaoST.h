#pragma once

#include "nfe/entry/NotaEntrada.h"

// The NF's ICMS substitution values: the base and value from the value-added margin (MVA) and the
// per-row share that gives the FCP of substitution.
namespace pellurix::nfe {

// Shows or hides the MVA group; hiding sets the MVA to 0 and keeps the values last computed.
void Habilita_MVA(NotaEntrada& nota, bool mostrar);
// Sum of the rows of CFOP group x.4xx (operations with substitution).
Decimal Valor_Itens_ST(const NotaEntrada& nota);
// Base = (P + freight + insurance + expenses + IPI) raised by the MVA; then the value.
void Calcula_BC_ST_MVA(NotaEntrada& nota);
// Value = base × internal rate − P × interstate rate, rates of the company's and the recipient's state.
void Calcula_ICMS_ST_MVA(NotaEntrada& nota, const Decimal& valorItensST, const Decimal& base);
// Leaving the ST base: the FCP of substitution from the per-row share; with no rows the share is 0.
void Atualiza_FCP_ST(NotaEntrada& nota);

} // namespace pellurix::nfe
