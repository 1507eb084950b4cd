#pragma once

#include <QFile>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

namespace pellurix::teste {

// The opens, from now on, of a folder and of the files in it, as the system reports them: what a routine costs in
// system calls shows in no file's content.
class AberturasNaPasta {
public:
    explicit AberturasNaPasta(const QString& pasta)
        : m_descritor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(m_descritor, QFile::encodeName(pasta).constData(), IN_OPEN);
    }
    ~AberturasNaPasta() { ::close(m_descritor); }
    AberturasNaPasta(const AberturasNaPasta&) = delete;
    AberturasNaPasta& operator=(const AberturasNaPasta&) = delete;

    // The opens counted so far. The system merges an event with the same one still unread before it: a test reads
    // them after each action it counts.
    int contar()
    {
        alignas(inotify_event) char eventos[8192];
        ssize_t lidos = 0;
        while ((lidos = ::read(m_descritor, eventos, sizeof eventos)) > 0) {
            for (ssize_t i = 0; i < lidos;) {
                const auto* evento = reinterpret_cast<const inotify_event*>(eventos + i);
                m_aberturas += (evento->mask & IN_OPEN) ? 1 : 0;
                i += ssize_t(sizeof(inotify_event) + evento->len);
            }
        }
        return m_aberturas;
    }

private:
    int m_descritor;
    int m_aberturas = 0;
};

} // namespace pellurix::teste
