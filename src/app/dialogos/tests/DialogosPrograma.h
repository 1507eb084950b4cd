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

// The bank slip dialogs.
std::vector<Dialogo> dialogosBoletos();

} // namespace pellurix
