#include "testsupport/passeio/verdades/CaixasConhecidas.h"

#include "testsupport/passeio/verdades/Donas.h"

#include <QStringList>

namespace pellurix::passeio {

QString donaDaCaixaProibida(const QString& texto)
{
    // A lost conflict runs its unit again, so a database text shown to a user is the walk's failure, save where an
    // open issue names it: one NFS-e document saved and sent from two workstations at once (the loser reads the
    // engine's "cannot update erased record" or "deadlock" in the save's or the send's box).
    static const QStringList envioDaNFSe { QStringLiteral("Erro Gravação NFS-e:"),
        QStringLiteral("Emissão de NFS-e:") };
    for (const QString& titulo : envioDaNFSe) {
        if (texto.contains(titulo))
            return donas::kNotasII;
    }
    return {};
}

QString donaDoPedidoRecusado(const QString& /*texto*/)
{
    // No open issue owns a refusal of the fiscal doubles now: each one is the walk's failure.
    return {};
}

} // namespace pellurix::passeio
