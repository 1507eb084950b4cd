#pragma once

// The system's printers as Qt lists them (CUPS on Linux, the spooler on Windows), installed at start as
// the printer list of the program.
namespace pellurix {

void Instala_Impressoras_Sistema();

} // namespace pellurix
