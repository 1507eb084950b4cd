#pragma once

#include "finance/cash/DiaCaixa.h"
#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QTableWidget;

// "Consultar Caixa": the register days of a period (a month around today when shown); OK hands the chosen
// row back through `escolhido()`.
namespace pellurix {

class TF_Cons_Ab_Caixa : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_Ab_Caixa(QWidget* pai = nullptr);

    std::optional<DiaCaixaListado> escolhido() const;
    // As a look-up of the other screens: DATA, TURNO, DEPARTAMENTO, SITUACAO, OPERADOR and OPERADOR2.
    void ajustar(const QVariantMap&) override { }
    int executar() override { return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar; }
    QVariant campo(const QString& nome) const override;
    void filtrar();

    QLineEdit* MEdDataInicial = nullptr;
    QLineEdit* MEdDataFinal = nullptr;
    QTableWidget* Grid = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QList<DiaCaixaListado> m_lista;
};

} // namespace pellurix
