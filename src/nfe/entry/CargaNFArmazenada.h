#pragma once

#include "nfe/entry/NotaEntrada.h"

// A stored NF loaded back into the form, to be altered ("EDITAR": the save rewrites the same key) or as the
// model of a new one ("CLONAR": today's dates, the next number, no origin, no NF-e key). Loading moves no
// stock: the alteration's save puts the stored quantities back and takes the new ones in its one unit of
// work, so an edit given up changes nothing.
namespace pellurix::nfe {

class ServicosEntradaNF;

// "Editar_Clonar_NFe": false when nothing was loaded (an item edit kept, no key, an operation other than
// the two, or an alteration of an NF the authority authorised, denied or cancelled).
bool Editar_Clonar_NFe(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& sOperacao, qint64 chave);

// The wizard's purpose for VEN_NF.FINALIDADE; 0 for none.
int Finalidade_Assistente_Da_NF(const QString& finalidade);

} // namespace pellurix::nfe
