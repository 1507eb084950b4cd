#pragma once

#include <QString>
#include <functional>

// Hands the order screens to the main menu and the shared seams: the order entry screen (the toolbar's
// "Vendas NFC") and the viewer of an order's extra fields.
namespace pellurix {

void registrarTelasPedido(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
