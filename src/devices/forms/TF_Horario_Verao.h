#pragma once

#include "shared/forms/FormularioBase.h"

class QLabel;
class QPushButton;

namespace pellurix {

// Asks whether daylight-saving time is in force, when the time-zone reader cannot find it out itself:
// 1 (OK) after "in force", 7 (No) after "not in force"; closing the window any other way answers
// neither (0), and the reader keeps its default.
class TF_Horario_Verao : public FormularioBase {
    Q_OBJECT
public:
    static constexpr int ComHorarioVerao = 1;
    static constexpr int SemHorarioVerao = 7;

    explicit TF_Horario_Verao(QWidget* pai = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* SpeedButton7 = nullptr; // in force
    QPushButton* SpeedButton1 = nullptr; // not in force
};

// Shows the dialog modally: 1, 7, or 0 when it was closed without an answer.
int Pergunta_Horario_Verao();

} // namespace pellurix
