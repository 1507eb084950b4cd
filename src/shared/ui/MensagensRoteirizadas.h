#pragma once

#include "shared/ui/ExibeMsg.h"

#include <QQueue>

namespace pellurix {

// Scripted message box for tests: answers are queued in order, every message is recorded. A message
// that finds no queued answer is recorded as unexpected (the test fixture fails on it) and answered
// as cancelled, which is what closing the box would give.
class MensagensRoteirizadas : public ApresentadorMensagens {
public:
    struct Registro {
        int tipo = -1; // -1 for the plain dialog (ShowMessage)
        QString titulo;
        QString texto;
        QString detalhes;
        int resposta = RespCancelado;
    };

    void responder(int resposta) { m_respostas.enqueue(resposta); }
    void responder(std::initializer_list<int> respostas)
    {
        for (int r : respostas)
            m_respostas.enqueue(r);
    }

    int exibir(const PedidoMensagem& pedido) override;
    void exibirSimples(const QString& texto) override;

    const QList<Registro>& registros() const { return m_registros; }
    // Texts of the messages no answer was queued for.
    const QStringList& inesperadas() const { return m_inesperadas; }
    int respostasPendentes() const { return int(m_respostas.size()); }
    // True when some recorded message (title or text) contains the fragment.
    bool exibiu(const QString& fragmento) const;
    void limpar();

private:
    void registrarInesperada(const QString& descricao);

    QQueue<int> m_respostas;
    QList<Registro> m_registros;
    QStringList m_inesperadas;
};

} // namespace pellurix
