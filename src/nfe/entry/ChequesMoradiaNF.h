#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QStringList>

// The housing-programme cheques ("Cheque Moradia") paid for an NF: the dialog's twenty number fields and the
// list kept with the NF ("123|456"), and the nature of operation that asks for them.
namespace pellurix::nfe {

inline constexpr int kCamposChequesMoradia = 20;

// The filled fields, in order, without mask blanks, joined by "|": gaps close up.
QString Monta_Lista_Cheques(const QStringList& campos);
// The stored list into the fields (the n-th number into field n); false when it holds more numbers than
// fields (the first ones are kept).
bool Carrega_Cheques(const QString& lista, QStringList& campos);
// The chosen nature ("001 - ...") asks for the cheques: code 008 with the new natures table, 001 with the
// old one (the previous screen always uses the old one).
bool Natureza_Pede_Cheques_Moradia(const NotaEntrada& nota, const QString& textoNatureza);

} // namespace pellurix::nfe
