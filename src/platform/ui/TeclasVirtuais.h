#pragma once

#include <Qt>

class QKeyEvent;

// The system names keys by their Windows virtual-key codes (13 Enter, 27 Esc, 112..123 F1..F12, 65..90
// letters ...): in its settings and in the shortcut texts callers pass to the message box.
namespace pellurix::plataforma {

enum TeclaVirtual : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_NUMPAD0 = 96,
    VK_F1 = 112,
    VK_F4 = 115,
    VK_F5 = 116,
    VK_F8 = 119,
    VK_F9 = 120,
    VK_F12 = 123,
};

// Virtual-key code of a Qt key; the keypad modifier tells the keypad digits and operators apart.
// 0 for a key Windows gives no code.
int codigoTeclaVirtual(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
int codigoTeclaVirtual(const QKeyEvent& evento);

} // namespace pellurix::plataforma
