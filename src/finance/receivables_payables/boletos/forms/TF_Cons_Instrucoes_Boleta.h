#pragma once

#include "finance/receivables_payables/boletos/InstrucoesBoleto.h"
#include "shared/forms/TF_ConsultaBase.h"

class QStandardItemModel;

// The slip-instruction look-up: typing a code or the beginning of a text moves the grid to that
// instruction; the caller reads TabInstrBoletaConsCODIGO and TabInstrBoletaConsDESCRICAO of the chosen row.
namespace pellurix {

class TF_Cons_Instrucoes_Boleta : public TF_ConsultaBase {
    Q_OBJECT
public:
    explicit TF_Cons_Instrucoes_Boleta(QWidget* pai = nullptr);

    QVariant campo(const QString& nome) const override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QList<InstrucaoBoleto> m_instrucoes;
    QStandardItemModel* m_linhas = nullptr;
};

void registrarConsultasBoletos();

} // namespace pellurix
