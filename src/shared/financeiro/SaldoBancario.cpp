#include "shared/financeiro/SaldoBancario.h"

#include "shared/core/Erros.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

// The signed amount of a row, as the ledger adds it.
const QString kValorComSinal = Valor_Com_Sinal_Ledger();

// Balance of the row just before the position (rows without a date come first in the ledger). Three
// bounded look-ups on the ledger's index, so that nothing walks the account when no row comes before.
Decimal saldoAntesDe(const QString& conta, const PosicaoLedger& p)
{
    const QString ordem = QStringLiteral(" ORDER BY NUMERO_CONTA DESC, DATA_LCTO DESC, CHAVE_MOV_BANC DESC");
    const std::pair<QString, QVariantList> buscas[] = {
        { QStringLiteral("DATA_LCTO = ? AND CHAVE_MOV_BANC < ?"), { p.data, p.chave } },
        { QStringLiteral("DATA_LCTO < ?"), { p.data } },
        { QStringLiteral("DATA_LCTO IS NULL"), {} },
    };
    for (const auto& [condicao, valores] : buscas) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT FIRST 1 SALDO FROM MOV_BANC WHERE NUMERO_CONTA = ? AND ") + condicao + ordem,
            QVariantList { conta } + valores);
        if (q.next())
            return decimalDoCampo(q, 0);
    }
    return Decimal();
}

} // namespace

QString Valor_Com_Sinal_Ledger(const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("CASE WHEN %1DEBITO_CREDITO = 'C' THEN COALESCE(%1VALOR, 0) ELSE -COALESCE(%1VALOR, 0) END")
        .arg(a);
}

void Trava_Conta_Bancaria(const QString& conta, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Cria_Query(QStringLiteral("SELECT NUMERO_CONTA FROM CTA_BAN WHERE NUMERO_CONTA = ? WITH LOCK"));
    executar(q, { conta });
    q.next();
}

void Recalcula_Saldos_Conta(const QString& conta, TDescTransacao& transacao, const std::optional<PosicaoLedger>& desde,
    const MudancaLedger& mudanca)
{
    const TransacaoEmUso emUso(transacao);
    const bool parcial = desde && desde->data.isValid();
    const Decimal base = parcial ? saldoAntesDe(conta, *desde) : Decimal();
    QString parametros = QStringLiteral("P_CONTA VARCHAR(10) = ?, P_BASE NUMERIC(18,2) = ?");
    QVariantList valores { conta, QVariant::fromValue(base.comEscala(2)) };
    QString onde = QStringLiteral("NUMERO_CONTA = : P_CONTA");
    if (parcial) {
        parametros += QStringLiteral(", P_DATA DATE = ?, P_CHAVE INTEGER = ?");
        // A range on the ledger's index: the rows of the account before the date are not read (the same rows
        // written as one OR had the engine read every row of the account). "+ 0" keeps the key's own index out
        // of it: from an early key it would read most of the table.
        onde += QStringLiteral(
            " AND DATA_LCTO >= : P_DATA AND (DATA_LCTO > : P_DATA OR CHAVE_MOV_BANC + 0 >= : P_CHAVE)");
        valores << desde->data << desde->chave;
    }
    if (mudanca.sai) {
        parametros += QStringLiteral(", P_SAI INTEGER = ?");
        onde += QStringLiteral(" AND CHAVE_MOV_BANC <> : P_SAI");
        valores << *mudanca.sai;
    }
    // The entering row is added where the walk passes its place (and its balance written when it is stored).
    QString entra = QStringLiteral("0");
    QString antesDaLinha;
    QString depois;
    if (mudanca.entra) {
        parametros += QStringLiteral(", P_ENTRA INTEGER = ?, P_ENTRA_DATA DATE = ?, P_ENTRA_VALOR NUMERIC(18,2) = ?");
        valores << mudanca.entra->chave << mudanca.entra->data << QVariant::fromValue(mudanca.entra->valorComSinal);
        const QString soma = QStringLiteral("BEGIN V_SALDO = V_SALDO + P_ENTRA_VALOR; UPDATE MOV_BANC SET SALDO = : "
                                            "V_SALDO WHERE CHAVE_MOV_BANC = : P_ENTRA; V_FEITO = 1; END ");
        entra = QStringLiteral("1");
        antesDaLinha
            = QStringLiteral("IF (V_FEITO = 0 AND (V_DATA > P_ENTRA_DATA OR (V_DATA = P_ENTRA_DATA AND V_CHAVE > "
                             "P_ENTRA))) THEN ")
            + soma;
        depois = QStringLiteral("IF (V_FEITO = 0) THEN ") + soma;
    }
    // One block on the server walks the ledger in the order of its index and writes only the balances that
    // change: linear in the rows from the position on, whatever the account's size.
    // (": NAME": the variables keep their colon, which the query layer would otherwise take for a placeholder.)
    QSqlQuery q = Cria_Query(QStringLiteral("EXECUTE BLOCK (") + parametros
        + QStringLiteral(") AS DECLARE V_SALDO NUMERIC(18,2); DECLARE V_CHAVE INTEGER; DECLARE V_DATA DATE; DECLARE "
                         "V_VALOR NUMERIC(18,2); DECLARE V_ATUAL NUMERIC(18,2); DECLARE V_FEITO SMALLINT; BEGIN "
                         "V_SALDO = P_BASE; V_FEITO = 1 - ")
        + entra + QStringLiteral("; FOR SELECT CHAVE_MOV_BANC, DATA_LCTO, ") + kValorComSinal
        + QStringLiteral(", SALDO FROM MOV_BANC WHERE ") + onde
        + QStringLiteral(" ORDER BY NUMERO_CONTA, DATA_LCTO, CHAVE_MOV_BANC INTO : V_CHAVE, : V_DATA, : V_VALOR, : "
                         "V_ATUAL DO BEGIN ")
        + antesDaLinha
        + QStringLiteral("V_SALDO = V_SALDO + V_VALOR; IF (V_ATUAL IS DISTINCT FROM V_SALDO) THEN UPDATE MOV_BANC SET "
                         "SALDO = : V_SALDO WHERE CHAVE_MOV_BANC = : V_CHAVE; END ")
        + depois + QStringLiteral("END"));
    executar(q, valores);
}

Decimal Saldo_Antes_De(const QString& conta, const PosicaoLedger& posicao, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    return saldoAntesDe(conta, posicao);
}

void Com_Contas_Travadas(const QStringList& contas, const std::function<void(TDescTransacao&)>& trabalho)
{
    QStringList ordem;
    for (const QString& c : contas) {
        if (!c.trimmed().isEmpty() && !ordem.contains(c.trimmed()))
            ordem << c.trimmed();
    }
    std::sort(ordem.begin(), ordem.end());
    Repete_Se_Conflito([&] {
        UnidadeDeTrabalho unidade;
        for (const QString& conta : ordem)
            Trava_Conta_Bancaria(conta, unidade);
        trabalho(unidade);
        unidade.commit();
    });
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
