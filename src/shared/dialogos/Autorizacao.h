#pragma once

#include "shared/core/Decimal.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Authorisation by another user's password: a user who lacks a right asks someone who has it to type his
// password; that user becomes the authorising user of the operation (iCodigoAutorizador).
namespace pellurix {

class TEditRegras;

struct PedidoAutorizacao {
    QString acao; // may be empty: any enabled user authorises
    bool somenteGerente = false; // only a principal user
    bool modoDesconto = false;
    Decimal desconto; // percentage asked, in discount mode
    int plano = 0; // payment plan, in discount mode
};

// Who may authorise with this password, telling each refusal in the message box ("Senha inexistente",
// the disabled user's box, "Acesso restrito apenas ao gerente de sistema !", "AUTORIZAÇÃO NEGADA").
std::optional<int> Confere_Autorizacao(const QString& senha, const PedidoAutorizacao& pedido);

// The message lines of the dialog: cut at "|" and at 55 characters (after the last blank when there is
// one), leading blanks removed, each filled with blanks to 55.
QStringList Linhas_Mensagem_Autorizacao(const QString& mensagem);

// The authorisation dialog (F_AutorizaAcesso). It closes with OK only for a password that authorises;
// on a refusal it stays open with the field emptied.
class TF_AutorizaAcesso : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_AutorizaAcesso(QWidget* pai = nullptr);
    void configurar(const QString& rotulo, const PedidoAutorizacao& pedido, const QString& mensagem);
    int autorizador() const { return m_autorizador; }

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;

    QLabel* Label_Senha = nullptr;
    TEditRegras* C_Senha = nullptr;
    QPlainTextEdit* C_Mensagem_Usuario_Personalizada2 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

public slots:
    void accept() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    PedidoAutorizacao m_pedido;
    int m_autorizador = 0;
};

bool Solicita_Autorizacao(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente);
bool Solicita_Autorizacao_Desconto(const QString& rotulo, const QString& acao, const QString& mensagem,
    bool somenteGerente, const Decimal& desconto, int plano);

} // namespace pellurix
