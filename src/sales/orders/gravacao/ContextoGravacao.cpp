/*
 * Gives the steps of a save their table argument, progress lines and log lines; an empty log
 * prefix leaves the table bare and drops the log lines, and an unset callback drops the progress.
 */
#include "sales/orders/gravacao/ContextoGravacao.h"

#include "shared/logs/LogPedOrc.h"

namespace pellurix {

QString ContextoGravacao::tabela(const char* tag, const QString& nome) const
{
    if (prefixoLog.isEmpty())
        return nome;
    return prefixoLog + QLatin1Char('|') + QLatin1String(tag) + QLatin1Char('|') + nome;
}

void ContextoGravacao::mostrar(const QString& linha) const
{
    if (andamento)
        andamento(linha);
}

void ContextoGravacao::log(const QString& id, const QString& texto) const
{
    if (!prefixoLog.isEmpty())
        Grava_Log_PedOrc(sigla, id, texto);
}

} // namespace pellurix
