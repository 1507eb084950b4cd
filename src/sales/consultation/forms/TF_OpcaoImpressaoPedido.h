#pragma once

#include "sales/consultation/impressao/ImpressaoConsulta.h"
#include "shared/forms/FormularioBase.h"

class QPushButton;

// What to print for an order of the order consultation: the order, its NFC-e, its NF-e or the service
// order. The caller enables the buttons the order allows and reads the modal result.
namespace pellurix {

class TF_OpcaoImpressaoPedido : public FormularioBase {
    Q_OBJECT
public:
    // Results of the dialog.
    enum Resultado { Pedido = 1, Fechar = 2, NFe = 6, NFCe = 7, OS = 8 };

    explicit TF_OpcaoImpressaoPedido(QWidget* pai = nullptr);

    QPushButton* BtnPedido = nullptr;
    QPushButton* btnNFCe = nullptr;
    QPushButton* btnNFe = nullptr;
    QPushButton* btnOS = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// The dialog with the buttons the order allows, shown modally; its result.
int Escolhe_Opcao_Impressao_Pedido(const BotoesOpcaoImpressao& botoes);

} // namespace pellurix
