#pragma once

#include <QString>
#include <functional>

// The payables' windows registered at start: the payables form under the name the menu's "Pagar" opens, and the
// payment-forms window of a settled payable.
namespace pellurix {

void registrarTelasPagar(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
