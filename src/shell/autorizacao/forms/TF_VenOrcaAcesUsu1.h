#pragma once

#include "shared/core/Decimal.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace pellurix {

// The order's authorisation dialog (F_VenOrcaAcesUsu1): before an order closes, the items that were
// cancelled and those sold at a price other than the table's, listed so that the rights to do so can be
// asked with the list in view. "F12 - Autorizar" ends it with OK, "Esc - Cancelar" with Cancel.
class TF_VenOrcaAcesUsu1 : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_VenOrcaAcesUsu1(QWidget* pai = nullptr);

    bool Adiciona_Item_Cancelado(int item, const QString& codigoProduto, const Decimal& valorUnitario,
        const Decimal& quantidade, const QString& descricao);
    bool Adiciona_Item_Preco_Alterado(int item, const QString& codigoProduto, const Decimal& valorDigitado,
        const Decimal& valorTabela, const QString& descricao);
    // The titles over both lists, singular or plural by their rows.
    void Atualiza_Titulos();

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }

    QLabel* Panel_SubTit = nullptr;
    QTableWidget* StringGrid_ItensCanc = nullptr;
    QLabel* SubTituloValorAlterado = nullptr;
    QTableWidget* StringGrid_ItensAltPco = nullptr;
    QPushButton* BtnAutorizar = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
};

} // namespace pellurix
