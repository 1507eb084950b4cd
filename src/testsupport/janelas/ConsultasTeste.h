#pragma once

#include <initializer_list>

namespace pellurix {

// Opens each registered look-up for real on the test database (its SELECT runs) and closes it with
// Esc: the look-up must answer Cancel and raise nothing.
void esperarConsultasAbremEFecham(std::initializer_list<const char*> formularios);

} // namespace pellurix
