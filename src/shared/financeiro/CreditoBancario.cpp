/*
 * Writes and removes bank movements in MOV_BANC while keeping the running balance stored on each
 * row in step. A row's place in its account is its date and then its key, so the key must be known
 * before any balance is worked out. Single entries and deletions recompute the later balances
 * before touching the row; a batch inserts its rows first and then walks each account once. All of
 * it runs on the caller's transaction, and nothing here commits.
 */
#include "shared/financeiro/CreditoBancario.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>
#include <algorithm>
#include <numeric>
#include <tuple>

namespace pellurix {

namespace {

// valoresMovimento lists its values in this same order; a column added or moved here must be added
// or moved there too.
const QStringList kColunasMovimento { QStringLiteral("CHAVE_MOV_BANC"), QStringLiteral("NUMERO_CONTA"),
    QStringLiteral("NUMERO_DOC"), QStringLiteral("VALOR"), QStringLiteral("DATA_LCTO"), QStringLiteral("DATA_CAIXA"),
    QStringLiteral("CONTA_PLANO"), QStringLiteral("HISTORICO"), QStringLiteral("SALDO"),
    QStringLiteral("DEBITO_CREDITO"), QStringLiteral("TIPO_LANCAMENTO"), QStringLiteral("SITUACAO"),
    QStringLiteral("FILIAL"), QStringLiteral("NUMERO_COMPRA") };

// The amount goes in without a sign, the direction being carried by "C" or "D"; only the balance
// reflects the subtraction. A branch or purchase of 0 is written as a typed NULL, not as 0.
QVariantList valoresMovimento(const CreditoBancario& c, qint64 chave, const Decimal& saldo, bool credito)
{
    return { chave, c.conta, c.documento, QVariant::fromValue(c.valor), c.lancamento, c.caixa, c.contaPlano,
        c.historico, QVariant::fromValue(saldo), credito ? QStringLiteral("C") : QStringLiteral("D"), c.tipo,
        c.situacao, c.filial > 0 ? QVariant(c.filial) : QVariant(QMetaType(QMetaType::Int)),
        c.numeroCompra > 0 ? QVariant(c.numeroCompra) : QVariant(QMetaType(QMetaType::LongLong)) };
}

qint64 proximaChave()
{
    return Proxima_Chave_Generator(
        QStringLiteral("GEN_MOV_BANC_CHAVE"), QStringLiteral("MOV_BANC"), QStringLiteral("CHAVE_MOV_BANC"));
}

qint64 lancarMovimento(const CreditoBancario& c, bool credito, const QString& auditoria, TDescTransacao& t)
{
    // A key reserved by the caller is kept, since it may already have been written elsewhere or
    // fixed the row's place among others of the same date.
    const qint64 chave = c.chave > 0 ? c.chave : proximaChave();
    const Decimal comSinal = credito ? c.valor : -c.valor;
    const PosicaoLedger posicao { c.lancamento, chave };
    // The row is not in the table yet, so the recalculation is handed it as a line to count in.
    // With 100.00 before it, a debit of 30.00 enters as -30.00 and is stored with a balance of
    // 70.00.
    Recalcula_Saldos_Conta(c.conta, t, posicao, { {}, LinhaLedger { chave, c.lancamento, comSinal } });
    const Decimal saldo = Saldo_Antes_De(c.conta, posicao, t) + comSinal;
    InsereRegisto(QStringLiteral("MOV_BANC"), kColunasMovimento, valoresMovimento(c, chave, saldo, credito), t);
    Auditoria_Sistema(QStringLiteral("I"), auditoria, t);
    return chave;
}

QString auditoriaInclusao(const CreditoBancario& c)
{
    return QStringLiteral("INCLUIU MOVIMENTO BANCÁRIO / ") + c.documento + QStringLiteral(" - VALOR : ")
        + formatarComMascara(c.valor, QStringLiteral(",##0.00"));
}

} // namespace

QList<qint64> Reserva_Chaves_Movimento(int quantidade)
{
    QList<qint64> chaves;
    if (quantidade <= 0)
        return chaves;
    // The first key comes from proximaChave, which also knows the table and its key column; the
    // single generator step below relies on that having been done.
    chaves << proximaChave();
    if (quantidade > 1) {
        // One step for the rest: no other workstation is given a key inside it.
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT GEN_ID(GEN_MOV_BANC_CHAVE, CAST(? AS BIGINT)) FROM RDB$DATABASE"),
                { quantidade - 1 });
        const qint64 ultima = q.next() ? q.value(0).toLongLong() : 0;
        // GEN_ID returns the value after the step, so the block ends at it. For 4 keys with the
        // generator at 100 after the first, a step of 3 gives 103 and the loop adds 101 to 103.
        // Another workstation may draw between the two calls, so the block need not directly
        // follow the first key.
        for (qint64 k = ultima - quantidade + 2; k <= ultima; ++k)
            chaves << k;
    }
    return chaves;
}

QList<qint64> Lanca_Creditos_Bancarios(const QList<CreditoBancario>& creditos, TDescTransacao& t)
{
    QList<qint64> chaves;
    // Counted with the same test the loop below uses to pick keys, so novas holds exactly as many
    // as are taken from it.
    const qsizetype semChave
        = std::count_if(creditos.cbegin(), creditos.cend(), [](const CreditoBancario& c) { return c.chave <= 0; });
    const QList<qint64> novas = Reserva_Chaves_Movimento(int(semChave));
    qsizetype proxima = 0;
    for (const CreditoBancario& c : creditos)
        chaves << (c.chave > 0 ? c.chave : novas.at(proxima++));

    // Per account, in ledger order.
    QList<qsizetype> ordem(creditos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Sorts indexes, not the credits, so chaves stays in the caller's order for the return value.
    // Having the account first makes its credits adjacent, which the grouping loop depends on.
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        const CreditoBancario& x = creditos.at(a);
        const CreditoBancario& y = creditos.at(b);
        return std::tuple(x.conta, x.lancamento, chaves.at(a)) < std::tuple(y.conta, y.lancamento, chaves.at(b));
    });
    InsercaoLogada insercao(QStringLiteral("MOV_BANC"), kColunasMovimento, t);
    QStringList auditorias;
    for (qsizetype k = 0; k < ordem.size();) {
        const QString conta = creditos.at(ordem.at(k)).conta;
        const PosicaoLedger inicio { creditos.at(ordem.at(k)).lancamento, chaves.at(ordem.at(k)) };
        // As if nothing of the account came after the first of them; the walk below mends what does.
        Decimal saldo = Saldo_Antes_De(conta, inicio, t);
        Decimal total;
        int quantos = 0;
        // With 100.00 before the first credit, credits of 50.00 and 30.00 are written with
        // balances 150.00 and 180.00.
        for (; k < ordem.size() && creditos.at(ordem.at(k)).conta == conta; ++k, ++quantos) {
            const CreditoBancario& c = creditos.at(ordem.at(k));
            saldo += c.valor;
            total += c.valor;
            insercao.inserir(valoresMovimento(c, chaves.at(ordem.at(k)), saldo, true));
        }
        // Must follow the inserts: no pending line is passed, so the walk counts only what is
        // stored.
        Recalcula_Saldos_Conta(conta, t, inicio);
        // One line for the account: each credit is named by the line of the document it settles.
        auditorias << QStringLiteral("INCLUIU ") + QString::number(quantos)
                + QStringLiteral(" MOVIMENTOS BANCÁRIOS NA CONTA ") + conta + QStringLiteral(" - VALOR : ")
                + formatarComMascara(total, QStringLiteral(",##0.00"));
    }
    Auditoria_Sistema_Varios(QStringLiteral("I"), auditorias, t);
    return chaves;
}

qint64 Lanca_Credito_Bancario(const CreditoBancario& c, TDescTransacao& t)
{
    return lancarMovimento(c, true, auditoriaInclusao(c), t);
}

qint64 Lanca_Debito_Bancario(const CreditoBancario& d, const QString& auditoria, TDescTransacao& t)
{
    return lancarMovimento(d, false, auditoria.isEmpty() ? auditoriaInclusao(d) : auditoria, t);
}

bool Exclui_Movimento_Do_Ledger(qint64 chave, TDescTransacao& t)
{
    const TransacaoEmUso emUso(t);
    QSqlQuery linha = Executa_Select(
        QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave });
    if (!linha.next())
        return false;
    const QString conta = linha.value(0).toString().trimmed();
    // Runs while the row still exists, so its key is passed as the line to leave out of the
    // balances.
    Recalcula_Saldos_Conta(conta, t, PosicaoLedger { linha.value(1).toDate(), chave }, { chave, {} });
    ExcluiRegistro(QStringLiteral("MOV_BANC"), Condicao(QStringLiteral("where CHAVE_MOV_BANC = ?"), { chave }), t);
    return true;
}

} // namespace pellurix
