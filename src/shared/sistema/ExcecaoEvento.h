#pragma once

#include <exception>

// What the event dispatch does with a failure that a screen's event let through (a click, a key, a timer):
// nothing of it may end the program. Every unit of work still open on the connection is rolled back (a
// connection found dead is let go, so the next statement opens a new one), the failure is written to the
// miscellaneous log and shown in the error box, and the program goes on with the next event.
namespace pellurix {

// `erro` is null for a failure that is not a std::exception.
void Trata_Excecao_Evento(const std::exception* erro);

} // namespace pellurix
