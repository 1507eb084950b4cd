#pragma once

#include "shared/forms/FormularioBase.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Resposta do banco - Retorno": prints the return files of a bank as the text report. The report itself is
// the window-free Compoe_Relatorio_Retorno; the screen takes the bank and the path and chooses the output.
namespace pellurix {

class TF_Di_RetornoBanco : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Di_RetornoBanco(QWidget* pai = nullptr);

    // The bank code: the first three characters of the chosen item.
    QString bancoEscolhido() const;
    void SpeedButton1Click();
    void BT_ModoTextoClick();

    QComboBox* CB_Portador = nullptr;
    QLineEdit* C_Path = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BtnVisualizar = nullptr;
    QPushButton* BT_ModoGrafico = nullptr;
    QPushButton* BT_ImpModoTexto = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// The screen under its menu name.
void registrarRelatorioRetornoBanco(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
