#pragma once

#include "finance/cash/MovimentoCaixa.h"
#include "shared/core/Decimal.h"

// Closing a register day: its balance is booked as "SALDO DE CAIXA" (account -16) and the day becomes
// closed, once, whatever other workstation tries the same at the same moment.
namespace pellurix {

// The balance of the register day alone: its cash movements (extra-cash ones left out), sales, receipts
// and payments of that date, whatever the screen shows.
Decimal Saldo_Dia_Caixa(const DiaDeCaixa& dia);

enum class ResultadoFechamento { Fechado, JaFechado, SaldoNegativo, Cancelado, Falha };

// The whole closing as the screen runs it after the right CX_FECHAR: refuses a day that is not open
// ("O caixa já foi fechado. Impossível fechar novamente.") or a negative balance ("Falta de caixa ..: "),
// asks "Deseja realmente fechar o caixa atual(...)?", then in one unit of work takes the day by
// compare-and-set (only the update that finds it open goes on), writes the -16 row of the balance read
// inside that unit and commits; "Caixa fechado com sucesso." after the commit. Messages are shown here.
ResultadoFechamento Fecha_Caixa(const DiaDeCaixa& dia);

// The unit of work of the closing, without questions or messages (the screen's routine and the tests of
// two workstations call it): JaFechado when another closing took the day first; nothing is written then.
ResultadoFechamento Grava_Fechamento_Caixa(const DiaDeCaixa& dia, Decimal* saldoGravado = nullptr);

} // namespace pellurix
