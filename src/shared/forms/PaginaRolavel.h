#pragma once

#include <QScrollArea>

namespace pellurix {

// Puts a page in a frameless scroll area that asks for the whole page: where the screen has room the page is
// shown whole, and on a smaller screen (a 1366 x 768 notebook) it scrolls instead of pushing its window past
// the screen's edge. The scroll area takes the page; the caller places the area where the page would have gone.
QScrollArea* Pagina_Rolavel(QWidget* pagina);

} // namespace pellurix
