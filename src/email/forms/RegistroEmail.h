#pragma once

namespace pellurix {

// Hands the sending window to the shared sending routines, and the document e-mail screen to the
// sending of sales documents.
void registrarTelasEmail();

} // namespace pellurix
