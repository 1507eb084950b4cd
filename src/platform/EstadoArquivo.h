#pragma once

#include <QHash>
#include <QString>
#include <mutex>
#include <optional>
#include <utility>

// What the file system says of an entry, enough to tell that it has not changed since it was read: a routine that
// reads the same small file or folder again and again keeps what it read while the entry stays as it was.
namespace pellurix::plataforma {

struct EstadoArquivo {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    qint64 tamanho = 0;
    bool pasta = false;
    qint64 modificadoSeg = 0;
    qint64 modificadoNs = 0;
    qint64 alteradoSeg = 0;
    qint64 alteradoNs = 0;

    bool operator==(const EstadoArquivo&) const = default;
};

// The entry at a local path (links followed); nothing when there is none, or where the system gives no such state.
std::optional<EstadoArquivo> estadoArquivo(const QString& local);

// True when the entry was last changed long enough before now that any later change moves its times: a change in
// the same tick of the file system's clock as the last one would leave them as they were, so what was read of an
// entry changed a moment ago is not kept.
bool mudancaAssentada(const EstadoArquivo& estado);

// What was read of entries (a folder's listing, a file's lines), each kept with the entry's state when it was read
// and given back only while the entry is still in that state. What was read of an entry changed a moment ago is not
// kept (see mudancaAssentada); past the limit of entries, all are let go.
template <class Lido> class LidosPorEstado {
public:
    explicit LidosPorEstado(qsizetype limite)
        : m_limite(limite)
    {
    }

    std::optional<Lido> procurar(const QString& local, const EstadoArquivo& estado)
    {
        const std::lock_guard<std::mutex> guarda(m_trava);
        const auto achado = m_lidos.constFind(local);
        if (achado == m_lidos.cend() || achado->first != estado)
            return std::nullopt;
        return achado->second;
    }
    // estado is the entry's state taken before it was read: a change made while it was read shows at the next look.
    void guardar(const QString& local, const EstadoArquivo& estado, const Lido& lido)
    {
        if (!mudancaAssentada(estado))
            return;
        const std::lock_guard<std::mutex> guarda(m_trava);
        if (m_lidos.size() >= m_limite)
            m_lidos.clear();
        m_lidos.insert(local, { estado, lido });
    }

private:
    const qsizetype m_limite;
    std::mutex m_trava;
    QHash<QString, std::pair<EstadoArquivo, Lido>> m_lidos;
};

} // namespace pellurix::plataforma
