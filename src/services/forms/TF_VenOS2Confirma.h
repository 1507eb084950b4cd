#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

#include <optional>

class QPushButton;

// The chooser of a service order's type: "&1 - Transformar em O.S." answers "OS", "&2 - Apenas orçamento"
// answers "OSO" (when it is enabled); 1 and 2 act as the buttons, Esc closes without a choice.
namespace pellurix {

class TF_VenOS2Confirma : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_VenOS2Confirma(bool orcamentoPermitido, QWidget* pai = nullptr);

    // Shows the chooser modally; the type chosen, nothing after Esc.
    static std::optional<QString> escolher(bool orcamentoPermitido);

    QString tipoEscolhido;
    QPushButton* BtnOS = nullptr;
    QPushButton* BtnOrcamento = nullptr;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override;
    int teclaConfirmar() const override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolhe(const QString& tipo);
    int m_opcao = 0;
};

} // namespace pellurix
