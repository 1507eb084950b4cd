#pragma once

#include <QString>
#include <functional>

namespace pellurix {

// Hands the screens of the people, fiscal and finance registries to the main menu: `registrar(target,
// opener)` once per screen. Each opens once (an open one is brought to the front).
void registrarTelasPessoas(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
