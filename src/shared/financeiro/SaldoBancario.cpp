#include "shared/financeiro/SaldoBancario.h"

#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>

namespace pellurix {

namespace {

constexpr int kTentativas = 8;

// The signed amount of a row, as the ledger adds it.
const QString kValorComSinal = QStringLiteral("CASE WHEN DEBITO_CREDITO = 'C' THEN COALESCE(VALOR, 0) "
                                              "ELSE -COALESCE(VALOR, 0) END");

// Balance of the row just before the position (rows without a date come first in the ledger).
Decimal saldoAntesDe(const QString& conta, const PosicaoLedger& p)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 SALDO FROM MOV_BANC WHERE NUMERO_CONTA = ? AND "
                                                "(DATA_LCTO IS NULL OR DATA_LCTO < ? OR (DATA_LCTO = ? AND "
                                                "CHAVE_MOV_BANC < ?)) ORDER BY NUMERO_CONTA DESC, DATA_LCTO DESC, "
                                                "CHAVE_MOV_BANC DESC"),
        { conta, p.data, p.data, p.chave });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

} // namespace

void Trava_Conta_Bancaria(const QString& conta, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Cria_Query(QStringLiteral("SELECT NUMERO_CONTA FROM CTA_BAN WHERE NUMERO_CONTA = ? WITH LOCK"));
    executar(q, { conta });
    q.next();
}

void Recalcula_Saldos_Conta(
    const QString& conta, TDescTransacao& transacao, const std::optional<PosicaoLedger>& desde)
{
    const TransacaoEmUso emUso(transacao);
    const bool parcial = desde && desde->data.isValid();
    const Decimal base = parcial ? saldoAntesDe(conta, *desde) : Decimal();
    QString linhas = QStringLiteral("FROM MOV_BANC WHERE NUMERO_CONTA = ?");
    QVariantList valores { QVariant::fromValue(base.comEscala(2)), conta };
    if (parcial) {
        linhas += QStringLiteral(" AND (DATA_LCTO > ? OR (DATA_LCTO = ? AND CHAVE_MOV_BANC >= ?))");
        valores << desde->data << desde->data << desde->chave;
    }
    // One statement: the server sums the ledger in order and writes only the balances that change.
    QSqlQuery q = Cria_Query(QStringLiteral("MERGE INTO MOV_BANC M USING (SELECT CHAVE_MOV_BANC AS CHAVE, "
                                            "CAST(? AS NUMERIC(18,2)) + SUM(")
        + kValorComSinal + QStringLiteral(") OVER (ORDER BY DATA_LCTO, CHAVE_MOV_BANC) AS NOVO ") + linhas
        + QStringLiteral(") X ON M.CHAVE_MOV_BANC = X.CHAVE WHEN MATCHED AND M.SALDO IS DISTINCT FROM X.NOVO THEN "
                         "UPDATE SET M.SALDO = X.NOVO"));
    executar(q, valores);
}

void Com_Contas_Travadas(const QStringList& contas, const std::function<void(TDescTransacao&)>& trabalho)
{
    QStringList ordem;
    for (const QString& c : contas) {
        if (!c.trimmed().isEmpty() && !ordem.contains(c.trimmed()))
            ordem << c.trimmed();
    }
    std::sort(ordem.begin(), ordem.end());
    for (int tentativa = 1;; ++tentativa) {
        try {
            UnidadeDeTrabalho unidade;
            for (const QString& conta : ordem)
                Trava_Conta_Bancaria(conta, unidade);
            trabalho(unidade);
            unidade.commit();
            return;
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& erro) {
            if (tentativa >= kTentativas || !Conflito_Concorrencia(erro))
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(10 * tentativa));
    }
}

bool Reprocessa_Movimento_Bancario(const QString& conta, bool perguntar)
{
    const QString numero = conta.trimmed();
    if (numero.isEmpty()
        || !Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM MOV_BANC WHERE NUMERO_CONTA = ?"), { numero }).next())
        return false;
    if (perguntar
        && ExibeMsg(QStringLiteral("Deseja reprocessar o movimento bancário?"), QStringLiteral("REPROCESSAMENTO"),
               MsgPergunta)
            != RespSim)
        return false;
    try {
        Com_Contas_Travadas({ numero }, [&](TDescTransacao& t) { Recalcula_Saldos_Conta(numero, t); });
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO REPROCESSAR MOV. BANC."), MsgErro);
        return false;
    }
}

Decimal Saldo_Conta_Bancaria(const QString& conta)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 SALDO FROM MOV_BANC WHERE NUMERO_CONTA = ? ORDER BY "
                                                "NUMERO_CONTA DESC, DATA_LCTO DESC, CHAVE_MOV_BANC DESC"),
        { conta.trimmed() });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

} // namespace pellurix
