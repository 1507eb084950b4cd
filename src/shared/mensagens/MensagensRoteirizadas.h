#pragma once

#include "shared/mensagens/ExibeMsg.h"

#include <QQueue>
#include <QStringList>
#include <functional>

namespace pellurix {

// Scripted message box for tests: answers are queued in order, every message is recorded. A message
// that finds no queued answer is recorded as unexpected (the test fixture fails on it) and answered
// as cancelled, which is what closing the box would give. A queued answer that the box could not give
// (RespOK to a yes/no question, a custom button that was not described ...) is recorded as unexpected
// too: the real box would never return it, so the flow under test would be driven down a dead path.
class MensagensRoteirizadas : public ApresentadorMensagens {
public:
    // Kinds recorded besides the box's own (TipoMsg).
    static constexpr int TipoShowMessage = -1;
    static constexpr int TipoAndamento = -2; // Exibe_Msg_MostraAndamento

    struct Registro {
        int tipo = -1; // TipoMsg, TipoShowMessage or TipoAndamento
        QString titulo;
        QString texto;
        QString detalhes;
        QStringList botoes; // Botao0..Botao3 as given (captions of kind 4, descriptions of kind 6)
        int resposta = RespCancelado;
    };

    void responder(int resposta) { m_respostas.enqueue(resposta); }
    void responder(std::initializer_list<int> respostas)
    {
        for (int r : respostas)
            m_respostas.enqueue(r);
    }

    // Runs when a box is shown, before its answer returns: what another workstation does while the user reads it.
    void aoExibir(std::function<void(const Registro&)> acao) { m_aoExibir = std::move(acao); }

    int exibir(const PedidoMensagem& pedido) override;
    void exibirSimples(const QString& texto) override;
    void exibirAndamento(const QString& titulo, const QString& texto) override;
    // Recorded as unexpected: a test that reaches a message inside a transaction fails.
    int recusarComTransacaoAberta(const PedidoMensagem& pedido) override;

    const QList<Registro>& registros() const { return m_registros; }
    // Texts of the messages no answer was queued for.
    const QStringList& inesperadas() const { return m_inesperadas; }
    int respostasPendentes() const { return int(m_respostas.size()); }
    // True when some recorded message (title or text) contains the fragment.
    bool exibiu(const QString& fragmento) const;
    void limpar();

private:
    void registrarInesperada(const QString& descricao);
    // Plain windows with one OK consume an answer like any box, so tests state they expect them.
    void registrarSemEscolha(int tipo, const QString& titulo, const QString& texto, const QString& rotulo);

    QQueue<int> m_respostas;
    QList<Registro> m_registros;
    QStringList m_inesperadas;
    std::function<void(const Registro&)> m_aoExibir;
};

} // namespace pellurix
