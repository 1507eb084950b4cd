#pragma once

class QWidget;

namespace pellurix {

// What a second start asks of the running copy: the window in use brought in front (the main window, else the
// dialog or screen shown). Only a window already on screen comes forward: one closed or hidden stays so, so that a
// second start never hands over a logged-on session the user left.
void trazerParaFrente(QWidget* principal);

} // namespace pellurix
