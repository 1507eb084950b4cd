#pragma once

#include "registry/people_fiscal_finance/Comissoes.h"
#include "shared/forms/FormularioBase.h"

class QTableWidget;
class QPushButton;

// The commission plan typed once for every payment plan: discount bands and their commission.
namespace pellurix {

class TF_FuncioComissao : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_FuncioComissao(QWidget* pai = nullptr);

    // The bands typed; a last band left with no upper bound and no commission is dropped by OK.
    QList<FaixaComissao> faixas() const;

    void Btn_Incluir_ItemClick();
    void Btn_Excluir_ItensClick();
    void Btn_Excluir_TodosItensClick();
    void OKBtnClick();

    QTableWidget* DBGridPC = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
