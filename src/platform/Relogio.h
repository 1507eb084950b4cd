#pragma once

#include <QDateTime>

namespace pellurix::plataforma {

// The one clock of the program. Day changes, timers, backups and due dates read it, so a test can
// move time without touching the machine's clock.
QDateTime agora();
QDate hoje();

// Fixes the clock at the given moment (tests); an invalid date-time returns to the real clock.
void fixarRelogio(const QDateTime& momento);

} // namespace pellurix::plataforma
