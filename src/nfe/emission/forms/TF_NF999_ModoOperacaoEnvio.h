#pragma once

#include "shared/forms/FormularioBase.h"

class QPushButton;

// The send-mode question while an NF-e is filled: normal or the virtual contingency. It stores nothing:
// the mode the component uses comes from the configuration, and the progress line says so.
namespace pellurix {

class TF_NF999_ModoOperacaoEnvio : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF999_ModoOperacaoEnvio(QWidget* pai = nullptr);

    // "NORMAL", "CONTINGENCIA_SCAN", or empty when closed without a choice.
    QString modo() const { return m_modo; }

    void Btn_EnviarModoNormalClick();
    void Btn_EnviarModoContingClick();

    QPushButton* Btn_EnviarModoNormal = nullptr;
    QPushButton* Btn_EnviarModoConting = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QString m_modo;
};

} // namespace pellurix
