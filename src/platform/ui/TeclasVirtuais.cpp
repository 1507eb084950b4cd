/*
 * Turns the keys Qt reports into Windows virtual-key codes, so that a key press can be compared
 * with the key numbers the program keeps. Runs of keys that lie in the same order in both
 * numberings are computed, and the rest go through a table. Both overloads end in that one table,
 * and 0 means no code, so a caller must not take it for a key.
 */
#include "platform/ui/TeclasVirtuais.h"

#include <QKeyEvent>

namespace pellurix::plataforma {

int codigoTeclaVirtual(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Qt gives the same key value for the main keyboard and the keypad, and only this modifier
    // separates them: keypad 7 becomes 96 + 7 = 103, while the 7 of the top row stays 55.
    const bool teclado = modificadores.testFlag(Qt::KeypadModifier);
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        return teclado ? VK_NUMPAD0 + (tecla - Qt::Key_0) : tecla; // '0'..'9' are 48..57 in both
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return tecla; // 'A'..'Z' are 65..90 in both
    // The distance from F1 is the same in both numberings, so F5 becomes 112 + 4 = 116.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24)
        return VK_F1 + (tecla - Qt::Key_F1);
    switch (tecla) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; Windows has one code for both, and the Shift shows only in
    // the modifiers.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Asterisk:
        return teclado ? 106 : 0;
    case Qt::Key_Plus:
        return teclado ? 107 : 187;
    case Qt::Key_Minus:
        return teclado ? 109 : 189;
    case Qt::Key_Period:
        return teclado ? 110 : 190;
    case Qt::Key_Comma:
        return teclado ? 110 : 188; // the Brazilian keypad's decimal key
    case Qt::Key_Slash:
        return teclado ? 111 : 191;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

int codigoTeclaVirtual(const QKeyEvent& evento)
{
    return codigoTeclaVirtual(evento.key(), evento.modifiers());
}

} // namespace pellurix::plataforma
