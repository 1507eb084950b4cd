/*
 * Checks the receivables settled in a period against their own amounts and against the bank's
 * entries. The settled documents are read once into a list; each then has its sums checked or,
 * when it points to a bank entry, is compared with that entry. A last query goes the other way,
 * from the bank's slip credits back to the receivables. Faults pile up in one list and none of
 * them stops the run.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QHash>
#include <QSqlQuery>

namespace pellurix::teste::mes {

namespace {

// Serves the messages alone: the checks compare the Decimal values, not this text.
QString reais(const Decimal& v)
{
    return v.toString(2);
}

struct Baixa {
    QString numero;
    Decimal valor, acrescimos, descontos, recebido, saldoGerado;
    bool geraSaldo = false;
    QVariant movimento; // NUMERO_LCTO_BANC
};

// The LEFT JOIN keeps a settled document whose balance record is missing; an inner join would drop
// the very row that has to be reported.
QList<Baixa> baixasDoPeriodo(const QDate& inicio, const QDate& fim)
{
    QList<Baixa> baixas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT D.NUMERO_DUPLIC, D.VALOR, D.ACRESCIMOS, D.DESCONTOS, D.VALOR_RECEBIDO, "
                       "D.ORDEM_DIF_GERADA, S.VALOR, D.NUMERO_LCTO_BANC FROM DUP_REC D LEFT JOIN DUP_REC S ON "
                       "S.ORDEM = D.ORDEM_DIF_GERADA WHERE D.SITUACAO = 'Q' AND D.DATA_PAGAMENTO BETWEEN ? AND ? "
                       "ORDER BY D.ORDEM"),
        { inicio, fim });
    while (q.next()) {
        Baixa b;
        b.numero = textoDoCampo(q, 0).trimmed();
        b.valor = decimalDoCampo(q, 1);
        b.acrescimos = decimalDoCampo(q, 2);
        b.descontos = decimalDoCampo(q, 3);
        b.recebido = decimalDoCampo(q, 4);
        // Taken from the key and not from the joined value, so a balance that was promised but not
        // found can be told from no balance at all.
        b.geraSaldo = !q.value(5).isNull();
        b.saldoGerado = decimalDoCampo(q, 6);
        b.movimento = q.value(7);
        baixas.append(b);
    }
    return baixas;
}

struct Credito {
    QString debitoCredito;
    Decimal valor;
};

} // namespace

Falhas conferirRecebiveisEBanco(const QDate& inicio, const QDate& fim)
{
    Falhas falhas;
    QHash<qint64, QString> donoDoCredito;
    for (const Baixa& b : baixasDoPeriodo(inicio, fim)) {
        if (b.geraSaldo && b.saldoGerado.isZero())
            falhas << QStringLiteral("documento %1: saldo da baixa parcial não está em contas a receber").arg(b.numero);
        // A document of 100 with 5 of surcharges and 2 of discounts owes 103, so 60 received must
        // have left a balance of 43.
        const Decimal devido = b.valor + b.acrescimos - b.descontos;
        // A slip the bank paid settles by what the bank credited, whatever its face value.
        if (b.movimento.isNull() && b.recebido + b.saldoGerado != devido)
            falhas << QStringLiteral("documento %1: recebido %2 + saldo %3 difere de valor %4 + acréscimos %5 - "
                                     "descontos %6")
                          .arg(b.numero, reais(b.recebido), reais(b.saldoGerado), reais(b.valor), reais(b.acrescimos),
                              reais(b.descontos));
        // Without a bank entry there is nothing more to compare; what follows needs the entry's
        // key.
        if (b.movimento.isNull())
            continue;
        const qint64 movimento = b.movimento.toLongLong();
        if (donoDoCredito.contains(movimento))
            falhas << QStringLiteral("crédito bancário %1 baixou dois documentos: %2 e %3")
                          .arg(movimento)
                          .arg(donoDoCredito.value(movimento), b.numero);
        // Replaces the earlier owner, so a third document on the same credit is reported against
        // the second.
        donoDoCredito.insert(movimento, b.numero);
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT DEBITO_CREDITO, VALOR FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { movimento });
        if (!q.next()) {
            falhas
                << QStringLiteral("documento %1: crédito bancário %2 não está no extrato").arg(b.numero).arg(movimento);
            continue;
        }
        const Credito credito { textoDoCampo(q, 0).trimmed(), decimalDoCampo(q, 1) };
        // The entry must be a credit of exactly the amount received, even where that differs from
        // the face value.
        if (credito.debitoCredito != QLatin1String("C") || credito.valor != b.recebido)
            falhas << QStringLiteral("documento %1: recebido %2, lançado no banco %3 %4")
                          .arg(b.numero, reais(b.recebido), credito.debitoCredito, reais(credito.valor));
    }
    // Every credit of a paid slip belongs to a settled receivable.
    QSqlQuery orfaos = Executa_Select(
        QStringLiteral("SELECT M.CHAVE_MOV_BANC, M.NUMERO_DOC, M.VALOR FROM MOV_BANC M WHERE M.DATA_LCTO BETWEEN ? AND "
                       "? AND M.HISTORICO STARTING WITH 'BOLETA COMPENSADA' AND NOT EXISTS (SELECT 1 FROM DUP_REC D "
                       "WHERE D.NUMERO_LCTO_BANC = M.CHAVE_MOV_BANC)"),
        { inicio, fim });
    // The subquery has no date limit, so a credit of this period is not reported when the document
    // pointing to it was settled in another.
    while (orfaos.next())
        falhas << QStringLiteral("crédito bancário %1 (documento %2, %3) sem documento baixado")
                      .arg(orfaos.value(0).toLongLong())
                      .arg(textoDoCampo(orfaos, 1).trimmed(), reais(decimalDoCampo(orfaos, 2)));
    return falhas;
}

} // namespace pellurix::teste::mes
