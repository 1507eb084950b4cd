/*
 * Splits an attachments text into its paths.
 */
#include "email/AnexosEmail.h"

namespace pellurix::email {

QStringList Lista_Anexos(const QString& texto)
{
    QString resto = texto.trimmed();
    // The loop takes only what precedes a bar, so without this one the last path would be lost:
    // "a.pdf|b.pdf" would give just "a.pdf".
    if (!resto.isEmpty() && !resto.endsWith(QLatin1Char('|')))
        resto += QLatin1Char('|');
    QStringList entradas;
    for (qsizetype barra = resto.indexOf(QLatin1Char('|')); barra >= 0; barra = resto.indexOf(QLatin1Char('|'))) {
        const QString peca = resto.left(barra);
        if (!peca.trimmed().isEmpty())
            entradas << peca;
        resto.remove(0, barra + 1);
    }
    return entradas;
}

} // namespace pellurix::email
