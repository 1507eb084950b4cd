#pragma once

#include "sales/orders/ClientePedido.h"
#include "shared/forms/FormularioBase.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Campos Extras": the 25 extra fields stored with an order, read-only beside their titles. Opened by the
// shared look-up seam under its name (Exibe_Campos_Extras_Pedido fills it).
namespace pellurix {

class TF_VenOrca_Extras : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_VenOrca_Extras(QWidget* pai = nullptr);

    // "M_TitulosCamposExtras_Memo_NaVenda" (titles, one per line), "C_EditCampoExtra01".."25".
    void ajustar(const QVariantMap& ajustes);

    QPlainTextEdit* M_TitulosCamposExtras_Memo_NaVenda = nullptr;
    std::array<QLineEdit*, QuantidadeCamposExtras> C_EditCampoExtra {};
    QPushButton* BtnOK = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
