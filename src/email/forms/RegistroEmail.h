#pragma once

namespace pellurix {

// Hands the sending window to the shared sending routines.
void registrarTelasEmail();

} // namespace pellurix
