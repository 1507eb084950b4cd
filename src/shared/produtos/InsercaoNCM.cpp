#include "shared/produtos/InsercaoNCM.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/ChaveNova.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

namespace pellurix {

bool Insere_NCM(const QString& codigo, const QString& descricao, const QString& auditoria, TDescTransacao& t)
{
    const qint64 sequencia = MostraCampo_Max(QStringLiteral("NCM"), QStringLiteral("SEQUENCIA")).toLongLong() + 1;
    try {
        InsereRegisto(QStringLiteral("NCM"),
            { QStringLiteral("SEQUENCIA"), QStringLiteral("COD_NCM"), QStringLiteral("DESCRICAO") },
            { sequencia, codigo, descricao }, t);
    } catch (const ErroBanco& erro) {
        // The failed statement alone is undone: the caller's unit goes on without the row it meant to add.
        if (!Erro_Chave_Duplicada(textoDoErro(erro)))
            throw;
        return false;
    }
    Auditoria_Sistema(QStringLiteral("I"), auditoria, t);
    return true;
}

} // namespace pellurix
