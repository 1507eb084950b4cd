#pragma once

#include "nfe/entry/EnvioNF.h"

#include <QDateTime>

// The buttons of the send page: a step of the chain reset or repeated, the whole chain again, the DANFE
// printed again, and "Cancelar tentativas".
namespace pellurix::nfe {

// "Passo-1" .. "Passo-6" (1 to 6): refused for an NF already authorised or denied, while the tries are
// cancelled, and for steps 3 to 5 while the previous step's memo is empty; otherwise the step is reset
// (status "_", memo empty) and steps 5 and 6 run their consultation. True when the step was reset.
bool Repete_Passo_EnvioNF(EnvioNF& envio, int passo, PassosEmissaoNF& passos);
// "Reenviar": the chain again for the NF on the page, unless it is authorised or denied.
bool Reenvia_NFe(EnvioNF& envio, PassosEmissaoNF& passos, LogGravacaoNFe& log);
// "Imprimir": the DANFE of the NF on the page (the print step needs its authorised XML).
bool Reimprime_NFe(EnvioNF& envio, PassosEmissaoNF& passos);
// A click on "Cancelar tentativas" (ticking or unticking it): the progress line, the send log's line, the
// page's OK free again and the notice.
void Cancelar_Tentativas_Click(EnvioNF& envio, const QDateTime& agora);

} // namespace pellurix::nfe
