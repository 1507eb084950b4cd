#pragma once

// The registry value that marks a debugging workstation.
namespace pellurix {

// Reads "DEBUGAR_PELLURIX" of "\Software\Pellurix" (machine registry), writing "N" when it is empty.
// A workstation marked "S" warns every user but the technician (user 1). True when marked "S".
bool Verifica_Debug_Registro(int codigoUsuario);

} // namespace pellurix
