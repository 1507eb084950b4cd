#pragma once

#include "nfe/entry/NotaEntrada.h"

// Small values the NF-e document takes from the entry screen: optional amounts and the presence code.
namespace pellurix::nfe {

// Facult: the amount text when it reads (point or comma decimal) as a number other than 0; else empty, so
// the optional XML tag is left out.
QString Facult(const QString& valor);
// The presence indicator's code of the header's row 0..5 ("0", "1", "2", "3", "5", "9"); empty without a row.
QString Retorna_Indicador_Presenca(const NotaEntrada& nota);

} // namespace pellurix::nfe
