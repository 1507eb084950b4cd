#pragma once

// The floor of an NFC-e's clone and fill: the order's rows copied by the same INSERT ... SELECT statements in one
// transaction (no lock, no number search) and the document's rows read by the fill's queries.
#include "nfce/DocumentoNFCe.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

namespace pellurix::bench {

inline void cloneEReadsNus(int pedido, int chave)
{
    UnidadeDeTrabalho u;
    RodaSqlGenerico(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_NF, FILIAL, ORIGEM_DOC, "
                       "CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, FRETE, ACRESC_W15, DESCONTO_TOTAL_VR, TROCO) SELECT "
                       "CAST(? AS INTEGER), 'NFC', CAST(? AS INTEGER), FILIAL, NR_PED_ORC_OS, CODIGO_CLIENTE, "
                       "VR_TOTAL_LIQUIDO, FRETE, ACRESC_W15, DESCONTO_TOTAL_VR, TROCO FROM VEN_BASIC WHERE "
                       "CHAVE_TABELA = ?"),
        u, { chave, 900000 + chave, pedido });
    for (const char* t : { "VEN_ITENS", "VEN_PLANO", "VEN_SERV" }) {
        const QString tabela = QString::fromLatin1(t);
        const QString colunas = tabela == QStringLiteral("VEN_ITENS")
            ? QStringLiteral(
                "ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, "
                "NCM, CSOSN, SITUACAO_TRIB")
            : tabela == QStringLiteral("VEN_PLANO") ? QStringLiteral("ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR")
                                                    : QStringLiteral("ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO");
        RodaSqlGenerico(QStringLiteral("INSERT INTO %1 (CHAVE_TABELA, %2) SELECT CAST(? AS INTEGER), %2 FROM %1 WHERE "
                                       "CHAVE_TABELA = ?")
                            .arg(tabela, colunas),
            u, { chave, pedido });
    }
    RodaSqlGenerico(QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NOME_CLI, CGC_CPF, NFE_ENVIADA) SELECT CAST(? AS "
                                   "INTEGER), CLIENTE, CGC_CPF, 'N' FROM VEN_ORCA WHERE CHAVE_TABELA = ?"),
        u, { chave, pedido });
    u.commit();
    // The fill's reads, bare.
    Carrega_Documento_NFCe(chave, QStringLiteral("1"));
}

} // namespace pellurix::bench
