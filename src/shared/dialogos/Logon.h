#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The logon prompt: the password alone says who logs on; the branch comes from the branch list.
namespace pellurix {

class TEditRegras;

// Checks a logon, telling each refusal in the message box: an empty password, an unknown one ("Senha
// inválida."), a disabled user, a user without the right "FUN_LOGF" + branch, and, with `somentePrincipal`,
// a user who is not a principal user. The user's code when accepted.
std::optional<int> Confere_Logon(const QString& senha, int filial, bool somentePrincipal);

// What the shell does after an accepted logon (the user's local settings, the branch's configuration);
// false keeps the logon form open. Installed by the shell; none by default.
void definirConclusaoLogon(std::function<bool(int usuario, int filial)> conclusao);

// The logon form's prompt side (F_Senha): the prompt, the password field (upper case, "*"), the branch
// list. It closes with OK only for an accepted logon and sets the session as the logon does.
class TF_SenhaLogon : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_SenhaLogon(QWidget* pai = nullptr);
    void configurar(const QString& prompt, bool somentePrincipal, bool listaFiliais);

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;
    void escolherOpcao(int indice) override;

    QLabel* L_Senha = nullptr;
    TEditRegras* C_Senha = nullptr;
    QComboBox* Lista_De_Filiais = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

public slots:
    void accept() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool m_somentePrincipal = false;
};

// Shows the logon prompt; true when a logon was accepted.
bool Efetuar_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais);

} // namespace pellurix
