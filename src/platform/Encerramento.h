#pragma once

#include <functional>

namespace pellurix::plataforma {

// Ends the program at once (the system's "Application.Terminate; Halt" paths). Tests replace the
// handler so that an ending path can be observed instead of killing the test run.
[[noreturn]] void encerrarPrograma(int codigo = 0);

// The handler must not return (it exits or throws); nullptr restores the real exit.
void definirEncerramento(std::function<void(int)> tratador);

} // namespace pellurix::plataforma
