#pragma once

#include "shared/forms/FormularioBase.h"

class QLabel;
class QTableWidget;

// The payment forms of a settled payable, read only, with their total ("ESC para ocultar").
namespace pellurix {

class TF_InfoDupPagFormasPg : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_InfoDupPagFormasPg(qint64 chaveDupPag, QWidget* pai = nullptr);

    QTableWidget* DBGridEstoque = nullptr;
    QLabel* Panel_VrTotalPg = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// Registers the window that Exibe_Formas_Pagamento_DupPag opens.
void registrarJanelaFormasPagar();

} // namespace pellurix
