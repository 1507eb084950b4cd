#pragma once

#include "devices/tef/TelasTef.h"

// The cancellation dialog's confirm (F12), window-free: the dialog and the headless recovery both run it.
namespace pellurix::tef {

// 1 cancelled and its receipt printed and confirmed; 0 failed (told to the operator); -1 the data are
// not valid (value 0: told; the dialog keeps the focus on the value).
int Confirma_Cancelamento_Tef(const DadosCancelamentoTef& dados);

} // namespace pellurix::tef
