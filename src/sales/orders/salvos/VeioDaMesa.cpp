/*
 * Keeps, per session, whether the current sale came from a table and how to show the tables
 * screen, so that concluding such a sale can return there.
 */
#include "sales/orders/salvos/VeioDaMesa.h"

#include "shared/core/Sessao.h"

namespace pellurix {

namespace {
struct EstadoMesas {
    bool veioDaMesa = false;
    std::function<void()> mostrar;
};
EstadoMesas& estado()
{
    return estadoDaSessao<EstadoMesas>();
}
} // namespace

bool& Veio_Da_Mesa()
{
    return estado().veioDaMesa;
}

void definirMostrarMesas(std::function<void()> mostrar)
{
    estado().mostrar = std::move(mostrar);
}

void Mostrar_Mesas()
{
    if (estado().mostrar)
        estado().mostrar();
}

void Venda_Da_Mesa_Concluida()
{
    if (!estado().veioDaMesa)
        return;
    // Cleared before the screen is shown, so the return happens once per flagged sale.
    estado().veioDaMesa = false;
    Mostrar_Mesas();
}

} // namespace pellurix
