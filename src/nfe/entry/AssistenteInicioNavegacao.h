#pragma once

// The wizard's arrow keys over its button groups (purpose 21..29 and "Mais..." 201, presence 41..46) and
// the destination panel (1 inside the state, 2 another state, 3 abroad). Keys are the virtual codes
// 37 left, 38 up, 39 right, 40 down; any other key keeps the choice.
namespace pellurix::nfe {

struct NotaEntrada;

int Navega_Finalidade(int numero, int tecla);
int Navega_Presenca(int numero, int tecla);
// `maisUsado` is taken when the panel has no destination yet.
int Navega_Destino(int tagDestino, int tecla, int maisUsado);
// The destination code: 2 or 3 as the panel holds it, otherwise 1.
int Destino_Assistente(int tagDestino);
// The arrows do nothing while the page control is held by a panel or the return panel is open.
bool Setas_Liberadas(const NotaEntrada& nota);

} // namespace pellurix::nfe
