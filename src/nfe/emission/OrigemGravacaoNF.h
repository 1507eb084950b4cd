#pragma once

#include "nfe/entry/NotaEntrada.h"

// What the NF's save does to the documents it came from and to its own stored version: the orders taken
// over (each one linked, its open receivables replaced by the NF's), and the stock of an altered NF.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::nfe {

// The origin key first, then every other order taken over with it; each once.
QList<qint64> Documentos_Origem_NF(const NotaEntrada& nota);

// An NF being altered gives back, inside the save's unit of work, the stock its stored items took (a
// cancelled NF gave it back already; an NF made from an order never took it).
void Estorna_Estoque_Alteracao_NF(qint64 chave, TDescTransacao& transacao);

// An NF that stops counting (cancelled, its number voided) while the orders and service orders it took over stay
// live sales: each owes through its own receivables again, inside the caller's unit, before the NF's are deleted.
void Devolve_Contas_Aos_Pedidos_Da_NF(qint64 chaveNF, TDescTransacao& transacao);

} // namespace pellurix::nfe
