/*
 * Returns goods to stock when an NF's stored status says it was voided or denied, and offers a way
 * to store a consulted status and return the goods in one unit of work. The stock routine trusts
 * only what the database holds, so the status must be written before it runs.
 */
#include "nfe/emission/NotaSemEfeito.h"

#include "nfe/entry/UtilitariosItens.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/StatusNFe.h"

#include <QSqlQuery>

namespace pellurix::nfe {

void Devolve_Estoque_NF_Sem_Efeito(qint64 chaveTabela, TDescTransacao& transacao)
{
    QString operacao;
    {
        // The block ends the query and emUso before ExtornarItensNF receives the transaction.
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT F.STATUS_NF, B.CANCELADO, F.OPERACAO FROM VEN_BASIC B JOIN "
                                                    "VEN_NF F ON F.CHAVE_TABELA = B.CHAVE_TABELA WHERE "
                                                    "B.CHAVE_TABELA = ? AND B.TIPO_DOC = 'NF'"),
            { chaveTabela });
        if (!q.next())
            return;
        const GrupoStatusNF grupo = Grupo_Status_NF(q.value(0).toString());
        if ((grupo != GrupoStatusNF::Inutilizada && grupo != GrupoStatusNF::Denegada)
            || q.value(1).toString().trimmed() == QLatin1String("S"))
            return;
        operacao = q.value(2).toString().trimmed();
    }
    ExtornarItensNF(operacao.left(1), QString::number(chaveTabela), transacao);
}

void Grava_Status_Consultado_NF(qint64 chaveTabela, const QString& status)
{
    UnidadeDeTrabalho unidade(QStringLiteral("Status da NF pela consulta"));
    // Written first because the next call reads STATUS_NF back through the same unit; the commit
    // then covers both.
    Grava_Consulta_NF(unidade, int(chaveTabela), status, QString(), false);
    Devolve_Estoque_NF_Sem_Efeito(chaveTabela, unidade);
    unidade.commit();
}

} // namespace pellurix::nfe
