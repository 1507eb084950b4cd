#pragma once

class QWidget;

namespace pellurix {

// Shows the window and waits until it is the active one, as the keys a test sends need; false when it
// never became active.
bool mostrarAtiva(QWidget& janela);

} // namespace pellurix
