#pragma once

// Keyboard and mouse block of the program. On Windows the system blocks the whole desktop while it
// talks to a fiscal printer or a TEF client; here the block refuses the user's input to this program's
// own windows, which is what the routines that use it need: the user cannot start anything else
// mid-exchange. Input that the program sends itself still passes.
namespace pellurix::plataforma {

// Blocks (true) or releases (false). Blocking twice or releasing twice is harmless.
void bloquearEntrada(bool bloquear);
bool entradaBloqueada();

} // namespace pellurix::plataforma
