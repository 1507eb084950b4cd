#include "shared/firebird/EsperaDeEvento.h"

#include "platform/Descritores.h"
#include "shared/firebird/ClienteFirebird.h"

#include <QtEndian>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace pellurix::firebird {

namespace {
constexpr char kVersaoBloco = 1; // the event block's layout: per event its name's length, the name, a 4-byte count

QByteArray blocoDoEvento(const QByteArray& nome)
{
    QByteArray bloco;
    bloco.append(kVersaoBloco);
    bloco.append(char(nome.size()));
    bloco.append(nome);
    bloco.append(4, '\0');
    return bloco;
}

quint32 contagem(const QByteArray& bloco)
{
    return qFromLittleEndian<quint32>(bloco.constData() + bloco.size() - 4);
}
} // namespace

// Called back by the client library's thread: it only keeps the answer for the connection's thread.
// The library holds references of its own, so the object counts them and goes with the last.
class EsperaDeEvento::Retorno final : public Firebird::IEventCallbackImpl<Retorno, Firebird::CheckStatusWrapper> {
public:
    void addRef() override { m_referencias.fetch_add(1); }
    int release() override
    {
        if (m_referencias.fetch_sub(1) == 1) {
            delete this;
            return 0;
        }
        return 1;
    }
    void eventCallbackFunction(unsigned tamanho, const unsigned char* eventos) override
    {
        // An interest cancelled (also by releasing one that was answered) is called back with nothing.
        if (tamanho == 0)
            return;
        {
            const std::lock_guard trava(m_mutex);
            m_resposta = QByteArray(reinterpret_cast<const char*>(eventos), int(tamanho));
            m_chegou = true;
        }
        m_sinal.notify_all();
    }

    // The answer, when one came before the deadline (taken: the next one is awaited afresh).
    std::optional<QByteArray> aguardar(std::chrono::steady_clock::time_point prazo)
    {
        std::unique_lock trava(m_mutex);
        if (!m_sinal.wait_until(trava, prazo, [this] { return m_chegou; }))
            return std::nullopt;
        m_chegou = false;
        return m_resposta;
    }

private:
    std::atomic<int> m_referencias { 1 };
    std::mutex m_mutex;
    std::condition_variable m_sinal;
    QByteArray m_resposta;
    bool m_chegou = false;
};

EsperaDeEvento::EsperaDeEvento(Firebird::IAttachment* anexo, const QByteArray& nome)
    : m_anexo(anexo)
    , m_pedido(blocoDoEvento(nome))
    , m_retorno(new Retorno)
{
    try {
        enfileirar();
    } catch (...) {
        m_retorno->release();
        throw;
    }
}

EsperaDeEvento::~EsperaDeEvento()
{
    cancelar();
    m_retorno->release();
}

void EsperaDeEvento::cancelar()
{
    if (!m_eventos)
        return;
    Status st;
    m_eventos->cancel(&st);
    if (!st.falhou())
        m_eventos.soltar(); // a cancelled interest is released by the library
    st.erro();
    m_eventos.liberar();
}

void EsperaDeEvento::enfileirar()
{
    m_eventos.liberar();
    Status st;
    m_eventos = Referencia<Firebird::IEvents>(m_anexo->queEvents(
        &st, m_retorno, unsigned(m_pedido.size()), reinterpret_cast<const unsigned char*>(m_pedido.constData())));
    st.verificar();
    // The first request opens the connection that carries the events.
    if (m_primeira)
        plataforma::socketsNaoHerdados();
}

bool EsperaDeEvento::adotarResposta(const QByteArray& resposta)
{
    const bool veio = !m_primeira && resposta.size() == m_pedido.size() && contagem(resposta) > contagem(m_pedido);
    m_primeira = false;
    if (resposta.size() == m_pedido.size())
        m_pedido = resposta;
    enfileirar();
    return veio;
}

void EsperaDeEvento::armar()
{
    if (const std::optional<QByteArray> resposta = m_retorno->aguardar(std::chrono::steady_clock::now()))
        adotarResposta(*resposta);
}

bool EsperaDeEvento::esperar(int milissegundos)
{
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(milissegundos);
    while (const std::optional<QByteArray> resposta = m_retorno->aguardar(prazo)) {
        if (adotarResposta(*resposta))
            return true;
    }
    return false;
}

} // namespace pellurix::firebird
