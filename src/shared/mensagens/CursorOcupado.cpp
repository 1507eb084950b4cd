/*
 * Shows the busy cursor for the lifetime of a CursorOcupado object, through two callbacks
 * registered at run time.
 */
#include "shared/mensagens/CursorOcupado.h"

namespace pellurix {

namespace {
struct Cursor {
    std::function<void()> mostrar;
    std::function<void()> restaurar;
};

Cursor& cursor()
{
    static Cursor registrado;
    return registrado;
}
} // namespace

CursorOcupado::CursorOcupado()
{
    // Both callbacks are required, so the cursor is not shown without a way to take it back;
    // m_ativo tells the destructor whether there is anything to undo.
    if (cursor().mostrar && cursor().restaurar) {
        cursor().mostrar();
        m_ativo = true;
    }
}

CursorOcupado::~CursorOcupado()
{
    if (m_ativo)
        cursor().restaurar();
}

void Restaura_Cursor_Ocupado()
{
    if (cursor().restaurar)
        cursor().restaurar();
}

void registrarCursorOcupado(std::function<void()> mostrar, std::function<void()> restaurar)
{
    cursor() = { std::move(mostrar), std::move(restaurar) };
}

} // namespace pellurix
