#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <functional>

// The questions of the core that need a dialog of their own: a typed text, another user's
// authorisation. The windows library registers the dialogs at start; without them nothing can be
// typed, so each question answers as cancelled.
namespace pellurix {

struct JanelasDialogos {
    // Answers whether the user confirmed, with the text typed in `resultado`.
    std::function<bool(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
        const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos, QString& resultado)>
        dialogoBox;
    // Answers whether somebody authorised; with `desconto` set the discount limit of the payment plan
    // counts too.
    std::function<bool(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente,
        const Decimal* desconto, int plano)>
        autorizacao;
};
// Answers the dialogs registered before, for whoever replaces them for a while and must put them back.
JanelasDialogos registrarJanelasDialogos(JanelasDialogos janelas);

// Asks for a text. Confirmed: the typed text in `resultado` and bDialogoCancelado false; cancelled:
// `resultado` untouched and bDialogoCancelado true.
void Exibe_DialogoBox(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
    const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos, QString& resultado);

// Another user authorises the action with his password; true when somebody did.
bool Solicita_Autorizacao(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente);
bool Solicita_Autorizacao_Desconto(const QString& rotulo, const QString& acao, const QString& mensagem,
    bool somenteGerente, const Decimal& desconto, int plano);

} // namespace pellurix
