#pragma once

#include <QString>

namespace pellurix::tef {

// The TEF message window for CONFIG "TEF-TempoExibeMsg" x 500 ms; a first line holding "STATUS" is shown
// alone.
void TEF_ExibeMensagem(const QString& linha1, const QString& linha2, const QString& linha3, const QString& linha4);

} // namespace pellurix::tef
