#pragma once

#include <QString>

namespace pellurix {

// A failure told to the user in its own words, with the code support finds it by ("MSG-...") when it has one; the
// routine where it happened goes to the day's log, never to the box the user reads.
int ExibeErroSuporte(
    const QString& mensagem, const QString& codigo, const QString& rotina, const QString& titulo, int tipo);

} // namespace pellurix
