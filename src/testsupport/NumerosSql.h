#pragma once

// The numbers from 1 as a derived table of a statement that fills many rows at once (a fixture, a bench), instead of
// one insert a row.
#include <QChar>
#include <QLatin1Char>
#include <QString>

namespace pellurix::teste {

// The numbers from 1 as the derived table S(I), to put before a SELECT ... FROM S: `casas` decimal digits,
// the highest one below `limiteMaior` (2 with 5 digits: 1 to 20,000). A cross join of digits, since Qt reads
// ":name" as a placeholder and a PSQL block cannot be sent.
inline QString numerosSql(int casas, int limiteMaior = 10)
{
    static const char kApelidos[] = "ABCEFGH"; // D names the digits
    QString digitos = QStringLiteral(" WITH D AS (SELECT 0 N FROM RDB$DATABASE");
    for (int n = 1; n <= 9; ++n)
        digitos += QStringLiteral(" UNION ALL SELECT %1 FROM RDB$DATABASE").arg(n);
    QString soma;
    QString juncao;
    int peso = 1;
    for (int c = 0; c < casas; ++c, peso *= 10) {
        const QChar apelido = QLatin1Char(kApelidos[c]);
        soma += (c == 0 ? QString() : QStringLiteral(" + %1 * ").arg(peso)) + apelido + QStringLiteral(".N");
        juncao += (c == 0 ? QString() : QStringLiteral(", ")) + QStringLiteral("D ") + apelido;
    }
    const QString limite = limiteMaior < 10
        ? QStringLiteral(" WHERE %1.N < %2").arg(QLatin1Char(kApelidos[casas - 1])).arg(limiteMaior)
        : QString();
    return digitos + QStringLiteral("), S AS (SELECT ") + soma + QStringLiteral(" + 1 AS I FROM ") + juncao + limite
        + QStringLiteral(") ");
}

// The numbers from 1 to at least `n` as S(I) (the caller keeps I <= n): as few digits as that takes, the highest
// one no larger than `n` needs.
inline QString numerosAte(int n)
{
    int casas = 1;
    int peso = 1;
    for (int limite = 10; limite < n; limite *= 10, peso *= 10)
        ++casas;
    return numerosSql(casas, (n + peso - 1) / peso);
}

} // namespace pellurix::teste
