#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pellurix {

class TEditRegras;

// The text and password input dialog (F_DialogoBox).
class TF_DialogoBox : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_DialogoBox(QWidget* pai = nullptr);

    // Title, prompt, initial text, maximum length, mask ("SENHA", "MINUSCULO", an edit mask, or blank
    // for upper case), CPF/CNPJ choice, restriction to the allowed characters.
    void configurar(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
        const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos);
    QString texto() const;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;
    void escolherOpcao(int indice) override;

    QLabel* Lcaption = nullptr;
    QLabel* LDinamico = nullptr;
    TEditRegras* C_TextoDig = nullptr;
    QGroupBox* rg1 = nullptr;
    QRadioButton* rg1Cpf = nullptr;
    QRadioButton* rg1Cnpj = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void rg1Click(int item);
};

// Runs the dialog for Exibe_DialogoBox (registered at start): true when confirmed, the text typed in
// `resultado`.
bool Executa_DialogoBox(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
    const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos, QString& resultado);

} // namespace pellurix
