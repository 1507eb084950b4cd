#pragma once

#include <functional>

// The busy cursor while the logic works on something slow (a search, a check of many rows). The windows
// library shows it; without a screen nothing happens.
namespace pellurix {

class CursorOcupado {
public:
    CursorOcupado();
    ~CursorOcupado();
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;

private:
    bool m_ativo = false;
};

// Takes back a busy cursor a screen left on (a failed save lets the user go on).
void Restaura_Cursor_Ocupado();

// The windows library's show and take-back of the busy cursor.
void registrarCursorOcupado(std::function<void()> mostrar, std::function<void()> restaurar);

} // namespace pellurix
