#pragma once

// Backups of the database. For now the test of the compulsory backup made by the external backup tool,
// which the start-up and the exit of the main window ask; the silent copies come with the backup routines.
namespace pellurix {

// True when branch 1 blocks the system on an overdue backup (GERAL-BLOQUEIA_SISTEMA_BACKUP = "S") and
// the last backup (DATA_ULTIMO_BACKUP, "dd/mm/yyyy") is older than yesterday. Any error, an empty or
// unreadable date gives false.
bool Backup_Obrigatorio_Vencido();

} // namespace pellurix
