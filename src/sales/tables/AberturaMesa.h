#pragma once

#include "sales/tables/Mesas.h"

// Opening a table: the order ("PED", anonymous consumer) that collects the table's consumption.
namespace pellurix {

struct PedidoAberturaMesa {
    QString mesa; // "5", "05" or "NOVA MESA"
    QString garcon; // waiter code as typed; empty: nothing is opened
};

struct MesaAbertaAgora {
    int chave = 0;
    QString numero;
    QString mesa;
};

// Abre_Mesa: the openings of a branch queue on the lock of its PEDIDO-NUMEROMESAS row, where "already
// open" is checked and "NOVA MESA" takes the count + 1; key and number come from the order generators.
// Nothing when the waiter is empty; ErroMesa ("ERRO GARÇON", "MESA INVÁLIDA") when refused.
std::optional<MesaAbertaAgora> Abre_Mesa(const PedidoAberturaMesa& pedido, int filial);

} // namespace pellurix
