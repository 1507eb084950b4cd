#pragma once

#include <QString>

// The silent backup that the main window's timer starts at the configured times of day.
namespace pellurix {

// Run key of "silent_bkp.log": "dd_mm_yyyy" for the day's first (forced) run, + "_hh:mm" for a scheduled one.
QString Chave_Backup_Silencioso(const QString& hora, bool forcado);
// Where the second copy and its file groups go for the redundancy folder (with its final separator).
struct DestinoRedundancia {
    QString arquivo;
    QString pastaGrupos;
};
DestinoRedundancia Destino_Redundancia(const QString& redundancia, const QString& dia, const QString& nomeBackup);

// One run: the database backed up by the engine's backup service into silent_bkp/Dia_dd/Backup_hhhs.BancoGDB
// (proven by a restore), the file groups copied on a worker to Silent_BKP, and the second copy with its
// groups when a redundancy folder is set. The run key holds "A" while running, "S" at the end or the
// error that stopped it; a key already "A" or "S" is not run again.
bool Backup_Silencioso(const QString& hora, bool forcado);

// The backup the user asks for ("FAZER BACKUP") where the installation has no backup program of its own: the engine's
// backup, proven, into silent_bkp/Pedido_<moment>/ of the program's folder; where it went, or why it failed, is told.
bool Backup_Pedido_Pelo_Usuario();

// The copy taken before zeroing a branch's stock. True when the backup was proven, or when it failed and
// the user confirmed having made a manual copy.
bool Backup_Banco_Zerar_Estoque();

} // namespace pellurix
