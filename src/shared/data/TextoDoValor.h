#pragma once

#include <QString>
#include <QVariant>

namespace pellurix {

// A value read from the database as the system shows a field (as textoDoCampo does, without the query): empty
// for NULL, dates "dd/mm/yyyy", scaled numbers exactly with a decimal comma and no needless zeros.
QString textoDoValor(const QVariant& valor);

} // namespace pellurix
