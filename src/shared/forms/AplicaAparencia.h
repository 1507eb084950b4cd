#pragma once

#include <QString>
#include <functional>

class QWidget;

// The user's appearance settings, which every form applies when it becomes active ("CADASTRO",
// "CONSULTA" or "DIALOGO_IMPRESSAO"). The message box and the wait windows sit below the form
// conventions, so those conventions install themselves here; until they do, forms keep their design.
namespace pellurix {

using AplicadorAparencia = std::function<void(QWidget& formulario, const QString& tipo)>;

void definirAparenciaFormularios(AplicadorAparencia aplicador);
void Aplica_Aparencia(QWidget& formulario, const QString& tipo);

// Brings a window above the program's other windows (where the platform stacks windows at all).
void elevarJanela(QWidget& janela);

} // namespace pellurix
