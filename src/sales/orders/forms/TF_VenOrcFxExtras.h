#pragma once

#include "shared/forms/FormularioBase.h"

#include <QString>

class QGridLayout;
class QPushButton;

// "Funções Extras" of the order screen: each button closes the panel with the keyword of its function in
// C_Retorno (the screen's dispatcher runs it); "Esc - Cancelar / Fechar" closes it with nothing.
namespace pellurix {

class TF_VenOrcFxExtras : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_VenOrcFxExtras(QWidget* pai = nullptr);

    QString C_Retorno;
    QPushButton* BtnVoltar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QGridLayout* m_grade = nullptr;
    QPushButton* adiciona(const QString& nome, const QString& legenda, const QString& palavra, int linha, int coluna);
};

} // namespace pellurix
