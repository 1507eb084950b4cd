#pragma once

#include "shared/forms/FormularioBase.h"
#include "stock/AjusteEstoque.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// "Consulta Ajuste de Estoque": the saved lines of one operation, by branch and period; OK answers the
// line chosen.
namespace pellurix {

class TF_Cons_AjustEst : public FormularioBase {
    Q_OBJECT
public:
    TF_Cons_AjustEst(const QString& operacao, QWidget* pai = nullptr);

    void Filtra_Ajustes();
    void Confirmar();
    std::optional<qint64> ordemEscolhida() const { return m_escolhida; }
    const QList<estoque::LinhaConsultaAjuste>& lista() const { return m_lista; }

    QComboBox* C_Filial = nullptr;
    QLineEdit* C_DataInicial = nullptr;
    QLineEdit* C_DataFinal = nullptr;
    QLineEdit* Edit_Consultar = nullptr;
    QRadioButton* rbMotivo = nullptr;
    QRadioButton* rbNumero = nullptr;
    QTableWidget* Grade = nullptr;
    QLabel* LProduto = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void localiza(const QString& texto);

    QString m_operacao;
    QList<estoque::LinhaConsultaAjuste> m_lista;
    std::optional<qint64> m_escolhida;
};

// Shows the look-up modally and answers the ORDEM of the line confirmed; nothing when cancelled.
std::optional<qint64> Consulta_AjusteEstoque(const QString& operacao);

} // namespace pellurix
