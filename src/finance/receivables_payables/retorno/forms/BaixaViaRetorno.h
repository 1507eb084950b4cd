#pragma once

// "Baixar via retorno" of the receivables form and "Bx Cod Barra" of the consultation: the branch chosen,
// then the file and its settlement.
namespace pellurix {

// The number of receivables settled (0 also when the run was given up or failed).
int Baixa_Via_Retorno_Banco();

} // namespace pellurix
