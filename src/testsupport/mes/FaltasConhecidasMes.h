#pragma once

#include <QStringList>

// Program faults the month finds and that are not mended yet, each known by the pattern of the failures it gives.
// Once a fault is mended its entry goes (FaltasConhecidasMes.cpp): the 3-day test fails while a fault every month
// meets no longer shows.
namespace pellurix::mes {

struct FalhasDoMesSeparadas {
    QStringList novas; // failures of no known fault
    QStringList conhecidas; // failures of the known faults
    QStringList faltasAusentes; // the known faults every month meets that gave no failure
};

FalhasDoMesSeparadas separarFaltasConhecidas(const QStringList& falhas);

} // namespace pellurix::mes
