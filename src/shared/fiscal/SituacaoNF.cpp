/*
 * Sorts the tax authority's status codes into outcomes and stores a note's status. A caller judges
 * the answer with a Desfecho function, then writes through Grava_Status_NF inside its own
 * transaction. The two judge by separate code lists, since the same number can mean different
 * things in the two services.
 */
#include "shared/fiscal/SituacaoNF.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/LimitesValorUnitario.h"

#include <QSqlQuery>

namespace pellurix {

DesfechoSefaz Desfecho_Evento(const QString& cStat)
{
    const QString s = cStat.trimmed();
    if (s == QLatin1String("135") || s == QLatin1String("136") || s == QLatin1String("155"))
        return DesfechoSefaz::Feito;
    if (s.isEmpty() || s == QLatin1String("573"))
        return DesfechoSefaz::Incerto;
    return DesfechoSefaz::Rejeitado;
}

DesfechoSefaz Desfecho_Inutilizacao(const QString& cStat)
{
    const QString s = cStat.trimmed();
    if (s == QLatin1String("102") || s == QLatin1String("206") || s == QLatin1String("256") || s == QLatin1String("563"))
        return DesfechoSefaz::Feito;
    return s.isEmpty() ? DesfechoSefaz::Incerto : DesfechoSefaz::Rejeitado;
}

void Grava_Status_NF(TDescTransacao& transacao, const QVariant& status, const Condicao& onde, const ColunasNF& outras)
{
    QString sql = QStringLiteral("UPDATE VEN_NF SET STATUS_NF = ?");
    // Values must follow the order of the placeholders: the status, the extra columns, then those
    // of the condition.
    QVariantList valores { status };
    for (const auto& [coluna, valor] : outras) {
        sql += QStringLiteral(", ") + coluna + QStringLiteral(" = ?");
        valores << valor;
    }
    RodaSqlGenerico(sql + QLatin1Char(' ') + onde.sql, transacao, valores + onde.valores);
    // An authorised note's unit values count for the alert thresholds from now on.
    if (status.toString() == QLatin1String("100")) {
        QList<qint64> chaves;
        {
            // The inner block ends the query and its use of the transaction before
            // Registra_Valor_Autorizado works in that transaction.
            const TransacaoEmUso emUso(transacao);
            QSqlQuery q
                = Executa_Select(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_NF ") + onde.sql, onde.valores);
            while (q.next())
                chaves << q.value(0).toLongLong();
        }
        for (const qint64 chave : std::as_const(chaves))
            Registra_Valor_Autorizado(transacao, chave);
    }
}

void Grava_Status_NF(TDescTransacao& transacao, qint64 chaveTabela, const QVariant& status, const ColunasNF& outras)
{
    Grava_Status_NF(transacao, status, Condicao(QStringLiteral("WHERE CHAVE_TABELA = ?"), { chaveTabela }), outras);
}

} // namespace pellurix
