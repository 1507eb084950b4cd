#pragma once

#include <QString>

namespace pellurix {

// The number of the next NFC-e of a branch and series: the one-shot starting number of the branch when
// set, else the number the caller wants kept (a re-emission), else one above the highest number in use.
// A number is in use once its document was sent ("S"), stored in contingency ("X") or abandoned for a
// contingency clone ("A"); the next number is one above those. No two NFC documents share a number: one
// held by any other document (a clone still being sent, a refused one) is passed over, upwards. The
// preferred number alone is given as asked (the re-emission of a refused contingency note keeps its number).
// Called under the order-saving lock, which makes the choice and the insert one step among workstations.
// An installation that numbers across all its branches names its state registration in
// NOTA_FISCAL_CONSUMIDOR_ELETRONICA_IE_NUMERACAO_UNICA: then every NFC-e of the database counts.
// Raises Erro when the series or the starting number is not a number.
int ProximoNumeroNFCe(const QString& filial, int preferido);

// The first number from `minimo` up that no NFC document of the branch and series holds, the document `exceto`
// left out (the one being renumbered).
int ProximoNumeroLivreNFCe(const QString& filial, int minimo, int exceto);

// Whether another NFC document of the branch and series (of the database, numbering across branches) holds a number
// after `numero`: a clone took a later number while the document `exceto` held this one, so this one can no longer be
// handed out again and must be voided.
bool Numero_NFCe_Passado(const QString& filial, int numero, int exceto);

// Ends the branch's starting number once an NFC-e has used it. Writes only when one is set: every workstation
// calls this after each note, and the same key rewritten by several at once is refused as a conflict.
void Encerra_Numero_Inicial_NFCe(int filial);

// The NFC-e series of the branch (0 when not set).
int SerieNFCe(const QString& filial);

} // namespace pellurix
