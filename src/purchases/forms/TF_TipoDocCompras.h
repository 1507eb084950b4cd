#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

#include <QStringList>

class QPushButton;

// "Tipo de Documento (F_TipoDocCompras)": a new purchase document is an order ("1") or a purchase ("2").
// Esc closes it without a choice, and the caller keeps the type it had.
namespace pellurix::compras {

class TF_TipoDocCompras : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_TipoDocCompras(QWidget* pai = nullptr);

    // "OC" or "NF"; empty when the chooser closed without a choice.
    const QString& tipoEscolhido() const { return m_tipo; }

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override { m_opcao = indice; }
    // The key of the option chosen: "1" or "2".
    int teclaConfirmar() const override;

    QPushButton* Btn_OrdemCompra = nullptr;
    QPushButton* Btn_Compra = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolher(const QString& tipo);

    QString m_tipo;
    int m_opcao = 0;
};

// Shows the chooser; the type chosen, or nothing after Esc.
QString Escolhe_Tipo_Documento_Compra();

} // namespace pellurix::compras
