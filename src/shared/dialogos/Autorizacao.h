#pragma once

#include "shared/core/Decimal.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"
#include "shared/seguranca/Acesso.h" // Desconto_Maximo_Funcionario
#include "shared/seguranca/ConfirmacaoAutorizacao.h"

#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Authorisation of an action the logged user may not do alone: another user types his own password in
// front of him. He authorises when he holds the action's code himself (a principal user holds every
// code), or, for a discount, when his limit for the payment plan covers it, or, where only a manager may
// decide, when he is a principal user. He then becomes iCodigoAutorizador, which the audit trail records.
namespace pellurix {

// The message lines of the dialog: cut at "|" and at 55 characters (after the last blank when there is
// one), leading blanks removed, each filled with blanks to 55.
QStringList Linhas_Mensagem_Autorizacao(const QString& mensagem);

// The authorisation dialog (F_AutorizaAcesso). It closes with OK only for a password that authorises;
// after a refusal it stays open with the password as typed.
class TF_AutorizaAcesso : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_AutorizaAcesso(QWidget* pai = nullptr);
    void configurar(const QString& rotulo, const PedidoAutorizacao& pedido, const QString& mensagem);
    int autorizador() const { return m_autorizador; }
    QStringList linhasMensagem() const;
    void BtnOKClick();

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;

    QLabel* Label_Senha = nullptr;
    QLineEdit* C_Senha = nullptr;
    QPlainTextEdit* C_Mensagem_Usuario_Personalizada2 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    PedidoAutorizacao m_pedido;
    int m_autorizador = 0;
};

// Shows the dialog for one question (Solicita_Autorizacao, registered at start); true when somebody
// authorised. With `desconto` the discount limit of the plan counts too.
bool Executa_Autorizacao(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente,
    const Decimal* desconto, int plano);

} // namespace pellurix
