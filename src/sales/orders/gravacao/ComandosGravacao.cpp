/*
 * Runs one statement and reports how many rows it changed, and sorts database failures into
 * concurrency clashes and taken keys. The writers of the save call the two tests in their catch
 * blocks, where the answer decides whether an error travels on unchanged or becomes a message for
 * the user.
 */
#include "sales/orders/gravacao/ComandosGravacao.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/ClienteFirebird.h"

#include <ibase.h>

namespace pellurix {

int executaContando(const QString& sql, TDescTransacao& transacao, const QVariantList& valores)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery consulta = Cria_Query(sql);
    executar(consulta, valores);
    return consulta.numRowsAffected();
}

bool conflitoDeConcorrencia(const std::exception& erro)
{
    // A typed Firebird error is settled by its own codes; only another kind of exception falls
    // through to the text match.
    if (const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro))
        return fb->conflitoDeBloqueio();
    const QString texto = textoDoErro(erro).toLower();
    return texto.contains(QStringLiteral("lock conflict")) || texto.contains(QStringLiteral("deadlock"))
        || texto.contains(QStringLiteral("update conflict"));
}

bool chaveRepetida(const std::exception& erro)
{
    // Either code counts as a taken key. The text match below needs both phrases of a pair, since
    // one alone also occurs in unrelated messages.
    if (const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro))
        return fb->tem(isc_unique_key_violation) || fb->tem(isc_no_dup);
    const QString texto = textoDoErro(erro).toUpper();
    return (texto.contains(QStringLiteral("DUPLICATE VALUE")) && texto.contains(QStringLiteral("UNIQUE INDEX")))
        || (texto.contains(QStringLiteral("VIOLATION")) && texto.contains(QStringLiteral("PRIMARY OR UNIQUE KEY")));
}

} // namespace pellurix
