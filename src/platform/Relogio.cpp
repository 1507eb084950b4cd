#include "platform/Relogio.h"

#include <mutex>

namespace pellurix::plataforma {

namespace {
// Read by peers a test runs on threads of its own (the tax authority's double checks dates against it).
std::mutex& trava()
{
    static std::mutex m;
    return m;
}

QDateTime& momentoFixo()
{
    static QDateTime momento;
    return momento;
}
} // namespace

QDateTime agora()
{
    {
        const std::lock_guard guarda(trava());
        const QDateTime& fixo = momentoFixo();
        if (fixo.isValid())
            return fixo;
    }
    return QDateTime::currentDateTime();
}

QDate hoje()
{
    return agora().date();
}

void fixarRelogio(const QDateTime& momento)
{
    const std::lock_guard guarda(trava());
    momentoFixo() = momento;
}

} // namespace pellurix::plataforma
