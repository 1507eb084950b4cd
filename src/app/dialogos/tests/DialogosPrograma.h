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

// The bank slip dialogs, made apart: their headers cannot share a source with the registers' (both name a
// TipoCampo of their own).
std::vector<Dialogo> dialogosBoletos();

} // namespace pellurix
