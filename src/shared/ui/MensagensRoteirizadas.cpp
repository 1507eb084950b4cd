#include "shared/ui/MensagensRoteirizadas.h"

#include <cstdio>
#include <cstdlib>

namespace pellurix {

int MensagensRoteirizadas::exibir(const PedidoMensagem& pedido)
{
    Registro r{pedido.tipo, pedido.titulo, pedido.texto, pedido.detalhes, RespCancelado};
    if (m_respostas.isEmpty())
        registrarInesperada(QStringLiteral("[%1] %2: %3").arg(pedido.tipo).arg(pedido.titulo, pedido.texto));
    else
        r.resposta = m_respostas.dequeue();
    m_registros << r;
    return r.resposta;
}

void MensagensRoteirizadas::exibirSimples(const QString& texto)
{
    // The plain dialog only has OK: it consumes an answer like any box, so tests state they expect it.
    Registro r{-1, QString(), texto, QString(), RespOK};
    if (m_respostas.isEmpty())
        registrarInesperada(QStringLiteral("[ShowMessage] %1").arg(texto));
    else
        m_respostas.dequeue();
    m_registros << r;
}

void MensagensRoteirizadas::registrarInesperada(const QString& descricao)
{
    m_inesperadas << descricao;
    std::fprintf(stderr, "mensagem sem resposta preparada: %s\n", qPrintable(descricao));
    // A routine that asks again on every unexpected answer would loop forever: stop the run instead.
    if (m_inesperadas.size() > 50) {
        std::fprintf(stderr, "mensagens inesperadas demais; interrompendo\n");
        std::abort();
    }
}

bool MensagensRoteirizadas::exibiu(const QString& fragmento) const
{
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
}

} // namespace pellurix
