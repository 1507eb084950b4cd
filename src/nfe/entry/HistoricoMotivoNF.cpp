/*
 * Counts by query how many of a branch's latest authorised NF-e were for consumption, from 0 to
 * 10.
 */
#include "nfe/entry/HistoricoMotivoNF.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix::nfe {

int Ultimas_NFe_Para_Consumo(int filial)
{
    // The purpose is tested outside the FIRST 10 select; tested inside, it would reach back to
    // older NF-e.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            " SELECT coalesce(COUNT(CHAVE_TABELA),0) as QTDE  FROM  (    SELECT FIRST 10 N.*    FROM VEN_NF N "
            "   JOIN VEN_BASIC V ON V.CHAVE_TABELA = N.CHAVE_TABELA    WHERE N.STATUS_NF = '100' AND "
            "V.TIPO_DOC = 'NF'    AND V.FILIAL = ?   ORDER BY N.CHAVE_TABELA DESC  )  WHERE "
            "COALESCE(FINALIDADE_MERC_INDFINAL,'CONSUMO') = 'CONSUMO' "),
        { filial });
    return q.next() ? textoDoCampo(q, 0).toInt() : 0;
}

} // namespace pellurix::nfe
