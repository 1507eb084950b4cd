#pragma once

#include <QString>

namespace pellurix {

// A text typed in a source (UTF-8) as a QString: for the accented messages built at run time.
inline QString t(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace pellurix
