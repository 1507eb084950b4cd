#pragma once

#include <QString>
#include <functional>

// The return screen the main menu opens, registered at start by the program (src/app).
namespace pellurix {

void registrarTelasTrocas(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
