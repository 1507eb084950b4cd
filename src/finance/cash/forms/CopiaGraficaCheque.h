#pragma once

#include <QString>
#include <functional>

// The graphic copy of one issued cheque, which the finance reports provide: the cash screens open it through
// this seam, installed at start.
namespace pellurix {

using AberturaCopiaGrafica = std::function<void(const QString& numeroCheque, const QString& conta)>;
void Define_Abertura_Copia_Grafica(AberturaCopiaGrafica abrir);
// Opens the copy preset for the cheque and account; false (and the user told) when none is installed.
bool Abre_Copia_Grafica_Cheque(const QString& numeroCheque, const QString& conta);

} // namespace pellurix
