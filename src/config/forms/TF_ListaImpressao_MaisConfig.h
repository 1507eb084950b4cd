#pragma once

#include "shared/forms/FormularioBase.h"

#include <QList>

class QToolButton;

// "Mais opções": the layouts this workstation does not offer in the chooser, one of which the user may
// pick for this print only (the workstation's settings stay as they are).
namespace pellurix {

class TF_ListaImpressao_MaisConfig : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ListaImpressao_MaisConfig(const QList<bool>& oferecidos, QWidget* pai = nullptr);
    // Position of the chosen layout in the list; -1 when closed without a choice.
    int escolhido() const { return m_escolhido; }
    QList<QToolButton*> botoes() const { return m_botoes; }

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolher(int layout);

    QList<int> m_layouts;
    QList<QToolButton*> m_botoes;
    int m_escolhido = -1;
};

// A layout button as the chooser and "Mais opções" show it: large, with its caption, picture and hint.
QToolButton* Cria_Botao_Layout(int layout, QWidget* pai);
// The layout a key stands for (main row, keypad, either case); -1 for any other key.
int Layout_Da_Tecla(const QKeyEvent* evento);

} // namespace pellurix
