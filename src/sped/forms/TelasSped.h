#pragma once

#include <QString>
#include <functional>

// The SPED screens the main menu opens, registered at start by the program (src/app).
namespace pellurix {

void registrarTelasSped(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
