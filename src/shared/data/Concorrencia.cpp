#include "shared/data/Concorrencia.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/firebird/ClienteFirebird.h"

#include <QSqlQuery>

namespace pellurix {

bool Conflito_Concorrencia(const std::exception& erro)
{
    if (dynamic_cast<const LinhaRegravada*>(&erro))
        return true;
    const QString texto = textoDoErro(erro).toLower();
    // The row this write waited for was deleted by the other workstation's transaction, which then committed: the
    // server tells it by a text of its own under no code of its own.
    if (texto.contains(QStringLiteral("cannot update erased record")))
        return true;
    if (const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro))
        return fb->conflitoDeBloqueio();
    return texto.contains(QStringLiteral("lock conflict")) || texto.contains(QStringLiteral("deadlock"))
        || texto.contains(QStringLiteral("update conflict"));
}

int Altera_Se_Na_Situacao(const QString& sql, const QVariantList& valores, TDescTransacao& transacao)
{
    QSqlQuery consulta;
    {
        const TransacaoEmUso emUso(transacao);
        consulta = Cria_Query(sql);
    }
    return Altera_Se_Na_Situacao(consulta, valores, transacao);
}

int Altera_Se_Na_Situacao(QSqlQuery& consulta, const QVariantList& valores, TDescTransacao& transacao)
{
    int alteradas = 0;
    try {
        const TransacaoEmUso emUso(transacao);
        executar(consulta, valores);
        alteradas = consulta.numRowsAffected();
    } catch (const std::exception& erro) {
        if (!Conflito_Concorrencia(erro))
            throw;
    }
    if (opcoesTransacao().bSalvarLogsTransacoes)
        Grava_Log_Transacao(transacao, sqlComValores(consulta.lastQuery(), valores));
    return alteradas;
}

} // namespace pellurix
