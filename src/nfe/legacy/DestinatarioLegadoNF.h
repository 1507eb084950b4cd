#pragma once

#include "nfe/entry/NotaEntrada.h"

// The previous screen's own recipient rules (the others are the shared recipient core's).
namespace pellurix::nfe {

// C_InscEstRgChange: indicator 1 while a registration is typed, else 9; "ISENTO" by the rule of both screens.
void InscEst_Alterada_Legada(NotaEntrada& nota, const QString& texto);
// Leaving the name, street, number, complement or district: / \ ; : ( ) + ª º ^ ~ become points.
void Textos_Destinatario_Legado(NotaEntrada& nota);

} // namespace pellurix::nfe
