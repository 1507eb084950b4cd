#pragma once

#include <QStringList>

// The element table of the RPS of ISSNet 2.04 (Brasília), for the tests and the municipality double that
// check an RPS without the schema.
namespace pellurix::teste {

// Every departure of the RPS (its "Rps" element as text) from the element table: an unknown or misplaced
// element, a required one missing, a text outside its limits. Empty when it agrees.
QStringList FalhasDoLeiauteRpsISSNet(const QString& xml);

} // namespace pellurix::teste
