#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QStringList>
#include <random>

// The register day of the shop's till: opened in the morning with the balance carried from the day before and
// the change supplied, the withdrawal to the bank in the evening, the post-dated cheques due settled, and the
// day closed as the cash screens do it.
namespace pellurix::mes {

struct CaixaDoDia {
    Decimal saldoAnterior; // the "SALDO ANTERIOR" row the opening booked
    Decimal suprimento;
    Decimal sangria;
    Decimal saldoFechado; // the "SALDO DE CAIXA" row the closing booked
    int chequesBaixados = 0;
    QStringList falhas;
};

// The morning: the day opened (turn "01", department "LOJA") and the change supplied.
CaixaDoDia abrirDiaCaixa(const QDate& dia, std::mt19937& sorteio);
// The evening: part of the till withdrawn to the bank, the cheques due settled, the day closed.
void fecharDiaCaixa(const QDate& dia, std::mt19937& sorteio, CaixaDoDia& caixa);

// The value of the day's row of that till account (-16 closing, -17 carried); 0 when there is none.
Decimal valorContaCaixa(const QDate& dia, int conta);

} // namespace pellurix::mes
