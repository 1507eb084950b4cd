/*
 * Forwards the core's questions to whichever dialog callbacks are registered, and turns a missing
 * callback into a refusal. The callbacks sit in one static set that is replaced as a whole.
 */
#include "shared/mensagens/Dialogos.h"

#include "shared/core/Sessao.h"
#include "shared/mensagens/EstadoInterface.h"

#include <utility>

namespace pellurix {

namespace {
JanelasDialogos& janelas()
{
    static JanelasDialogos registradas;
    return registradas;
}
} // namespace

JanelasDialogos registrarJanelasDialogos(JanelasDialogos novas)
{
    return std::exchange(janelas(), std::move(novas));
}

void Exibe_DialogoBox(const QString& titulo, const QString& prompt, const QString& inicial, int maximo,
    const QString& mascara, bool cpfCnpj, bool restringe, const QString& permitidos, QString& resultado)
{
    QString digitado;
    // The && skips the call when no dialog is registered, leaving confirmado false, the same
    // outcome as a cancel. Typing goes to a local, so text from a cancelled dialog never reaches
    // the caller.
    const bool confirmado = janelas().dialogoBox
        && janelas().dialogoBox(titulo, prompt, inicial, maximo, mascara, cpfCnpj, restringe, permitidos, digitado);
    if (confirmado)
        resultado = digitado;
    estadoInterface().bDialogoCancelado = !confirmado;
}

bool Solicita_Autorizacao(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente)
{
    // The null discount tells the dialog that no discount limit is involved; the plan number 0 is
    // then only a filler.
    return janelas().autorizacao && janelas().autorizacao(rotulo, acao, mensagem, somenteGerente, nullptr, 0);
}

bool Solicita_Autorizacao_Desconto(const QString& rotulo, const QString& acao, const QString& mensagem,
    bool somenteGerente, const Decimal& desconto, int plano)
{
    return janelas().autorizacao && janelas().autorizacao(rotulo, acao, mensagem, somenteGerente, &desconto, plano);
}

} // namespace pellurix
