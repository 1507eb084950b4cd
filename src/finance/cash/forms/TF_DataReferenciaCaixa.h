#pragma once

#include "finance/cash/DiaCaixa.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QTableWidget;

// "Informe a data de referência para o Caixa": the register days of a period and every open one; OK hands
// the chosen day (and the date of the day listed after it) to the cash-movement screen.
namespace pellurix {

struct EscolhaDiaCaixa {
    DiaCaixaListado dia;
    QDate anterior; // the register day listed after the chosen one; invalid when none
};

class TF_DataReferenciaCaixa : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DataReferenciaCaixa(QWidget* pai = nullptr);

    std::optional<EscolhaDiaCaixa> escolha() const { return m_escolha; }
    void carregar();
    void btnOKClick();
    void btnExcluirClick();
    void btnAbrirCaixaClick();
    void btnAtualizarClick();

    QLineEdit* MEdDataInicial = nullptr;
    QLineEdit* MEdDataFinal = nullptr;
    QLineEdit* EdData = nullptr;
    QTableWidget* Grid = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrarLinha();

    QList<DiaCaixaListado> m_lista;
    std::optional<EscolhaDiaCaixa> m_escolha;
};

} // namespace pellurix
