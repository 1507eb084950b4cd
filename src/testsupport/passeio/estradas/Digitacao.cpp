/*
 * Answers the program's dialogs from prepared lists for as long as a Digitacao object lives. The
 * constructor swaps in its own handlers and keeps the former ones, which the destructor puts back,
 * so nested objects must end in reverse order. The handlers use the object's lists through `this`,
 * and each answer is used up once.
 */
#include "testsupport/passeio/estradas/Digitacao.h"

#include "shared/data/DadosCad.h"
#include "shared/seguranca/ConfirmacaoAutorizacao.h"
#include "testsupport/passeio/MensagensPasseio.h"

#include <utility>

namespace pellurix::passeio {

QString dataNaTela(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

namespace {

// The program's own dialogs refuse to open inside a unit of work; the walk counts it against the program.
bool recusadoComTransacaoAberta(const QString& titulo, const QString& prompt)
{
    if (!F_DadosCad() || !F_DadosCad()->emTransacao())
        return false;
    // The dialog is refused under any presenter; only the walk's own one records it.
    if (auto* passeio = dynamic_cast<MensagensPasseio*>(&apresentadorMensagens()))
        passeio->dialogoComTransacaoAberta(titulo, prompt);
    return true;
}

} // namespace

Digitacao::Digitacao(QStringList textos, std::optional<QStringList> senhas)
    : m_anteriores(registrarJanelasDialogos({}))
    , m_textos(std::move(textos))
    , m_senhas(senhas.value_or(QStringList()))
{
    JanelasDialogos janelas;
    janelas.dialogoBox = [this](const QString& titulo, const QString& prompt, const QString&, int, const QString&, bool,
                             bool, const QString&, QString& resultado) {
        // The transaction check comes first, so a refused dialog uses up no text.
        if (recusadoComTransacaoAberta(titulo, prompt) || m_textos.isEmpty())
            return false;
        resultado = m_textos.takeFirst();
        return true;
    };
    // Without passwords to type, another user's authorisation stays the workstation's own.
    janelas.autorizacao = m_anteriores.autorizacao;
    // An empty list still replaces the handler and refuses each request, unlike no list at all.
    if (senhas) {
        janelas.autorizacao = [this](const QString& rotulo, const QString& acao, const QString&, bool somenteGerente,
                                  const Decimal* desconto, int plano) {
            if (recusadoComTransacaoAberta(rotulo, acao))
                return false;
            const PedidoAutorizacao pedido { acao, somenteGerente, desconto != nullptr,
                desconto ? *desconto : Decimal(), plano };
            // Wrong passwords are used up until one is accepted; those after it wait for the next
            // request.
            while (!m_senhas.isEmpty()) {
                if (Confirma_Autorizacao_Acesso(m_senhas.takeFirst(), pedido))
                    return true;
            }
            return false;
        };
    }
    registrarJanelasDialogos(std::move(janelas));
}

Digitacao::~Digitacao()
{
    registrarJanelasDialogos(std::move(m_anteriores));
}

} // namespace pellurix::passeio
