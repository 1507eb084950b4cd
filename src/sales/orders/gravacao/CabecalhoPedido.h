#pragma once

namespace pellurix {

struct ContextoGravacao;
struct TDescTransacao;

// The header of a new order or quote: its VEN_BASIC row (35 columns) and its VEN_ORCA row (27 columns),
// inside the save's transaction. A net total of 0 raises FalhaGravacao; database errors raise as they are
// (the save tells a key clash from the rest).
void InsereVenBasic(const ContextoGravacao& contexto, TDescTransacao& transacao);
void InsereVenOrca(const ContextoGravacao& contexto, TDescTransacao& transacao);

} // namespace pellurix
