#pragma once

#include "sales/returns/ConsultaTroca.h"
#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// "Consulta Devolução de mercadorias.": finds a saved return by client, sale number or return number; the
// caller reads the chosen row after an accepted close.
namespace pellurix {

class TF_Cons_Troca : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cons_Troca(QWidget* pai = nullptr);

    void Select_Clientes();
    // The row chosen (the current one); nullopt when the result is empty.
    std::optional<trocas::LinhaConsultaTroca> escolhida() const;

    QLineEdit* Edit_Consultar_Grid = nullptr;
    QRadioButton* rbCliente = nullptr;
    QRadioButton* rbPedido = nullptr;
    QRadioButton* rbNumero = nullptr;
    QCheckBox* C_Parcial = nullptr;
    QTableWidget* grid = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolhe(QRadioButton* opcao);
    void confirma();
    QList<trocas::LinhaConsultaTroca> m_linhas;
};

} // namespace pellurix
