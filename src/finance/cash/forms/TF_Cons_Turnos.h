#pragma once

#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

class QTableWidget;

// "F_Cons_Turnos": the shifts (table TURNOS) in their order; the caller reads TURNO of the chosen row.
namespace pellurix {

class TF_Cons_Turnos : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    explicit TF_Cons_Turnos(QWidget* pai = nullptr);

    void ajustar(const QVariantMap&) override { }
    int executar() override { return exec() == QDialog::Accepted ? ResultadoOK : ResultadoCancelar; }
    QVariant campo(const QString& nome) const override;

    QTableWidget* Grid = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
