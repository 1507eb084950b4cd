#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

// The check behind the authorisation dialog, window-free: another user's password typed for an action the logged
// user may not do alone. He authorises when he holds the action's code himself (a principal user holds every code),
// or, for a discount, when his limit for the payment plan covers it, or, where only a manager may decide, when he is a
// principal user. He then becomes iCodigoAutorizador, which the audit trail records. A disabled user, and a password
// its user must still change, authorise nothing.
namespace pellurix {

struct PedidoAutorizacao {
    QString acao; // may be empty: any enabled user authorises
    bool somenteGerente = false; // only a principal user
    bool modoDesconto = false;
    Decimal desconto; // percentage asked, in discount mode
    int plano = 0; // payment plan, in discount mode
};

// The lines the dialog shows when the logged user lacks the code: "Acesso negado.", an empty line, his
// name and code, and the code's description in brackets.
QStringList Linhas_Acesso_Negado(const QString& acao);

// The refusal of a password that must still be changed by its user (Senha_A_Trocar): it authorises nothing.
void recusaSenhaATrocar();

// The dialog's confirmation: iCodigoAutorizador goes to 0, and to the authorising user's code only when
// he authorises; each refusal is told in the message box. The authorising user's code when accepted.
std::optional<int> Confirma_Autorizacao_Acesso(const QString& senha, const PedidoAutorizacao& pedido);

} // namespace pellurix
