/*
 * Turns a typed six-digit date into a QDate, choosing the century of the two-digit year from
 * today's year.
 */
#include "devices/DataEcf.h"

#include "platform/Relogio.h"

namespace pellurix {

QDate Data_Seis_Digitos(const QString& texto)
{
    QString seis = texto;
    seis.remove(QLatin1Char('/'));
    seis = seis.trimmed();
    bool ok = seis.size() == 6;
    for (const QChar c : seis)
        ok = ok && c.isDigit();
    if (!ok)
        return {};
    const int atual = plataforma::hoje().year();
    int ano = atual / 100 * 100 + seis.mid(4, 2).toInt();
    // In 2025, "80" gives 2080, past 2074, and becomes 1980; "74" stays 2074.
    if (ano > atual + 49)
        ano -= 100;
    else if (ano < atual - 50)
        ano += 100;
    return QDate(ano, seis.mid(2, 2).toInt(), seis.mid(0, 2).toInt());
}

} // namespace pellurix
