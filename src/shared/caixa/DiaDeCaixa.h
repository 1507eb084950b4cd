#pragma once

#include <QDate>
#include <QString>

namespace pellurix {

// A register day (one AB_CAIX row of the register branch): what cash movements, closings and settlements are
// booked into.
struct DiaDeCaixa {
    QDate data;
    QString turno;
    QString departamento;
    QString operador; // code; empty when registers are not per operator
    int filial = 0; // the branch whose register it is; 0: the logged branch's
};

} // namespace pellurix
