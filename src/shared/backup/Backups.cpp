/*
 * Tells whether branch 1's compulsory backup is overdue, from two settings and today's date, and
 * lets the system go on when they cannot be read.
 */
#include "shared/backup/Backups.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"

#include <QDate>

namespace pellurix {

bool Backup_Obrigatorio_Vencido()
{
    try {
        const QString um = QStringLiteral("1");
        if (Le_Config_Filial_Silencioso(
                QStringLiteral("TXT"), QStringLiteral("GERAL-BLOQUEIA_SISTEMA_BACKUP"), um, false)
                .trimmed()
            != QLatin1String("S"))
            return false;
        const QDate ultimo = QDate::fromString(
            Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("DATA_ULTIMO_BACKUP"), um, false)
                .trimmed(),
            QStringLiteral("dd/MM/yyyy"));
        if (!ultimo.isValid())
            return false;
        // On 10/03 a backup of 09/03 is still in time, and one of 08/03 is overdue.
        return plataforma::hoje().addDays(-1) > ultimo;
    } catch (...) {
        return false;
    }
}

} // namespace pellurix
