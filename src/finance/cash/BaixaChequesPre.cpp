/*
 * Settles post-dated cheques and reopens them, keeping the cheque, its bank credit and the audit
 * entry in one transaction. Each public function first checks rights, input and the open register
 * and tells the user what is wrong; it then opens a unit, takes the register day and changes the
 * cheques. The rows are read before the unit starts and may be stale by then, so trocaSituacao
 * repeats the test of the situation inside the UPDATE and throws when no row matched. An exception
 * leaves the unit before its commit and is turned into a message and a false or 0 result at the
 * end of the public function.
 */
#include "finance/cash/BaixaChequesPre.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTituloBaixa = QStringLiteral("ERRO BAIXA CHEQUE");
const QString kTituloCancelar = QStringLiteral("ERRO CANCELAR BAIXA");

// A cheque another workstation settled (or reopened) first: the whole unit is undone.
class ChequeJaMudou : public Erro {
public:
    using Erro::Erro;
};

// The movement of a deposit failed: told under its own title.
class FalhaMovimento : public Erro {
public:
    using Erro::Erro;
};

// A date that is not valid counts as a closed register, without asking Verifica_Caixa_Aberto.
bool caixaAberto(const QDate& data)
{
    return data.isValid() && Verifica_Caixa_Aberto(data.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {});
}

void falhou(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
}

// A copy of the row as leCheque found it, taken before any unit is opened. Its situacao serves for
// early messages; the decision that counts is made by the UPDATE in trocaSituacao.
struct Cheque {
    qint64 chave = 0;
    QString numero;
    Decimal valor;
    QString observacao;
    QString situacao;
    QDate baixa;
    qint64 deposito = 0; // CHAVE_MOV_BANC of its deposit's credit, 0 when it names none
};

// Gives nullopt when the key has no row. A NULL CHAVE_MOV_BANC reads as 0, which creditoDoCheque
// takes as "names no credit".
std::optional<Cheque> leCheque(qint64 chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_CHEQ, VALOR_CHEQ, OBS, SITUACAO, BAIXA, CHAVE_MOV_BANC "
                                                "FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    return Cheque { chave, textoDoCampo(q, 0), decimalDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3),
        q.value(4).toDate(), q.value(5).toLongLong() };
}

// The settled payables whose payment forms gave the cheque to their supplier, by number; empty when none did.
// A cheque given to a supplier in payment stays given while the payables it paid stay paid: taken back alone it would
// pay them and another document again.
QString recusaDoRepassado(const Cheque& c, const QStringList& pagas)
{
    // Used twice by Cancela_Baixa_Cheque_Pre, before the unit and again inside it, so both
    // refusals read alike.
    return QStringLiteral("O cheque pré-datado Nr. %1 pagou as duplicatas a pagar %2.|Cancele a baixa delas em Contas "
                          "a Pagar: o cheque volta com ela.||Impossível cancelar baixa.")
        .arg(c.numero.trimmed(), pagas.join(QStringLiteral(", ")));
}

// Moves the cheque from one situation to the other only when it still is in the first one.
void trocaSituacao(const Cheque& c, const QString& de, const QString& para, const QVariant& baixa, TDescTransacao& t)
{
    // A cheque written without a situation counts as open.
    if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE CHEQ_PRE SET SITUACAO = ?, BAIXA = ? WHERE CHAVE_CHEQ_PRE = ? "
                                             "AND COALESCE(SITUACAO, 'A') = ?"),
            { para, baixa, c.chave, de.isEmpty() ? QStringLiteral("A") : de }, t)
        != 1)
        throw ChequeJaMudou(QStringLiteral("O cheque pré-datado Nr. ") + c.numero
            + (para == QLatin1String("B") ? QStringLiteral(" já foi baixado em outra estação.")
                                          : QStringLiteral(" já teve a baixa cancelada em outra estação.")));
}

// Books the deposit and returns the key of the new bank movement, which baixa stores on the
// cheque.
qint64 credita(const Cheque& c, const DestinoBaixaCheques& d, TDescTransacao& t)
{
    try {
        return Lanca_Credito_Bancario({ d.contaBancaria, c.numero, c.valor, plataforma::hoje(), d.data,
                                          d.contaCaixa.toInt(), c.observacao, QStringLiteral("DC"), d.filial },
            t);
    } catch (const std::exception& erro) {
        // A concurrency conflict must leave with its own type so that the retry around the locked
        // account can recognise it. Wrapped as FalhaMovimento it would end the operation as an
        // ordinary failure.
        if (Conflito_Concorrencia(erro))
            throw;
        throw FalhaMovimento(textoDoErro(erro));
    }
}

// Settles one cheque inside the caller's unit. The situation changes first, so a cheque already
// settled elsewhere throws before a credit is booked for it. After that the row gets either the
// key of its credit or the code of the supplier it went to, according to d.deposito.
void baixa(const Cheque& c, const DestinoBaixaCheques& d, TDescTransacao& t)
{
    trocaSituacao(c, QStringLiteral("A"), QStringLiteral("B"), d.data, t);
    // The deposit's credit is named on the cheque: cancelling the settlement removes that one.
    if (d.deposito)
        AlteraRegistro(QStringLiteral("CHEQ_PRE"), QStringLiteral("CHAVE_MOV_BANC"), credita(c, d, t),
            Condicao(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { c.chave }), t);
    else
        AlteraRegistro(QStringLiteral("CHEQ_PRE"), QStringLiteral("CODIGO_FORNEC"), d.fornecedor.trimmed().toInt(),
            Condicao(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { c.chave }), t);
    Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("BAIXOU O CHEQUE NRO. ") + c.numero, t);
}

// Runs the unit on the bank account when there is one (locked, retried on a lost race), else on its own.
void emUnidade(const QString& conta, const std::function<void(TDescTransacao&)>& trabalho)
{
    // An empty account means that no bank ledger is touched, so no account has to be locked. The
    // work may run more than once on the locked path, so it must keep its effects within the
    // transaction it is given.
    if (!conta.isEmpty()) {
        Com_Contas_Travadas({ conta }, trabalho);
        return;
    }
    UnidadeDeTrabalho unidade;
    trabalho(unidade);
    // Reached only when trabalho returns normally; an exception passes it by and nothing is
    // committed.
    unidade.commit();
}

// The deposit credit named on the cheque: its account and date place it in the ledger.
struct Deposito {
    // The key of the MOV_BANC row. Together with the date it forms the PosicaoLedger from which
    // the cancellation recomputes balances.
    qint64 chave = 0;
    QString conta;
    QDate data;
};
// Looks up the credit by the key the cheque holds; nullopt means that the row is gone, which
// creditoDoCheque turns into a refusal.
std::optional<Deposito> depositoDe(const Cheque& c)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { c.deposito });
    if (!q.next())
        return std::nullopt;
    return Deposito { c.deposito, textoDoCampo(q, 0), q.value(1).toDate() };
}

// What cancelling the settlement removes from the bank: nothing, the deposit's credit, or a refusal saying why it
// cannot tell.
struct CreditoDoCheque {
    // Read it after recusa: with an empty recusa, a value here is the credit to delete, and
    // nullopt means that the cancellation has no bank movement to undo.
    std::optional<Deposito> deposito;
    QString recusa;
};

// A settled cheque that names no credit (settled without a deposit, deposited before cheques kept their credit, or
// unlinked where the credit was not certain): the credit of its number, amount and settlement date that no other
// cheque names, as it was looked for before; none when there is none. Refused when more than one could be it.
CreditoDoCheque creditoSemVinculo(const Cheque& c)
{
    // A credit that another cheque names is left out, so two cheques with equal number, amount and
    // date cannot claim the same row.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT M.CHAVE_MOV_BANC, M.NUMERO_CONTA, M.DATA_LCTO FROM MOV_BANC M "
                                                "WHERE M.NUMERO_DOC = ? AND M.TIPO_LANCAMENTO = 'DC' AND "
                                                "M.DEBITO_CREDITO = 'C' AND M.VALOR = ? AND M.DATA_CAIXA = ? AND NOT "
                                                "EXISTS (SELECT 1 FROM CHEQ_PRE O WHERE O.CHAVE_MOV_BANC = "
                                                "M.CHAVE_MOV_BANC) ORDER BY M.CHAVE_MOV_BANC"),
        { c.numero, QVariant::fromValue(c.valor), c.baixa });
    QList<Deposito> creditos;
    while (q.next())
        creditos << Deposito { q.value(0).toLongLong(), textoDoCampo(q, 1), q.value(2).toDate() };
    // Zero or one candidate is a clear answer. With two, say movements 40 and 52, picking one
    // might delete another cheque's deposit, so the refusal below lists both keys for the user.
    if (creditos.size() <= 1)
        return { creditos.isEmpty() ? std::nullopt : std::optional(creditos.first()), {} };
    QStringList chaves;
    for (const Deposito& d : creditos)
        chaves << QString::number(d.chave);
    return { std::nullopt,
        QStringLiteral("Há %1 créditos bancários de depósito do cheque Nr. ").arg(creditos.size()) + c.numero
            + QStringLiteral(" com o seu valor e a sua data (lançamentos ") + chaves.join(QStringLiteral(", "))
            + QStringLiteral("): não é possível saber qual é o dele.|A baixa não foi cancelada.") };
}

// Chooses between the credit named by key and the search by number, amount and date.
CreditoDoCheque creditoDoCheque(const Cheque& c)
{
    // Without a stored key the search decides, and finding no credit there is normal.
    if (c.deposito <= 0)
        return creditoSemVinculo(c);
    // With a stored key only that row will do. If it is missing the cancellation is refused;
    // falling back on the search could remove a different movement.
    if (const std::optional<Deposito> d = depositoDe(c))
        return { d, {} };
    return { std::nullopt,
        QStringLiteral("O crédito bancário do depósito deste cheque (lançamento ") + QString::number(c.deposito)
            + QStringLiteral(") não foi encontrado.|A baixa não foi cancelada.") };
}

} // namespace

// Settles a marked batch to one destination, all or nothing. The checks run from rights to
// destination, and the first that fails ends the call before anything is written.
bool Baixa_Cheques_Marcados(const QList<qint64>& chaves, const Decimal& totalMarcado, const DestinoBaixaCheques& d)
{
    const QString titulo = QStringLiteral("CHEQUE PRÉ-DATADO");
    if (!Verifica_Acesso(QStringLiteral("CPRE_BX"), true))
        return false;
    // Stops both an empty selection and one whose total is zero or below.
    if (totalMarcado.negativo() || totalMarcado.isZero() || chaves.isEmpty()) {
        ExibeMsg(QStringLiteral("Erro! Primeiro você deve marcar pelo menos um Cheque!"), titulo, MsgErro);
        return false;
    }
    if (!d.data.isValid()) {
        ExibeMsg(QStringLiteral("A data da baixa deve ser informada."), QStringLiteral("DATA BAIXA"), MsgErro);
        return false;
    }
    if (!caixaAberto(d.data))
        return false;
    // The destination decides which fields are required: a supplier when the cheques are handed
    // on, a bank account and a cash account when they are deposited.
    if (!d.deposito && d.fornecedor.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O fornecedor deve ser informado!"), QStringLiteral("ERRO FORNECEDOR"), MsgErro);
        return false;
    }
    if (d.deposito && d.contaBancaria.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("A conta bancária para depósito deve ser informado!"),
            QStringLiteral("ERRO CONTA BANCÁRIA"), MsgErro);
        return false;
    }
    if (d.deposito && d.contaCaixa.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("A conta caixa para depósito deve ser informado!"), QStringLiteral("ERRO CONTA CAIXA"),
            MsgErro);
        return false;
    }
    // The situation is not tested here; a marked cheque that is already settled is found by
    // trocaSituacao and undoes the batch.
    QList<Cheque> cheques;
    for (const qint64 chave : chaves) {
        if (const auto c = leCheque(chave))
            cheques << *c;
    }
    DestinoBaixaCheques destino = d;
    // The form may still hold a bank account when the cheques go to a supplier. Clearing it makes
    // emUnidade use a plain unit and lock no account.
    destino.contaBancaria = d.deposito ? d.contaBancaria.trimmed() : QString();
    const LancamentoNoCaixa caixa(d.data);
    try {
        emUnidade(destino.contaBancaria, [&](TDescTransacao& t) {
            // Done inside the work, so a repeated attempt takes the register day again on its own
            // transaction.
            caixa.tomar(t);
            // If the third of five cheques throws, the first two are undone with it, since the
            // commit comes after the loop.
            for (const Cheque& c : cheques)
                baixa(c, destino, t);
        });
    } catch (const AbortoSilencioso&) {
        // Ends without a further message, unlike the handlers below. The two specific types must
        // stay ahead of std::exception, which would otherwise catch them and lose their own title
        // or wording.
        return false;
    } catch (const FalhaMovimento& erro) {
        falhou(erro, QStringLiteral("ERRO GRAVAR MOV. BANC."));
        return false;
    } catch (const ChequeJaMudou& erro) {
        ExibeMsg(erro.mensagem() + QStringLiteral("|Nenhum cheque foi baixado."), QStringLiteral("BAIXAR CHEQUE(S)"),
            MsgErro);
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, QStringLiteral("BAIXAR CHEQUE(S)"));
        return false;
    }
    ExibeMsg(QStringLiteral("Os cheques pré-datados foram baixados com sucesso."), titulo, MsgInformacao);
    return true;
}

// Settles one cheque without touching the bank, so CHAVE_MOV_BANC is not written. A key without a
// row gives false with no message.
bool Baixa_Cheque_Pre(qint64 chave, const QDate& data)
{
    const std::optional<Cheque> c = leCheque(chave);
    if (!c || !Verifica_Acesso(QStringLiteral("CPRE_BX"), true))
        return false;
    // Gives a plain message for the usual case. A cheque settled on another workstation after this
    // read is still stopped by trocaSituacao, whose exception ends in falhou.
    if (c->situacao == QLatin1String("B")) {
        ExibeMsg(QStringLiteral("O cheque já foi baixado. Impossível baixa novamente."), kTituloBaixa, MsgErro);
        return false;
    }
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("A data da baixa deve ser informada."), kTituloBaixa, MsgErro);
        return false;
    }
    if (!caixaAberto(data))
        return false;
    try {
        UnidadeDeTrabalho unidade;
        // The register day is taken before the cheque changes, in the same unit, as in the other
        // settlements here.
        LancamentoNoCaixa(data).tomar(unidade);
        trocaSituacao(*c, QStringLiteral("A"), QStringLiteral("B"), data, unidade);
        Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("BAIXOU O CHEQUE NRO. ") + c->numero, unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, kTituloBaixa);
        return false;
    }
    ExibeMsg(QStringLiteral("O cheque foi baixado com sucesso."), QStringLiteral("BAIXA CHEQUE"), MsgInformacao);
    return true;
}

// Settles as one batch the cheques whose DATA_DEPOSITO equals the given date, and returns how many
// there were. The register that must be open is that of the settlement date, not of the deposit
// date.
int Baixa_Cheques_Por_Vencimento(const QDate& dataBaixa, const QDate& deposito)
{
    if (!Verifica_Acesso(QStringLiteral("CPRE_BX"), true) || !caixaAberto(dataBaixa))
        return 0;
    const LancamentoNoCaixa caixa(dataBaixa);
    QList<Cheque> cheques;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CHAVE_CHEQ_PRE FROM CHEQ_PRE WHERE SITUACAO <> 'B' AND DATA_DEPOSITO = ? ORDER BY "
                       "CHAVE_CHEQ_PRE"),
        { deposito });
    // The full rows are loaded up front, so the count and the "none found" message are known
    // before the question is asked.
    while (q.next()) {
        if (const auto c = leCheque(q.value(0).toLongLong()))
            cheques << *c;
    }
    if (cheques.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhum cheque encontrado com a data de depósito = ")
                + deposito.toString(QStringLiteral("dd/MM/yyyy")),
            kTituloBaixa, MsgErro);
        return 0;
    }
    // Asked before the unit exists, so no transaction stays open while the user thinks.
    if (ExibeMsg(QStringLiteral("Confirma a baixa de cheque por Vcto ?"), QStringLiteral("BAIXA POR VENCIMENTO"),
            MsgPergunta)
        != RespSim)
        return 0;
    try {
        UnidadeDeTrabalho unidade;
        caixa.tomar(unidade);
        for (const Cheque& c : cheques) {
            // The query accepts situations other than "B", so the one just read is passed as the
            // starting point instead of a fixed "A". An empty one is taken as "A" by
            // trocaSituacao. If it has changed since, the whole batch is undone.
            trocaSituacao(c, c.situacao, QStringLiteral("B"), dataBaixa, unidade);
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("BAIXOU O CHEQUE NRO. ") + c.numero, unidade);
        }
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return 0;
    } catch (const std::exception& erro) {
        falhou(erro, kTituloBaixa);
        return 0;
    }
    // The count is padded to three digits: 7 shows as "007".
    ExibeMsg(QStringLiteral("Baixa concluída com sucesso.|Cheque(s) baixado(s): ")
            + QStringLiteral("%1").arg(cheques.size(), 3, 10, QLatin1Char('0')),
        QStringLiteral("BAIXA CHEQUE"), MsgInformacao);
    return static_cast<int>(cheques.size());
}

// DISTINCT gives a document number once even when several payment forms tie the same cheque to it.
// Payables in situations other than "Q" do not count, so cancelling their settlement frees the
// cheque.
QStringList Duplicatas_Pagas_Pelo_Cheque(qint64 chave)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT DISTINCT D.NUMERO_DOC FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG D ON "
                                        "D.CHAVE_DUP_PAG = F.CHAVE_DUP_PAG WHERE F.CHAVE_CHEQ_PRE = ? AND "
                                        "D.SITUACAO = 'Q'"),
            { chave });
    QStringList numeros;
    while (q.next())
        numeros << textoDoCampo(q, 0).trimmed();
    return numeros;
}

// Undoes a settlement: the cheque goes back to "A" with no settlement date, and its deposit
// credit, if it has one, leaves the bank ledger.
bool Cancela_Baixa_Cheque_Pre(qint64 chave)
{
    const std::optional<Cheque> c = leCheque(chave);
    if (!c || !Verifica_Acesso(QStringLiteral("CPRE_CAN_BX"), true))
        return false;
    if (c->situacao != QLatin1String("B")) {
        ExibeMsg(QStringLiteral("O cheque não foi baixado. Impossível cancelar baixa."), kTituloCancelar, MsgErro);
        return false;
    }
    // An early answer, before the credit is looked for; the same test is repeated inside the unit.
    if (const QStringList pagas = Duplicatas_Pagas_Pelo_Cheque(chave); !pagas.isEmpty()) {
        ExibeMsg(recusaDoRepassado(*c, pagas), kTituloCancelar, MsgErro);
        return false;
    }
    // The register of the original settlement date must be open, not today's, because the
    // cancellation changes that day.
    if (!caixaAberto(c->baixa))
        return false;
    // Must come before the unit, because the account of the credit decides which account emUnidade
    // locks.
    const CreditoDoCheque credito = creditoDoCheque(*c);
    if (!credito.recusa.isEmpty()) {
        ExibeMsg(credito.recusa, kTituloCancelar, MsgErro);
        return false;
    }
    const std::optional<Deposito>& deposito = credito.deposito;
    const LancamentoNoCaixa caixa(c->baixa);
    try {
        // Order inside the unit: register day, cheque, payables check, bank credit, audit. An
        // exception at any step undoes the steps before it.
        emUnidade(deposito ? deposito->conta : QString(), [&](TDescTransacao& t) {
            caixa.tomar(t);
            // A null QDate variant writes NULL to BAIXA, so the reopened cheque carries no
            // settlement date.
            trocaSituacao(*c, QStringLiteral("B"), QStringLiteral("A"), QVariant(QMetaType(QMetaType::QDate)), t);
            // A payment made with it meanwhile on another workstation keeps it given.
            {
                // The query function takes no transaction, so emUso puts t in use for it; the
                // inner block ends that use as soon as the check is done.
                const TransacaoEmUso emUso(t);
                if (const QStringList pagas = Duplicatas_Pagas_Pelo_Cheque(chave); !pagas.isEmpty())
                    throw ChequeJaMudou(recusaDoRepassado(*c, pagas));
            }
            if (deposito) {
                // Balances are recomputed while the credit's row still exists, from its date and
                // key onwards, and the row is deleted after that.
                Recalcula_Saldos_Conta(
                    deposito->conta, t, PosicaoLedger { deposito->data, deposito->chave }, { deposito->chave, {} });
                // Removed here or not at all: a credit removed meanwhile undoes the whole unit.
                if (Altera_Se_Na_Situacao(
                        QStringLiteral("DELETE FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { deposito->chave }, t)
                    != 1)
                    throw ChequeJaMudou(QStringLiteral("O crédito bancário do depósito do cheque Nr. ") + c->numero
                        + QStringLiteral(" não foi encontrado."));
                // The link goes back to NULL. If the deleted key stayed on the cheque, a later
                // settlement without deposit could not be cancelled: creditoDoCheque would look
                // for the missing row and refuse.
                AlteraRegistro(QStringLiteral("CHEQ_PRE"), QStringLiteral("CHAVE_MOV_BANC"),
                    QVariant(QMetaType(QMetaType::Int)),
                    Condicao(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { c->chave }), t);
            }
            // Written in the same transaction, so an undone cancellation leaves no audit entry.
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("CANCELOU A BAIXA DO CHEQUE NRO. ") + c->numero, t);
        });
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhou(erro, kTituloCancelar);
        return false;
    }
    ExibeMsg(QStringLiteral("A baixa do cheque foi cancelada com sucesso."), QStringLiteral("CANCELAR BAIXA"),
        MsgInformacao);
    return true;
}

} // namespace pellurix
