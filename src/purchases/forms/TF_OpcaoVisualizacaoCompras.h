#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QPushButton;

// "Opção de Visualização": after a purchase is saved, the mirror report in preview, PDF or spreadsheet, or
// nothing. Any key closes it, after its action when it has one.
namespace pellurix::compras {

enum class OpcaoVisualizacao { Nenhuma, Espelho, PDF, Excel };

class TF_OpcaoVisualizacaoCompras : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_OpcaoVisualizacaoCompras(QWidget* pai = nullptr);

    OpcaoVisualizacao opcao() const { return m_opcao; }

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override { m_indice = indice; }
    // "1", "2", "3", or Esc for the fourth option.
    int teclaConfirmar() const override;

    QPushButton* Btn_Espelho = nullptr;
    QPushButton* Btn_PDF = nullptr;
    QPushButton* Btn_Excel = nullptr;
    QPushButton* Btn_Fechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolher(OpcaoVisualizacao opcao);

    OpcaoVisualizacao m_opcao = OpcaoVisualizacao::Nenhuma;
    int m_indice = 3;
};

OpcaoVisualizacao Escolhe_Visualizacao_Compra();

} // namespace pellurix::compras
