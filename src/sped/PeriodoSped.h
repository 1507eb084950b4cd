#pragma once

#include "shared/data/ValoresSql.h"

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

// The documents of the period and branch (and the test number), as a WHERE over "CB" (COM_BASIC) or "VB"
// (VEN_BASIC of NF-e and NFC-e); every table of the file reads the same documents, found by their date (the branch is
// compared as a value: its index holds every document of the history). The sales one raises Erro for a test
// number that is not all digits.
Condicao filtroCompras(const PeriodoSped& p);
Condicao filtroVendas(const PeriodoSped& p);

} // namespace pellurix::sped
