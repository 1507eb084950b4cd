#pragma once

#include <QString>
#include <functional>

// Hands the NF-e entry screen to the main menu (the toolbar's "NF-e").
namespace pellurix {

void registrarTelasEntradaNF(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
