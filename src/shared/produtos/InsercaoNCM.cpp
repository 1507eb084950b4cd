#include "shared/produtos/InsercaoNCM.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

namespace pellurix {

void Insere_NCM(const QString& codigo, const QString& descricao, const QString& auditoria, TDescTransacao& t)
{
    const qint64 sequencia = MostraCampo_Max(QStringLiteral("NCM"), QStringLiteral("SEQUENCIA")).toLongLong() + 1;
    InsereRegisto(QStringLiteral("NCM"),
        { QStringLiteral("SEQUENCIA"), QStringLiteral("COD_NCM"), QStringLiteral("DESCRICAO") },
        { sequencia, codigo, descricao }, t);
    Auditoria_Sistema(QStringLiteral("I"), auditoria, t);
}

} // namespace pellurix
