#pragma once

#include "shared/data/DadosCad.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>

// Opening of forms: one instance per form class, reused while it is open, and the small window
// routines the screens need.
namespace pellurix {

// Gives the form a single, non-resizable border (its current size).
bool EventoPadrao_FormCreate(QWidget* formulario);

namespace detalhe {
void posicionarNoTopo(QWidget* formulario);
void mostrarFormulario(QWidget* formulario, bool modal);

template <class T> T* formularioAberto()
{
    T* aberto = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<T*>(w))
            aberto = f; // the last one found counts
    }
    return aberto;
}
} // namespace detalhe

// Opens the form of class T: creates it (no owner, top of the screen) when none is open and keeps it in
// the reference, or shows the open one again (a non-modal show brings it to the front). Modal forms
// run modally here. The unused flag stays for the callers' sake (they pass 1). Always true.
template <class T> bool Abre_Formulario(QPointer<T>& referencia, int /*naoUsado*/, bool modal)
{
    Verifica_Reconexao();
    if (T* aberto = detalhe::formularioAberto<T>()) {
        if (!referencia)
            referencia = aberto;
        detalhe::mostrarFormulario(referencia, modal);
    } else {
        referencia = new T();
        detalhe::posicionarNoTopo(referencia);
        detalhe::mostrarFormulario(referencia, modal);
    }
    if (referencia)
        EventoPadrao_FormCreate(referencia);
    return true;
}

// What a menu target runs: opens the one non-modal form of class T (screens register these at start).
template <class T> std::function<void()> Abridor_Formulario()
{
    return [] {
        static QPointer<T> aberto;
        Abre_Formulario(aberto, 1, false);
    };
}

// Runs a window of class T modally for a caller that owns no instance of it, and answers its result. The
// window is made on the heap: a register frees itself when it closes (QDialog::exec then deletes it), which
// a window on the caller's stack cannot survive. `preparar` sets it up before it shows.
template <class T> int Executa_Janela_Modal(const std::function<void(T&)>& preparar = {})
{
    const QPointer<T> janela = new T();
    if (preparar)
        preparar(*janela);
    const int resultado = janela->exec();
    delete janela.data(); // a window that does not free itself (null when it did)
    return resultado;
}

// True when a form of class T (or of a class derived from it) exists.
template <class T> bool Verifica_Form_Aberto()
{
    return detalhe::formularioAberto<T>() != nullptr;
}
template <class T> bool Form_Esta_Aberto()
{
    return Verifica_Form_Aberto<T>();
}

// True when a window of this program with exactly that title is shown.
bool Existe_Janela(const QString& titulo);
// Brings that window to the front; nothing in remote mode; an empty title is a programming error,
// told in the plain dialog.
bool Ativar_Janela_Sistema(const QString& titulo);

// Size of the virtual screen (all monitors).
int Largura_Tela_Virtual();
int Altura_Tela_Virtual();
// True when "ToolBarDinamico.sim" exists in the program folder and the virtual screen is 1024 x 768.
bool Usa_ToolBar_Dinamico();

} // namespace pellurix
