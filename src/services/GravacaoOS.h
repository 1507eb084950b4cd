#pragma once

#include "services/DocumentoOS.h"

// The save of a service order or its quote (GravarOS): header, client copy, service lines, part lines and
// payment lines, and the client's last purchase, in one unit of work. It moves no stock and creates no
// receivable (closing does).
namespace pellurix {

// Writes the document. The checks that stop a save (seller, cash register of a new document's date,
// branch) tell the user and answer false with nothing written. A new document receives its key (from the
// sales documents' key generator) and its number (the type's generator of the branch); a stored one keeps
// its key, and receives a new number only when saved under another type (a quote becoming an O.S.), the
// old one kept as its origin. The item list is put in grid order and renumbered 1..n. On any failure
// everything is rolled back, the error is told, the document keeps the key and number it had, and
// nothing drawn from a generator is given back. True after the commit and the success message.
bool GravarOS(DocumentoOS& documento);

// TECNICOS: the technician of every service line that has one, three digits each, comma-separated, in
// line order, duplicates kept; "001" when none has one.
QString Lista_Tecnicos_OS(const QList<ItemOS>& itens);
// TECNICOS_DIFERENTES: the first 17 codes of the list are not all the same.
bool Tecnicos_Diferentes_OS(const QString& lista);

} // namespace pellurix
