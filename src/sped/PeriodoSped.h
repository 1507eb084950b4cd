#pragma once

#include <QDate>
#include <QString>

namespace pellurix::sped {

// What the generation screen asks for: the period, the branch, and optionally one NF of each kind to try the
// file with (blank: every document of the period).
struct PeriodoSped {
    QDate inicio;
    QDate fim;
    int filial = 0;
    QString nfTesteVenda;
    QString nfTesteCompra;
};

} // namespace pellurix::sped
