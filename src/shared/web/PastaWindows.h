#pragma once

#include <QString>

namespace pellurix {

// The Windows folder ("C:\Windows", under the installation's root of the machine's drives); false with an
// empty path when it does not exist.
bool Pasta_Windows(QString& pasta);

} // namespace pellurix
