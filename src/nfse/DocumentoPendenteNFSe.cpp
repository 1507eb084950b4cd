/*
 * Takes the stored row of an NFS-e document under lock and ends in one of three ways: the query
 * positioned on that row, a conflict the caller can retry, or a final refusal.
 */
#include "nfse/DocumentoPendenteNFSe.h"

#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

namespace pellurix::nfse {

QSqlQuery Trava_Documento_Pendente_NFSe(int chave, const QString& colunas, const QString& nadaFeito)
{
    // The status comes first, so the caller's columns start at index 1: with "NR_RPS_T1C3,
    // SERV_VALOR_T1C9" the RPS is field 1 and the value field 2.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT STATUS_T1C44, %1 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ? WITH LOCK").arg(colunas),
        { chave });
    if (!q.next()) {
        // A save deletes the document's rows and stores them again: the row this read waited for is gone, its
        // successor stands.
        if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave })
                .toInt()
            > 0)
            throw LinhaRegravada(
                QStringLiteral("O documento de NFS-e %1 foi gravado em outra estação enquanto esta esperava por ele. ")
                    .arg(chave)
                + nadaFeito);
        throw Erro(QStringLiteral("O documento de NFS-e %1 foi excluído em outra estação. ").arg(chave) + nadaFeito);
    }
    const QString status = textoDoCampo(q, 0).trimmed();
    if (status == QLatin1String("A") || status == QLatin1String("C"))
        throw Erro(QStringLiteral("A NFS-e deste documento já foi %1 (em outra estação). ")
                       .arg(status == QLatin1String("A") ? QStringLiteral("autorizada") : QStringLiteral("cancelada"))
            + nadaFeito);
    // The lock lasts until the caller's transaction ends, so the status checked here still holds
    // when the caller writes.
    return q;
}

} // namespace pellurix::nfse
