/*
 * Answers message boxes from a queue filled beforehand, opening no window and keeping a record of
 * each message. A message that finds the queue empty also goes to the unexpected list and to
 * stderr, and exibir checks besides that the box could give the queued answer. Answers must
 * therefore be queued in the order in which the messages will appear.
 */
#include "shared/mensagens/MensagensRoteirizadas.h"

#include "shared/mensagens/PreparoMensagem.h"

#include <cstdio>
#include <cstdlib>

namespace pellurix {

int MensagensRoteirizadas::exibir(const PedidoMensagem& pedido)
{
    const QStringList botoes { pedido.botao0, pedido.botao1, pedido.botao2, pedido.botao3 };
    Registro r { pedido.tipo, pedido.titulo, pedido.texto, pedido.detalhes, botoes, RespCancelado };
    // Title and text go in through one arg call, so a %3 typed inside the title is not taken for a
    // placeholder.
    const QString descricao = QStringLiteral("[%1] %2: %3").arg(pedido.tipo).arg(pedido.titulo, pedido.texto);
    if (m_respostas.isEmpty()) {
        registrarInesperada(descricao);
    } else {
        r.resposta = m_respostas.dequeue();
        // An answer the box could not give is only reported: it is still recorded and returned as
        // queued.
        if (!Respostas_Possiveis(pedido.tipo, botoes).contains(r.resposta))
            registrarInesperada(QStringLiteral("resposta %1 impossível para %2").arg(r.resposta).arg(descricao));
    }
    // Recorded before the callback runs, so the callback already finds this message among the
    // records.
    m_registros << r;
    if (m_aoExibir)
        m_aoExibir(r);
    return r.resposta;
}

void MensagensRoteirizadas::registrarSemEscolha(
    int tipo, const QString& titulo, const QString& texto, const QString& rotulo)
{
    // The queued value is thrown away unchecked; the record says RespOK whatever it was.
    Registro r { tipo, titulo, texto, QString(), {}, RespOK };
    if (m_respostas.isEmpty())
        registrarInesperada(QStringLiteral("[%1] %2").arg(rotulo, texto));
    else
        m_respostas.dequeue();
    m_registros << r;
}

void MensagensRoteirizadas::exibirSimples(const QString& texto)
{
    registrarSemEscolha(TipoShowMessage, QString(), texto, QStringLiteral("ShowMessage"));
}

void MensagensRoteirizadas::exibirAndamento(const QString& titulo, const QString& texto)
{
    registrarSemEscolha(TipoAndamento, titulo, texto, QStringLiteral("Exibe_Msg_MostraAndamento"));
}

int MensagensRoteirizadas::recusarComTransacaoAberta(const PedidoMensagem& pedido)
{
    const QStringList botoes { pedido.botao0, pedido.botao1, pedido.botao2, pedido.botao3 };
    // The queue is left alone here: the answer comes from Resposta_Sem_Escolha, and the aoExibir
    // callback does not run.
    const int resposta = Resposta_Sem_Escolha(pedido);
    m_registros << Registro { pedido.tipo, pedido.titulo, pedido.texto, pedido.detalhes, botoes, resposta };
    registrarInesperada(
        QStringLiteral("mensagem com transação aberta: [%1] %2: %3").arg(pedido.tipo).arg(pedido.titulo, pedido.texto));
    return resposta;
}

void MensagensRoteirizadas::registrarInesperada(const QString& descricao)
{
    m_inesperadas << descricao;
    std::fprintf(stderr, "mensagem sem resposta preparada: %s\n", qPrintable(descricao));
    // A routine that asks again on every unexpected answer would loop forever: stop the run instead.
    if (m_inesperadas.size() > 50) {
        // Reached at the fifty-first unexpected message since the last limpar.
        std::fprintf(stderr, "mensagens inesperadas demais; interrompendo\n");
        std::abort();
    }
}

bool MensagensRoteirizadas::exibiu(const QString& fragmento) const
{
    // Case counts, details are not searched, and an empty fragment matches the first record.
    for (const Registro& r : m_registros) {
        if (r.texto.contains(fragmento) || r.titulo.contains(fragmento))
            return true;
    }
    return false;
}

void MensagensRoteirizadas::limpar()
{
    m_respostas.clear();
    m_registros.clear();
    m_inesperadas.clear();
    m_aoExibir = nullptr;
}

} // namespace pellurix
