/*
 * Finds the stock transfers tied to a sale and links those still pending. TRF_BASIC.CHAVE_VENDA
 * holds the finished link, while VEN_BASIC.TRANSF_AUTO holds a comma-separated list of transfers
 * waiting for it; linking moves the keys from the second to the first.
 */
#include "sales/orders/salvos/TransferenciasPedido.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <QStringList>

namespace pellurix {

// A transfer written by the save has no STATUS yet: only "C" means cancelled.
QList<qint64> Transferencias_Abertas_Pedido(int chave)
{
    QList<qint64> chaves;
    // COALESCE is needed because comparing a null STATUS with 'C' is neither true nor false in
    // SQL, which would drop those transfers.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT T.CHAVE_TRANSF FROM TRF_BASIC T WHERE COALESCE(T.STATUS, '') "
                                                "<> 'C' AND T.CHAVE_VENDA = ? ORDER BY T.CHAVE_TRANSF"),
        { chave });
    while (q.next())
        chaves << q.value(0).toLongLong();
    return chaves;
}

QString Carrega_Transferencias_Pedido(int chave)
{
    QStringList textos;
    for (const qint64 transferencia : Transferencias_Abertas_Pedido(chave))
        textos << QString::number(transferencia);
    return textos.join(QLatin1Char(','));
}

void Vincula_Transferencias_Pendentes(int chave)
{
    const QString pendentes
        = Consulta_Valor_SQL(QStringLiteral("select TRANSF_AUTO from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    // The order's key comes first, to match the SET placeholder, and the transfers follow. For key
    // 7 and the text "12, x,0,15" the list becomes 7, 12, 15: text that is not a number and keys
    // below 1 are skipped.
    QVariantList valores { chave };
    for (const QString& parte : pendentes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool numero = false;
        const qint64 transferencia = parte.trimmed().toLongLong(&numero);
        if (numero && transferencia > 0)
            valores << transferencia;
    }
    // Only the order's key is there, so no unit of work is opened and TRANSF_AUTO stays as it is.
    if (valores.size() == 1)
        return;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Vincula transferencias automaticas do pedido"));
        // One placeholder per transfer: three values give "?,?". Cancelled transfers are left
        // unlinked.
        Executa_SQL_Comando(QStringLiteral("UPDATE TRF_BASIC T SET T.CHAVE_VENDA = ? WHERE COALESCE(T.STATUS, '') <> "
                                           "'C' AND T.CHAVE_TRANSF IN (")
                + QStringList(valores.size() - 1, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
            unidade, valores);
        Executa_SQL_Comando(
            QStringLiteral("UPDATE VEN_BASIC SET TRANSF_AUTO = null WHERE CHAVE_TABELA = ?"), unidade, { chave });
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        // A silent abort ends here without a message; other failures are shown with the pending
        // list.
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("Erro vinculando as transferências automáticas ") + pendentes
                + QStringLiteral(" ao pedido.||") + textoDoErro(erro),
            QStringLiteral("Erro SQL"), MsgErro);
    }
}

} // namespace pellurix
