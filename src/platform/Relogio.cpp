#include "platform/Relogio.h"

namespace pellurix::plataforma {

namespace {
QDateTime& momentoFixo()
{
    static QDateTime momento;
    return momento;
}
} // namespace

QDateTime agora()
{
    const QDateTime& fixo = momentoFixo();
    return fixo.isValid() ? fixo : QDateTime::currentDateTime();
}

QDate hoje()
{
    return agora().date();
}

void fixarRelogio(const QDateTime& momento)
{
    momentoFixo() = momento;
}

} // namespace pellurix::plataforma
