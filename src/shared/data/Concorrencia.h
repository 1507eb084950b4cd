#pragma once

#include <exception>

// How a write that lost a race shows itself: a lock conflict, an update conflict or a deadlock with another
// workstation's transaction. The writer rolls back and may start its unit of work again.
namespace pellurix {

bool Conflito_Concorrencia(const std::exception& erro);

} // namespace pellurix
