#pragma once

// The truncation or rounding choice of the fiscal printer (F_ECF_TruncaArredond, "Comandos da
// impressora fiscal"): 0 truncation, 1 rounding, -1 cancelled.
namespace pellurix {

int Escolhe_Truncamento_Arredondamento();

} // namespace pellurix
