#pragma once

#include "shared/forms/FormularioBase.h"

class QPushButton;

// Half page or full page for an order whose items do not fit on half a page. Result 1 half pages; 2 (also
// closing the window) a full page.
namespace pellurix {

class TF_NFC120_Modo_Impressao_Pedido : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NFC120_Modo_Impressao_Pedido(QWidget* pai = nullptr);

    QPushButton* btnMeiaPagina = nullptr;
    QPushButton* btnPaginaInteira = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void reject() override;
};

} // namespace pellurix
