#pragma once

#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QStringList>
#include <functional>
#include <random>

// The message box of a walk's workstation: a road may queue the answers it knows it needs; every other box is
// answered as a user would, from the step's generator (a question mostly "Sim", sometimes "Não"; a notice OK).
// The first question of a step may be its meeting point. Boxes that no user may ever see are the walk's
// failures: the text of a database exception, and a box asked for while a unit of work is open.
namespace pellurix::passeio {

// Fragments of a database exception's own text: a box showing one passes the raw error to the user.
const QStringList& textosCrusDoBanco();
// The first fragment of the raw texts that `texto` carries; empty when none.
QString textoCruDoBanco(const QString& texto);

class MensagensPasseio : public MensagensRoteirizadas {
public:
    // A new step: its generator for the answers, and the meeting point its first question reaches.
    void iniciarPasso(std::mt19937* sorteio, std::function<void()> primeiraPergunta);
    void encerrarPasso();

    int exibir(const PedidoMensagem& pedido) override;
    void exibirSimples(const QString& texto) override;
    void exibirAndamento(const QString& titulo, const QString& texto) override;
    int recusarComTransacaoAberta(const PedidoMensagem& pedido) override;
    // An input dialog asked while a unit of work is open (the road types in the input dialogs itself).
    void dialogoComTransacaoAberta(const QString& titulo, const QString& prompt);

    // The step's boxes that no user may see, in Portuguese; cleared by iniciarPasso.
    const QStringList& proibidas() const { return m_proibidas; }

private:
    void conferir(const QString& titulo, const QString& texto, const QString& detalhes);
    int sortearResposta(const PedidoMensagem& pedido);

    std::mt19937* m_sorteio = nullptr;
    std::function<void()> m_primeiraPergunta;
    QStringList m_proibidas;
    int m_caixasNoPasso = 0;
};

} // namespace pellurix::passeio
