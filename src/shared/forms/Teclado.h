#pragma once

#include <QStringList>
#include <Qt>

class QAbstractItemView;
class QWidget;

// The keyboard conventions of every screen: Enter and the arrow keys move between fields, and in a
// look-up the navigation keys move through its rows. Keys are Qt key codes; a key the routines consumed
// becomes TeclaNeutra (the neutral "Clear" key), which the form's handler swallows.
namespace pellurix {

inline constexpr int TeclaNeutra = Qt::Key_Clear;

// Look-up forms that Enter_Como_Tab leaves alone (their names in upper case), and the list of
// Trata_Teclas_Navegacao_Formulario (the same plus F_CONS_VENNF).
const QStringList& Lista_Consultas_Sem_Enter_Como_Tab();
const QStringList& Lista_Consultas_Sem_Navegacao_Formulario();

// Always true; every form's key handler asks it first and ignores the key when it answers false.
bool Teclado_Liberado();
// True while the key is held down (keys seen by the program's windows; modifiers from the system).
bool Tecla_Pressionada(int tecla);

// Data-entry forms: Enter and Down move to the next field, Up to the previous one. The form is the
// window whose focused control is looked at. When the focus moved, `tecla` becomes TeclaNeutra.
bool Enter_Como_Tab(QWidget* formulario, int& tecla, Qt::KeyboardModifiers shift);

// Look-up forms: the same rules, except that while the focus is on the search edit Enter and the arrows
// stay with it (they move through the rows).
bool Enter_Como_Tab_Consulta(QWidget* formulario, const QWidget* editBusca, int& tecla, Qt::KeyboardModifiers shift);

// The configuration screen and the XML import editor: the same rules with the list B, combo boxes left
// alone, and, with `semTab`, Enter/Down/Up moving only out of numeric edits and memos.
bool Trata_Teclas_Navegacao_Formulario(QWidget* formulario, int& tecla, Qt::KeyboardModifiers shift, bool semTab);

// The search edit of a look-up: Enter chooses (the look-up closes with OK), Up/Down, Ctrl+Home/End move
// through the rows of `dataset` (the look-up's grid over its rows), PgUp/PgDn go to the form's grid
// "DBgridConsultar", Ctrl+Left/Right scroll it sideways. Answers the key, TeclaNeutra when consumed.
int Teclas_Navegacao_Consulta(const QString& tipo, int tecla, Qt::KeyboardModifiers shift, QAbstractItemView* dataset);

// Moves the focus to the next (or previous) control of the window that can take it by Tab.
bool Move_Foco(QWidget* janela, bool avancar);

} // namespace pellurix
