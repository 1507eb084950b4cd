/*
 * Replaces a set of bank movements with carried-forward rows, so that deleting them leaves the
 * ledger's total as it was. Two helpers read the filter's rows first, one for the accounts touched
 * and one for the signed sums per account and branch. The public function then locks the accounts,
 * takes the sums, deletes the rows, books each sum again and recomputes the balances. The order
 * matters: once the rows are gone, the same filter can no longer tell the sums or the accounts.
 */
#include "shell/limpeza/SaldoTransportado.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shell/limpeza/LimpezaArquivos.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The plan's "SALDO ANTERIOR", the account the register's opening carries its balance on.
constexpr int kContaSaldoAnterior = -17;

// What one account and branch had in the deleted rows. The value is signed, and the date is the
// latest entry among them.
struct Soma {
    QString conta;
    int filial = 0;
    Decimal valor;
    QDate ultimaData;
};

QStringList contasDoFiltro(const FiltroLinhas& filtro, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT DISTINCT M.NUMERO_CONTA FROM MOV_BANC M WHERE M.NUMERO_CONTA IS "
                                        "NOT NULL AND ")
                + filtro.sql(QStringLiteral("M")) + QStringLiteral(" ORDER BY 1"),
            filtro.valores);
    QStringList contas;
    while (q.next())
        contas << q.value(0).toString().trimmed();
    return contas;
}

// A missing branch counts as branch 0, so its rows share one group with those stored under 0
// instead of forming a second carried row.
QList<Soma> somasDoFiltro(const FiltroLinhas& filtro, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT M.NUMERO_CONTA, COALESCE(M.FILIAL, 0), SUM(")
            + Valor_Com_Sinal_Ledger(QStringLiteral("M"))
            + QStringLiteral("), MAX(M.DATA_LCTO) FROM MOV_BANC M WHERE M.NUMERO_CONTA IS NOT NULL AND ")
            + filtro.sql(QStringLiteral("M")) + QStringLiteral(" GROUP BY 1, 2 ORDER BY 1, 2"),
        filtro.valores);
    QList<Soma> somas;
    while (q.next())
        somas.append(
            { q.value(0).toString().trimmed(), q.value(1).toInt(), decimalDoCampo(q, 2), q.value(3).toDate() });
    return somas;
}

} // namespace

void Apaga_Movimento_Bancario_Transportando(
    const FiltroLinhas& filtro, const std::optional<QDate>& corte, TDescTransacao& transacao)
{
    // Locked before the sums are read: no other writer books on these accounts until the unit ends.
    const QStringList contas = contasDoFiltro(filtro, transacao);
    // The list comes sorted by account, so two purges running at once take their locks in the same
    // order.
    for (const QString& conta : contas)
        Trava_Conta_Bancaria(conta, transacao);
    const QList<Soma> somas = somasDoFiltro(filtro, transacao);
    Apaga_Com_Dependentes(QStringLiteral("MOV_BANC"), filtro, transacao);
    // One row is booked for each account and branch: deleted rows of +100 and -130 sum to -30,
    // which becomes a debit of 30. The amount is passed unsigned and the choice of call gives the
    // direction.
    for (const Soma& soma : somas) {
        // A sum of zero needs no row; the account still has its balances recomputed below, because
        // that loop goes over the accounts and not over the sums.
        if (soma.valor.isZero())
            continue;
        CreditoBancario linha;
        linha.conta = soma.conta;
        linha.documento = QStringLiteral("SALDO ANT.");
        linha.valor = soma.valor.abs();
        linha.lancamento = linha.caixa = corte.value_or(soma.ultimaData);
        linha.contaPlano = kContaSaldoAnterior;
        linha.historico
            = QStringLiteral("SALDO TRANSPORTADO ATE ") + linha.lancamento.toString(QStringLiteral("dd/MM/yyyy"));
        linha.tipo = QStringLiteral("OU");
        linha.filial = soma.filial;
        linha.situacao = QStringLiteral("OK");
        if (soma.valor.negativo())
            Lanca_Debito_Bancario(linha, {}, transacao);
        else
            Lanca_Credito_Bancario(linha, transacao);
    }
    // The rows left before the carried one held balances that counted the deleted rows.
    for (const QString& conta : contas)
        Recalcula_Saldos_Conta(conta, transacao);
}

} // namespace pellurix
