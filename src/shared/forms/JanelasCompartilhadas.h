#pragma once

// Hands the shared windows to the window-free core at start: the message box and its duties on the
// screen, the wait window and the busy cursor. The program and the window tests call it once, after the
// QApplication exists.
namespace pellurix {

void registrarJanelasCompartilhadas();

} // namespace pellurix
