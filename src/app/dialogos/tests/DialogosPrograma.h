#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// A dialog of the program as the test opens it: its class and how it is made.
namespace pellurix {

struct Dialogo {
    const char* classe;
    std::function<std::unique_ptr<QWidget>()> criar;
};

template <class T, class... Args> Dialogo dialogo(const char* classe, Args... args)
{
    return { classe, [=] { return std::unique_ptr<QWidget>(new T(args...)); } };
}

// Every window class of the program built on the form base, one entry each (a base stands for the
// registers and look-ups built on it).
std::vector<Dialogo> todosOsDialogos();

// The bank slip dialogs.
std::vector<Dialogo> dialogosBoletos();

} // namespace pellurix
