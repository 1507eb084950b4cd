/*
 * Lists bank movements for an account and period, keeps the signed total of marked rows, and
 * settles or reopens movements. Rows on screen serve for listing and for a first check; the
 * settlement decides again inside its own unit of work, because the table may have changed since
 * the reading. Each write goes together with its audit line and commits once, with the unit run
 * again on a conflict. Only after the commit is the account chosen in the combo reprocessed.
 */
#include "finance/cash/ConsultaMovimentoBancario.h"

#include "finance/cash/MovimentoBancario.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Blank text and "Todas" in any case both mean no particular account. The listing and the
// reprocessing share this test, so they agree on what the combo's first item stands for.
bool todas(const QString& conta)
{
    return conta.trimmed().isEmpty() || conta.trimmed().toUpper() == QLatin1String("TODAS");
}

// With all accounts chosen there is no single account to pass on, so nothing is reprocessed.
void reprocessaConta(const QString& conta)
{
    if (!todas(conta))
        Reprocessa_Movimento_Bancario(conta.trimmed(), true);
}

QString documentoGravado(qint64 chave, TDescTransacao& t)
{
    // The query call takes no transaction argument; this guard ties it to the caller's for the
    // length of the function, so the number is read as the unit sees it.
    const TransacaoEmUso emUso(t);
    return Consulta_Valor_SQL(QStringLiteral("SELECT NUMERO_DOC FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave })
        .toString()
        .trimmed();
}

// The settlement refused as a whole: nothing of it is kept.
struct JaBaixado { };
// Kept apart from JaBaixado because the user gets a different message. Neither type derives from
// std::exception, so each needs its own handler: the general one would not catch them.
struct Excluido { };

} // namespace

QStringList Carrega_Contas_Consulta()
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT DISTINCT NUMERO_CONTA FROM CTA_BAN ORDER BY NUMERO_CONTA"));
    QStringList contas;
    while (q.next())
        contas << textoDoCampo(q, 0);
    if (contas.isEmpty())
        return { QStringLiteral("Nenhuma conta encontrada") };
    // Added only after the test for an empty list; put in earlier, it would hide that there are no
    // accounts.
    contas.prepend(QStringLiteral("Todas"));
    return contas;
}

QList<LinhaMovimentoBancario> Movimentos_Periodo(const QString& conta, const QDate& de, const QDate& ate)
{
    // The fields are read below by position, so this order and the indexes change together. The
    // left join keeps movements whose ledger account is blank or not registered; their account
    // name comes out empty.
    QString sql = QStringLiteral("SELECT MOV_BANC.CHAVE_MOV_BANC, MOV_BANC.DATA_LCTO, MOV_BANC.NUMERO_CONTA, "
                                 "MOV_BANC.NUMERO_DOC, MOV_BANC.HISTORICO, MOV_BANC.DEBITO_CREDITO, MOV_BANC.VALOR, "
                                 "MOV_BANC.SITUACAO, MOV_BANC.SALDO, MOV_BANC.FILIAL, CONTAS.NOME FROM MOV_BANC "
                                 "LEFT OUTER JOIN CONTAS ON (MOV_BANC.CONTA_PLANO = CONTAS.CONTA) WHERE "
                                 "MOV_BANC.DATA_LCTO BETWEEN ? AND ?");
    QVariantList valores { de, ate };
    if (!todas(conta)) {
        sql += QStringLiteral(" AND MOV_BANC.NUMERO_CONTA = ?");
        valores << conta.trimmed();
    }
    // The key orders the movements of one day. The balance shown is the stored one, not computed
    // here, so it reads as a running balance only in this order and within one account.
    sql += QStringLiteral(" ORDER BY MOV_BANC.NUMERO_CONTA, MOV_BANC.DATA_LCTO, MOV_BANC.CHAVE_MOV_BANC");
    QSqlQuery q = Executa_Select(sql, valores);
    QList<LinhaMovimentoBancario> linhas;
    while (q.next()) {
        LinhaMovimentoBancario l;
        l.chave = q.value(0).toLongLong();
        l.data = q.value(1).toDate();
        l.conta = textoDoCampo(q, 2);
        l.documento = textoDoCampo(q, 3);
        l.historico = textoDoCampo(q, 4);
        l.debitoCredito = textoDoCampo(q, 5);
        l.valor = decimalDoCampo(q, 6);
        l.situacao = textoDoCampo(q, 7);
        l.saldo = decimalDoCampo(q, 8);
        l.filial = q.value(9).toInt();
        l.nomeContaPlano = textoDoCampo(q, 10).left(50);
        linhas << l;
    }
    return linhas;
}

Decimal Total_Marcado(const Decimal& total, const LinhaMovimentoBancario& linha, bool marcar)
{
    const bool credito = linha.debitoCredito == QLatin1String("C");
    // Marking a credit and unmarking a debit both add; the other two cases subtract. From 100.00,
    // marking a credit of 30.00 gives 130.00 and unmarking it returns to 100.00; marking a debit
    // of 30.00 gives 70.00 and unmarking it adds the 30.00 back. A row that is not "C" counts as a
    // debit.
    return (credito == marcar) ? total + linha.valor : total - linha.valor;
}

bool Pode_Marcar_Movimento(const LinhaMovimentoBancario& linha)
{
    // This looks at the row as listed, only to stop the mark early; Baixa_Movimentos_Marcados
    // tests the table again.
    if (linha.situacao != QLatin1String("OK"))
        return true;
    ExibeMsg(QStringLiteral("Este mov. bancário já se encontra baixado !"), QStringLiteral("ERRO BAIXAR"), MsgErro);
    return false;
}

bool Baixa_Movimentos_Marcados(const QList<qint64>& marcados, qint64 atual, const QString& contaDoCombo)
{
    if (ExibeMsg(QStringLiteral("Deseja baixar documento(s) do movimento bancário marcado(s) ?"),
            QStringLiteral("BAIXAR MOV. BANC."), MsgPergunta)
        != RespSim)
        return false;
    const QList<qint64> chaves = marcados.isEmpty() ? QList<qint64> { atual } : marcados;
    try {
        // Every marked row decided as its unit holds it (another workstation may have compensated, edited or deleted
        // one since the list was read); a conflict runs the unit again.
        Repete_Se_Conflito([&] {
            // Created inside the repeated block, so each new attempt starts with a fresh unit and
            // goes through all the keys again.
            UnidadeDeTrabalho unidade;
            for (const qint64 chave : chaves) {
                switch (Toma_Movimento_Nao_Baixado(chave, true, unidade)) {
                case TomadaMovimento::Baixada:
                    // Leaving by exception skips the commit for the whole unit: with keys 10, 11
                    // and 12, if 12 is already settled then 10 and 11 stay open too.
                    throw JaBaixado {};
                case TomadaMovimento::Excluida:
                    throw Excluido {};
                case TomadaMovimento::Tomada:
                    break;
                }
                Auditoria_Sistema(QStringLiteral("A"),
                    QStringLiteral("BAIXOU DOC. MOV. BANC. NRO. ") + documentoGravado(chave, unidade), unidade);
            }
            unidade.commit();
        });
    } catch (const JaBaixado&) {
        ExibeMsg(QStringLiteral("O documento já foi baixado."), QStringLiteral("ERRO BAIXAR DOC."), MsgErro);
        return false;
    } catch (const Excluido&) {
        ExibeMsg(QStringLiteral("Um documento marcado foi excluído em outra estação: consulte de novo. Nada foi baixado."),
            QStringLiteral("ERRO BAIXAR DOC."), MsgErro);
        return false;
    } catch (const AbortoSilencioso&) {
        // This ending shows no message of its own, unlike the general handler below.
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO BAIXAR DOC. MOV. BANC."), MsgErro);
        return false;
    }
    // Runs after the commit and outside the try, so trouble in the reprocessing is not told as a
    // failed settlement.
    reprocessaConta(contaDoCombo);
    ExibeMsg(QStringLiteral("Baixa efetuada com sucesso!"), QStringLiteral("BAIXA"), MsgInformacao);
    return true;
}

bool Cancela_Baixa_Movimento(qint64 chave, const QString& contaDoCombo)
{
    if (ExibeMsg(QStringLiteral("Deseja cancelar baixa do documento selecionado ?"),
            QStringLiteral("CANCELAR BAIXA MOV. BANC."), MsgPergunta)
        != RespSim)
        return false;
    try {
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade;
            // Reopening and audit line share one unit, so neither is kept without the other. The
            // document number in the audit text is read inside that same unit.
            AlteraRegistro(QStringLiteral("MOV_BANC"), QStringLiteral("SITUACAO"), QStringLiteral("AB"),
                Condicao(QStringLiteral(" where CHAVE_MOV_BANC = ?"), { chave }), unidade);
            Auditoria_Sistema(QStringLiteral("A"),
                QStringLiteral("CANCELOU BAIXA DO MOV. BANC. NRO. ") + documentoGravado(chave, unidade), unidade);
            unidade.commit();
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO CANCELAR BAIXA MOV. BANC."), MsgErro);
        return false;
    }
    // Reached only after the commit, as in the settlement, but no success message follows here.
    reprocessaConta(contaDoCombo);
    return true;
}

} // namespace pellurix
