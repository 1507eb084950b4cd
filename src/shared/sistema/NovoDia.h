#pragma once

namespace pellurix {

// The new-day step of the start-up (after the logon, for the logged branch). On the first start of a day
// the three daily bank-remittance sequences are reset to "00" and then Geral-Data_do_Sistema is set to
// today. False after an error box when a write fails: the program must end. The date goes last, so a
// reset that failed is tried again at the next start of the same day.
bool Verifica_Novo_Dia();

} // namespace pellurix
