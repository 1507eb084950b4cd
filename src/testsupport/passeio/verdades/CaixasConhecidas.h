#pragma once

#include <QString>

// Boxes no user may see that an open issue already names: the box's title or text fragment and that issue.
namespace pellurix::passeio {

// The title of the issue that owns a forbidden box of this text; empty when none does (then it is the walk's).
QString donaDaCaixaProibida(const QString& texto);

} // namespace pellurix::passeio
