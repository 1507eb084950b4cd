/*
 * Works out which documents an NF was made from, reverses the stock of an NF about to be altered,
 * and gives receivables back to the sales an ending NF had taken over. The give-back first
 * collects the sales that qualify and then rebuilds their receivables one by one, all in the
 * caller's transaction. It finds those sales through the stored NF and its links, so both must
 * still be in place when it is called.
 */
#include "nfe/emission/OrigemGravacaoNF.h"

#include "nfe/entry/UtilitariosItens.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "services/FechaOS.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

struct DocumentoQueVoltaACobrar {
    qint64 chave = 0;
    bool os = false;
};

// The live orders and closed service orders the NF took over (its recovered document, and every one linked to it)
// that no other live NF-e holds: each is still a sale its client owes, so it owes through its own receivables again.
QList<DocumentoQueVoltaACobrar> documentosQueVoltamACobrar(qint64 chaveNF, TDescTransacao& transacao)
{
    QList<DocumentoQueVoltaACobrar> documentos;
    {
        // Collecting the whole list first means the query and emUso are finished before the caller
        // starts rewriting receivables.
        const TransacaoEmUso emUso(transacao);
        // A document is found by the NF's PEDIDO_RECUPERADO or by its own link text, which must
        // match the built string exactly: FILIAL 3 with NR_NF 1234 gives 'NF03-1234'. The inner
        // joins yield no rows once the NF's VEN_BASIC or VEN_NF row is gone, and then nothing is
        // given back.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT DISTINCT P.CHAVE_TABELA, P.NR_PED_ORC_OS, P.VINCULO_TIPO_DOC, P.VINCULO_DOC, "
                           "P.TIPO_DOC FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA JOIN "
                           "VEN_BASIC P ON P.CHAVE_TABELA = F.PEDIDO_RECUPERADO OR (P.VINCULO_TIPO_DOC = 'NF' AND "
                           "P.VINCULO_DOC = 'NF' || LPAD(N.FILIAL, 2, '0') || '-' || N.NR_NF) WHERE N.CHAVE_TABELA "
                           "= ? AND ((P.TIPO_DOC = 'PED' AND P.VENDA = 'S') OR (P.TIPO_DOC = 'OS' AND P.STATUS IN "
                           "('F', 'Q'))) AND COALESCE(P.CANCELADO, 'N') <> 'S' ORDER BY P.CHAVE_TABELA"),
            { chaveNF });
        while (q.next()) {
            const qint64 pedido = q.value(0).toLongLong();
            QList<NotaDaVenda> daVenda = Notas_Da_Venda(pedido, textoDoCampo(q, 1).trimmed(),
                textoDoCampo(q, 2).trimmed(), textoDoCampo(q, 3).trimmed(), FamiliaNota::Mercadorias, &transacao);
            // Notes flagged deCupom are dropped before the search for a live one, so they cannot
            // keep a sale off the list.
            daVenda.removeIf([](const NotaDaVenda& n) { return n.deCupom; });
            // An NFC-e, a coupon or the NF-e covering them leaves the order's receivables with the order: only another
            // NF-e holds them.
            if (!Primeira_Viva(daVenda, chaveNF, { QStringLiteral("NFC"), QStringLiteral("ECF") }))
                documentos << DocumentoQueVoltaACobrar { pedido, textoDoCampo(q, 4).trimmed() == QLatin1String("OS") };
        }
    }
    return documentos;
}

} // namespace

// With origin 10 and selected orders 12, 10, 0, 12 the result is 10, 12: zero and negative keys
// are skipped and repeats dropped.
QList<qint64> Documentos_Origem_NF(const NotaEntrada& nota)
{
    QList<qint64> chaves;
    if (nota.iChaveTabelaOrigemNF > 0)
        chaves << nota.iChaveTabelaOrigemNF;
    for (const qint64 chave : nota.pedidosSelecionados)
        if (chave > 0 && !chaves.contains(chave))
            chaves << chave;
    return chaves;
}

void Estorna_Estoque_Alteracao_NF(qint64 chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    const QString texto = QString::number(chave);
    // The stored CANCELADO decides, not the form, so a stored cancellation stops the stock from
    // being returned twice.
    if (MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), texto, QStringLiteral("CANCELADO"))
            .trimmed()
        == QLatin1String("S"))
        return;
    const QString operacao
        = MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), texto, QStringLiteral("OPERACAO"))
              .trimmed();
    // Only the first letter of the stored OPERACAO is passed on, so this has to run while the old
    // VEN_NF row still exists.
    ExtornarItensNF(operacao.left(1), texto, transacao);
}

void Devolve_Contas_Aos_Pedidos_Da_NF(qint64 chaveNF, TDescTransacao& transacao)
{
    for (const DocumentoQueVoltaACobrar& documento : documentosQueVoltamACobrar(chaveNF, transacao)) {
        if (documento.os)
            Repoe_Duplicatas_OS(int(documento.chave), chaveNF, transacao);
        else
            Repoe_Duplicatas_Pedido(documento.chave, chaveNF, transacao);
    }
}

} // namespace pellurix::nfe
