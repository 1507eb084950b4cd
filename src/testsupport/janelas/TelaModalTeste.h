#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace pellurix {

// Runs `acao` on the modal screen of class Tela once the event loop shows it (call before the code that opens
// it). A screen the action leaves open is closed and the test fails: a refused check would hold the test.
template <class Tela> void naTelaModal(std::function<void(Tela&)> acao)
{
    QTimer::singleShot(0, [acao = std::move(acao)] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* tela = qobject_cast<Tela*>(janela);
            if (tela && tela->isVisible()) {
                acao(*tela);
                if (tela->isVisible()) {
                    ADD_FAILURE() << "the screen stayed open";
                    tela->reject();
                }
                return;
            }
        }
        ADD_FAILURE() << "the screen was not shown";
    });
}

} // namespace pellurix
