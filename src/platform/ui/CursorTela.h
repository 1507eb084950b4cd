#pragma once

#include <QString>

// The screen cursor of the program, numbered as the system numbers it: 0 the default arrow, -11 the
// standard hourglass, 1 the custom slot into which an animated cursor file is loaded. Setting the
// screen cursor to a number shows that cursor over every window of the program.
namespace pellurix::plataforma {

enum CursorSistema : int {
    crDefault = 0,
    crHourGlass = -11,
    crSlotAnimado = 1,
};

// Loads an animated cursor file (.ani) or a still cursor or icon (.cur, .ico) into slot 1. False when
// the file is missing or unreadable; the slot is then empty, and showing it shows the default arrow.
bool carregarCursorAnimado(const QString& arquivo);
// The file now in slot 1 (empty before the first load) and its number of animation steps.
QString arquivoCursorAnimado();
int passosCursorAnimado();

// Screen.Cursor := cursor. Numbers other than those above show the default arrow.
void definirCursorTela(int cursor);
int cursorTela();

} // namespace pellurix::plataforma
