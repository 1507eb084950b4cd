/*
 * Writes, reads, deletes and settles the rows of MOV_BANC, the bank ledger, and registers cheque
 * copies for printing. A save or delete first runs its checks outside a transaction, each refusal
 * ending the call, then works with the accounts locked: the register day is taken where needed,
 * the balances are recalculated from the earliest affected position, and the row and its audit
 * entry are written with them. Settling changes the status alone, so it runs in a plain unit of
 * work repeated on conflict. Delete and settle share one conditional update that tells whether the
 * row is still open, already settled or gone. What was read before the transaction is read or
 * tested again inside it, since another workstation may have changed the row.
 */
#include "finance/cash/MovimentoBancario.h"

#include "finance/cash/ChequesImprimir.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTabelaMovimentoBancario = QStringLiteral("MOV_BANC");

// Shows the box and builds the refusal in one step: no key, plus the name of the field at fault,
// so each check in Grava_Movimento_Bancario can return it directly.
ResultadoMovimento recusaMovimentoBancario(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { std::nullopt, campo };
}

void falhouMovimentoBancario(const std::exception& erro, const QString& titulo)
{
    ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
}

// True when the query gives at least one row; the selected value itself is not looked at.
bool existe(const QString& sql, const QVariant& valor)
{
    return Executa_Select(sql, { valor }).next();
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty text give
// nothing rather than 0.
std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The branch written: the number in front of " - " in the combo's text.
QVariant filialDoTexto(const QString& texto)
{
    // "3 - CENTRO" gives 3. A text without the separator is taken whole, so the bare number
    // Le_Movimento_Bancario puts in the field works too.
    const auto n = inteiro(texto.section(QStringLiteral(" - "), 0, 0));
    // With no number the result is a null that still carries the integer type, so FILIAL is
    // written as NULL and not as 0.
    return n ? QVariant(*n) : QVariant(QMetaType(QMetaType::Int));
}

// A row's place in the ledger: its account and, within it, the date and then the key, which orders
// rows of the same day.
struct Linha {
    QString conta;
    QDate data;
    qint64 chave = 0;
};

// Reads where the row stands now, inside the caller's transaction; emUso has to live until the
// select has run. Nothing comes back when the row no longer exists, and each caller decides what
// that means: the save throws, the delete stops.
std::optional<Linha> posicaoGravada(qint64 chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave });
    if (!q.next())
        return std::nullopt;
    return Linha { textoDoCampo(q, 0), q.value(1).toDate(), chave };
}

const QString kTextoBaixadoNaoMuda = QStringLiteral("Movimento bancário \"Baixado\" não pode ser alterado.");

// Picks the point from which an account's balances must be recalculated when a row goes from b to
// a. With no b, or b in another account, that is a's own place. A row moved from 10 March to 5
// March starts at 5 March, and so does one moved from 5 to 10 March, because the balances between
// the two dates change either way.
PosicaoLedger primeiraDe(const Linha& a, const std::optional<Linha>& b)
{
    if (!b || b->conta != a.conta)
        return { a.data, a.chave };
    // An invalid date cannot be placed in the order, so the start falls back to no date and key 0.
    if (!a.data.isValid() || !b->data.isValid())
        return { QDate(), 0 }; // the whole account
    // Pairs compare the date first and the key only on equal dates.
    if (std::pair(b->data, b->chave) < std::pair(a.data, a.chave))
        return { b->data, b->chave };
    return { a.data, a.chave };
}

// The register check of the date and, when it passes, the day the writing unit takes again.
// The document whose settlement, payment, deposit or purchase wrote the movement, in words ("da baixa do documento a
// receber PED01-3/01"): such a movement is what that document received or paid, so it changes and goes only with it.
// Empty when the movement was typed on the bank screen.
QString documentoDoMovimento(qint64 chave)
{
    // One query and one phrase per kind of origin, tried in this order. FIRST 1 keeps the answer
    // to a single document when several point to the same movement, so the message names one of
    // them.
    const struct {
        const char* sql;
        const char* texto;
    } origens[] = {
        { "SELECT FIRST 1 NUMERO_DUPLIC FROM DUP_REC WHERE NUMERO_LCTO_BANC = ?", "da baixa do documento a receber %1" },
        { "SELECT FIRST 1 D.NUMERO_DOC FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG D ON D.CHAVE_DUP_PAG = F.CHAVE_DUP_PAG "
          "WHERE F.CHAVE_MOV_BANC = ?",
            "do pagamento do documento a pagar %1" },
        { "SELECT FIRST 1 NUMERO_CHEQ FROM CHEQ_PRE WHERE CHAVE_MOV_BANC = ?", "do depósito do cheque %1" },
        { "SELECT NUMERO_COMPRA FROM MOV_BANC WHERE CHAVE_MOV_BANC = ? AND NUMERO_COMPRA IS NOT NULL", "da compra %1" },
    };
    for (const auto& o : origens) {
        const QVariant documento = Consulta_Valor_SQL(QString::fromLatin1(o.sql), { chave });
        // A null or blank number does not count as an origin and the search goes on. A cheque 123
        // found by the third query gives "do depósito do cheque 123".
        if (!documento.isNull() && !documento.toString().trimmed().isEmpty())
            return QString::fromUtf8(o.texto).arg(documento.toString().trimmed());
    }
    return {};
}

// Takes the phrase made by documentoDoMovimento, not a bare number: it is set in the middle of the
// sentence, right after "foi gerado".
QString textoDoMovimentoDeDocumento(const QString& documento)
{
    return QStringLiteral("Este lançamento bancário foi gerado ") + documento
        + QStringLiteral(" e só muda com ele.|Para mudar o valor, a conta, a data ou o tipo, ou para excluí-lo, cancele "
                         "a baixa, o pagamento, o depósito ou a compra que o gerou.");
}

// Checks the register day before any transaction starts and, if it is open, returns the object
// whose tomar the writing unit calls later. Both steps are needed: the check alone would not cover
// a day that changes state between the check and the write.
std::optional<LancamentoNoCaixa> caixaAbertoEm(const QDate& data)
{
    if (!Verifica_Caixa_Aberto(data.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return std::nullopt;
    return LancamentoNoCaixa(data);
}

} // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. It also decides what can be saved: Grava_Movimento_Bancario refuses a code that has no
// name here.
const QList<TipoLancamentoBancario>& Tipos_Lancamento_Bancario()
{
    static const QList<TipoLancamentoBancario> tipos { { "DC", "Depósito em cheque" },
        { "DD", "Depósito em dinheiro" }, { "DP", "Despesa à vista" }, { "OU", "Outros" },
        { "PE", "Cheque Pré-emitido" } };
    return tipos;
}

// Blanks around the code are ignored but case is not: " DD " is found, "dd" is not, which is why
// the save turns the code to upper case first. An unknown code gives an empty text, used as the
// sign of an invalid type.
QString Nome_Tipo_Lancamento(const QString& codigo)
{
    for (const auto& t : Tipos_Lancamento_Bancario()) {
        if (codigo.trimmed() == QLatin1String(t.codigo))
            return QString::fromUtf8(t.nome);
    }
    return {};
}

QString Rotulo_Saldo_Conta(const Decimal& saldo)
{
    // Zero is tested first, so a zero balance gets the plain label and neither of the signed ones.
    if (saldo.isZero())
        return QStringLiteral("Saldo");
    return saldo.negativo() ? QStringLiteral("Saldo negativo") : QStringLiteral("Saldo positivo");
}

// Inserts when m.chave is 0 and changes the stored row when it is above 0. The checks run one at a
// time and the first failure ends the call, returning no key and the field at fault. On success
// the key comes back with an empty field name.
ResultadoMovimento Grava_Movimento_Bancario(const MovimentoBancario& m)
{
    const QString conta = m.conta.trimmed().toUpper();
    const QString tituloConta = QStringLiteral("ERRO NR. CONTA");
    if (conta.isEmpty())
        return recusaMovimentoBancario(QStringLiteral("O numero da conta deve ser preenchido."), tituloConta, QStringLiteral("CONTA"));
    if (!existe(QStringLiteral("SELECT 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?"), conta))
        return recusaMovimentoBancario(QStringLiteral("A conta não foi encontrada."), tituloConta, QStringLiteral("CONTA"));
    const QString tituloPlano = QStringLiteral("ERRO PLANO DE CONTA");
    if (m.contaPlano.trimmed().isEmpty())
        return recusaMovimentoBancario(QStringLiteral("O plano de contas deve ser preenchido."), tituloPlano, QStringLiteral("PLANO"));
    const auto plano = inteiro(m.contaPlano);
    // CONTA is compared as a number, so a text that is not an integer is refused without a query,
    // with the same message as a plan that does not exist.
    if (!plano || !existe(QStringLiteral("SELECT 1 FROM CONTAS WHERE CONTA = ?"), *plano))
        return recusaMovimentoBancario(QStringLiteral("O plano de contas não foi encontrada."), tituloPlano, QStringLiteral("PLANO"));
    const QString documento = m.documento.trimmed().toUpper();
    if (documento.isEmpty())
        return recusaMovimentoBancario(QStringLiteral("O número do documento deve ser preenchido."), QStringLiteral("ERRO NR. DOCUMENTO"),
            QStringLiteral("DOCUMENTO"));
    const QString debCred = m.debitoCredito.trimmed().toUpper();
    if (debCred != QLatin1String("D") && debCred != QLatin1String("C"))
        return recusaMovimentoBancario(QStringLiteral("O tipo de lançamento deve ser preenchido.||(Débito / Crédito)."),
            QStringLiteral("ERRO TIPO LANÇAMENTO"), QStringLiteral("DEBCRED"));
    const QString historico = m.historico.trimmed().toUpper();
    if (historico.isEmpty())
        return recusaMovimentoBancario(
            QStringLiteral("O histórico deve ser preenchido."), QStringLiteral("ERRO HISTORICO"), QStringLiteral("HISTORICO"));
    // An empty text and one that cannot be read as a number both end in the same refusal.
    const std::optional<Decimal> lido
        = m.valor.trimmed().isEmpty() ? std::nullopt : lerNumero(Limpa_Valor_Monetario(m.valor.trimmed()));
    if (!lido)
        return recusaMovimentoBancario(QStringLiteral("O valor do documento deve ser preenchido."), QStringLiteral("ERRO VALOR DOC."),
            QStringLiteral("VALOR"));
    // Rounded once, here, so the comparison with the stored VALOR, the ledger entry and the
    // written column use the same cents: 10.005 becomes 10.01.
    const Decimal valor = lido->arredondado(2, Arredondamento::MeioParaCima);
    const auto dataLcto = lerData(m.dataLancamento);
    if (!dataLcto)
        return recusaMovimentoBancario(QStringLiteral("A data do lançamento deve ser preenchida."),
            QStringLiteral("ERRO DATA LANÇAMENTO"), QStringLiteral("DATA_LCTO"));
    const auto dataCaixa = lerData(m.dataCaixa);
    if (!dataCaixa)
        return recusaMovimentoBancario(QStringLiteral("A data do caixa deve ser preenchida."), QStringLiteral("ERRO DATA DO CAIXA"),
            QStringLiteral("DATA_CAIXA"));
    const QString tipo = m.tipo.trimmed().toUpper();
    // A deposit's money leaves the till: its register day is checked, and held by the writing unit.
    std::optional<LancamentoNoCaixa> caixa;
    // The assignment inside the condition is intended: it runs just for DD and DC, and an empty
    // result means the day was refused. For the other types caixa stays empty and the unit skips
    // tomar.
    if ((tipo == QLatin1String("DD") || tipo == QLatin1String("DC")) && !(caixa = caixaAbertoEm(*dataCaixa)))
        return { std::nullopt, QStringLiteral("DATA_CAIXA") };
    if (Nome_Tipo_Lancamento(tipo).isEmpty())
        return recusaMovimentoBancario(QStringLiteral("O tipo do lançamento deve ser preenchida."), QStringLiteral("ERRO TIPO LANÇAMENTO"),
            QStringLiteral("TIPO"));

    // A movement a document wrote keeps what its document received or paid: only its texts change here.
    if (m.chave > 0) {
        QSqlQuery gravado = Executa_Select(QStringLiteral("SELECT NUMERO_CONTA, VALOR, DATA_LCTO, DEBITO_CREDITO, "
                                                          "TIPO_LANCAMENTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"),
            { m.chave });
        // next() must come first, as it places the query on the row the other terms read. The
        // typed side is already trimmed, in upper case and rounded, so a mere difference of
        // spacing or case in what was typed does not count as a change of money.
        const bool mudaDinheiro = gravado.next()
            && (textoDoCampo(gravado, 0).trimmed() != conta || decimalDoCampo(gravado, 1) != valor
                || gravado.value(2).toDate() != *dataLcto || textoDoCampo(gravado, 3).trimmed() != debCred
                || textoDoCampo(gravado, 4).trimmed() != tipo);
        // The origin is looked up only when one of the five compared columns changes, so an edit
        // of the document number, history, plan, branch or register date goes through without
        // these queries.
        if (const QString origem = mudaDinheiro ? documentoDoMovimento(m.chave) : QString(); !origem.isEmpty())
            return recusaMovimentoBancario(
                textoDoMovimentoDeDocumento(origem), QStringLiteral("ERRO ALTERAR MOV. BANCÁRIO"), QStringLiteral("VALOR"));
    }
    const QString auditoria = documento + QStringLiteral(" - VALOR : ") + m.valor.trimmed();
    const QVariant filial = filialDoTexto(m.filial);
    qint64 chave = m.chave;
    try {
        // The account the row was in is locked too: its ledger loses the row.
        QStringList contas { conta };
        if (chave > 0) {
            // Read before the lock, only to know which other account to lock. The row's position
            // is read again inside the unit, and that later reading is the one the balances use.
            const QString anterior = Consulta_Valor_SQL(
                QStringLiteral("SELECT NUMERO_CONTA FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave })
                                         .toString()
                                         .trimmed();
            contas << anterior;
        }
        Com_Contas_Travadas(contas, [&](TDescTransacao& t) {
            if (caixa)
                caixa->tomar(t);
            std::optional<Linha> antes;
            // Tests m.chave and not chave, which the insert branch overwrites: were this block run
            // a second time, a new movement would otherwise pass for an existing one.
            if (m.chave > 0) {
                antes = posicaoGravada(m.chave, t);
                // The row was deleted after the screen loaded it. Throwing leaves the unit before
                // any balance or column has been written.
                if (!antes)
                    throw Erro(QStringLiteral("Chave do Movimento Bancário não localizada."));
                chave = m.chave;
            } else {
                chave = Proxima_Chave_Generator(
                    QStringLiteral("GEN_MOV_BANC_CHAVE"), kTabelaMovimentoBancario, QStringLiteral("CHAVE_MOV_BANC"));
            }
            // The balances first, the row after (see MudancaLedger).
            const Decimal comSinal = debCred == QLatin1String("C") ? valor : -valor;
            const LinhaLedger entra { chave, *dataLcto, comSinal };
            const Linha agora { conta, *dataLcto, chave };
            // The key to leave out of the old ledger exists only for a change; an insert takes
            // nothing out.
            const std::optional<qint64> sai = antes ? std::optional<qint64>(chave) : std::nullopt;
            // A change of account touches two ledgers: the old one loses the row from its stored
            // position on, the new one gains it from its new position on. Neither call mentions
            // the other side, since each account has its own running balance.
            if (antes && antes->conta != conta) {
                Recalcula_Saldos_Conta(antes->conta, t, PosicaoLedger { antes->data, antes->chave }, { sai, {} });
                Recalcula_Saldos_Conta(conta, t, PosicaoLedger { agora.data, agora.chave }, { {}, entra });
            } else {
                // Within one account a single pass does both, taking out the old entry and putting
                // in the new one, from the earlier of the two places.
                Recalcula_Saldos_Conta(conta, t, primeiraDe(agora, antes), { sai, entra });
            }
            if (antes) {
                const Condicao onde(QStringLiteral(" where CHAVE_MOV_BANC = ?"), { chave });
                // SALDO and SITUACAO are left out on purpose of the columns set here: an edit must
                // not overwrite the balance or the status with what the screen held.
                const QList<std::pair<QString, QVariant>> colunas { { QStringLiteral("NUMERO_CONTA"), conta },
                    { QStringLiteral("NUMERO_DOC"), documento }, { QStringLiteral("VALOR"), QVariant::fromValue(valor) },
                    { QStringLiteral("DATA_LCTO"), *dataLcto }, { QStringLiteral("DATA_CAIXA"), *dataCaixa },
                    { QStringLiteral("CONTA_PLANO"), *plano }, { QStringLiteral("HISTORICO"), historico },
                    { QStringLiteral("DEBITO_CREDITO"), debCred }, { QStringLiteral("TIPO_LANCAMENTO"), tipo },
                    { QStringLiteral("FILIAL"), filial } };
                for (const auto& [coluna, novo] : colunas)
                    AlteraRegistro(kTabelaMovimentoBancario, coluna, novo, onde, t);
                Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU MOVIMENTO BANCÁRIO / ") + auditoria, t);
            } else {
                // A new row needs its own balance in the insert: the balance just before its place
                // plus its signed amount. With 1000.00 before it, a debit of 150.00 is stored with
                // 850.00.
                const Decimal saldo = Saldo_Antes_De(conta, PosicaoLedger { agora.data, agora.chave }, t) + comSinal;
                InsereRegisto(kTabelaMovimentoBancario,
                    { QStringLiteral("CHAVE_MOV_BANC"), QStringLiteral("NUMERO_CONTA"), QStringLiteral("NUMERO_DOC"),
                        QStringLiteral("VALOR"), QStringLiteral("DATA_LCTO"), QStringLiteral("DATA_CAIXA"),
                        QStringLiteral("CONTA_PLANO"), QStringLiteral("HISTORICO"), QStringLiteral("SALDO"),
                        QStringLiteral("DEBITO_CREDITO"), QStringLiteral("TIPO_LANCAMENTO"), QStringLiteral("SITUACAO"),
                        QStringLiteral("FILIAL") },
                    { chave, conta, documento, QVariant::fromValue(valor), *dataLcto, *dataCaixa, *plano, historico,
                        QVariant::fromValue(saldo), debCred, tipo, QStringLiteral("AB"), filial },
                    t);
                Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INCLUIU MOVIMENTO BANCÁRIO / ") + auditoria, t);
            }
        });
        return { chave, {} };
    } catch (const AbortoSilencioso&) {
        // Ends without a box, unlike the handler below, but still returns no key, so the caller
        // cannot take it for a save.
        return { std::nullopt, QStringLiteral("VALOR") };
    } catch (const std::exception& erro) {
        falhouMovimentoBancario(erro, QStringLiteral("ERRO GRAVAR MOV. BANCÁRIO"));
        return { std::nullopt, QStringLiteral("VALOR") };
    }
}

// Tests and takes the row in one statement, so no other workstation can settle it between the two.
// With baixar the row becomes 'OK'; without it SITUACAO is set to itself, which changes no value
// but holds the row until the transaction ends. Must run inside the unit that goes on to write.
TomadaMovimento Toma_Movimento_Nao_Baixado(qint64 chave, bool baixar, TDescTransacao& transacao)
{
    // IS DISTINCT FROM also matches a row whose SITUACAO is NULL; a plain <> would skip it and the
    // movement could not be taken.
    const QString sql = baixar ? QStringLiteral("UPDATE MOV_BANC SET SITUACAO = 'OK' WHERE CHAVE_MOV_BANC = ? AND "
                                                "SITUACAO IS DISTINCT FROM 'OK'")
                               : QStringLiteral("UPDATE MOV_BANC SET SITUACAO = SITUACAO WHERE CHAVE_MOV_BANC = ? AND "
                                                "SITUACAO IS DISTINCT FROM 'OK'");
    if (Altera_Se_Na_Situacao(sql, { chave }, transacao) > 0)
        return TomadaMovimento::Tomada;
    // No row was updated, so the row is read in the same transaction to learn why: it is gone, or
    // it is already settled.
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT SITUACAO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave });
    if (!q.next())
        return TomadaMovimento::Excluida;
    if (textoDoCampo(q, 0).trimmed() == QLatin1String("OK"))
        return TomadaMovimento::Baixada;
    // Changed otherwise by a transaction that committed while this one waited for the row: taken again.
    throw LinhaRegravada(QStringLiteral("O movimento bancário foi alterado em outra estação."));
}

// Fills the structure as the screen holds it, with amount and dates as text, so that the result
// can be handed back to Grava_Movimento_Bancario, which parses them again. Nothing comes back when
// the key has no row.
std::optional<MovimentoBancario> Le_Movimento_Bancario(qint64 chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FILIAL, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, "
                                                "TIPO_LANCAMENTO, DEBITO_CREDITO, CONTA_PLANO, HISTORICO, SITUACAO, "
                                                "SALDO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    MovimentoBancario m;
    m.chave = chave;
    m.filial = textoDoCampo(q, 0);
    m.conta = textoDoCampo(q, 1);
    m.documento = textoDoCampo(q, 2);
    m.valor = formatarComMascara(decimalDoCampo(q, 3), QStringLiteral(",##0.00"));
    m.dataLancamento = q.value(4).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    m.dataCaixa = q.value(5).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    m.tipo = textoDoCampo(q, 6);
    m.debitoCredito = textoDoCampo(q, 7);
    m.contaPlano = textoDoCampo(q, 8);
    m.historico = textoDoCampo(q, 9);
    m.situacao = textoDoCampo(q, 10);
    m.saldo = decimalDoCampo(q, 11);
    return m;
}

// Checks in order the row, the access right, the status, the origin, the register day and the
// user's answer, and only then opens the unit. The balances are corrected before the row goes.
bool Exclui_Movimento_Bancario(qint64 chave)
{
    // A key of 0 or less, a movement not yet saved, is treated as not found without a query.
    const std::optional<MovimentoBancario> m = chave > 0 ? Le_Movimento_Bancario(chave) : std::nullopt;
    const QString titulo = QStringLiteral("ERRO MOV. BANCÁRIO");
    if (!m) {
        ExibeMsg(QStringLiteral("Chave do Movimento Bancário não localizada."), titulo, MsgErro);
        return false;
    }
    if (!Verifica_Acesso(QStringLiteral("MBC_EXC"), true))
        return false;
    if (m->situacao == QLatin1String("OK")) {
        ExibeMsg(kTextoBaixadoNaoMuda, titulo, MsgErro);
        return false;
    }
    if (const QString origem = documentoDoMovimento(chave); !origem.isEmpty()) {
        ExibeMsg(textoDoMovimentoDeDocumento(origem), QStringLiteral("EXCLUIR MOV. BANCÁRIO"), MsgErro);
        return false;
    }
    // Here the register day is required for every type of movement, whereas the save asks for it
    // just for DD and DC.
    const std::optional<LancamentoNoCaixa> caixa = caixaAbertoEm(*lerData(m->dataCaixa));
    if (!caixa)
        return false;
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o lançamento atual"), QStringLiteral("EXCLUIR MOV. BANCÁRIO"),
            MsgPergunta)
        != RespSim)
        return false;
    try {
        // Declared outside the block so the outcome survives it: the message about a settled
        // movement is shown after the unit has ended, not while the accounts are locked.
        TomadaMovimento tomada = TomadaMovimento::Tomada;
        Com_Contas_Travadas({ m->conta }, [&](TDescTransacao& t) {
            caixa->tomar(t);
            // Compensated on another workstation since it was loaded: a compensated movement stays.
            if ((tomada = Toma_Movimento_Nao_Baixado(chave, false, t)) != TomadaMovimento::Tomada)
                return;
            const std::optional<Linha> linha = posicaoGravada(chave, t);
            if (!linha)
                return; // deleted meanwhile
            // The recalculation gets the key as the entry that leaves and no entry that comes in,
            // starting at the row's stored place, since the balances before it do not change.
            Recalcula_Saldos_Conta(linha->conta, t, PosicaoLedger { linha->data, linha->chave }, { chave, {} });
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EXCLUIU MOVIMENTO BANCÁRIO / ") + m->documento + QStringLiteral(" - VALOR : ") + m->valor,
                t);
            ExcluiRegistro(kTabelaMovimentoBancario, Condicao(QStringLiteral(" where CHAVE_MOV_BANC = ?"), { chave }), t);
        });
        if (tomada == TomadaMovimento::Baixada) {
            ExibeMsg(kTextoBaixadoNaoMuda, titulo, MsgErro);
            return false;
        }
        // Also reached when another workstation had already deleted the row: it is gone, as asked,
        // and nothing more was written.
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhouMovimentoBancario(erro, QStringLiteral("ERRO EXCLUIR MOV. BANC."));
        return false;
    }
}

// Sets the status to 'OK' and writes the audit entry, both in one unit. Amount, account and date
// stay the same, so no balance is recalculated and no account is locked.
bool Baixa_Movimento_Bancario(qint64 chave)
{
    const std::optional<MovimentoBancario> m = Le_Movimento_Bancario(chave);
    if (!m || !Verifica_Acesso(QStringLiteral("MBC_COMP"), true))
        return false;
    const std::optional<LancamentoNoCaixa> caixa = caixaAbertoEm(*lerData(m->dataCaixa));
    if (!caixa)
        return false;
    const QString titulo = QStringLiteral("ERRO BAIXAR MOV. BANC.");
    // Spares the user the question when the loaded row is already settled; the decision that
    // counts is taken again by the conditional update below.
    if (m->situacao == QLatin1String("OK")) {
        ExibeMsg(QStringLiteral("O lançamento já foi baixado."), titulo, MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja baixar o lançamento?"), QStringLiteral("COMPENSAR MOV. BANC."), MsgPergunta)
        != RespSim)
        return false;
    try {
        // Another workstation compensating, editing or deleting it meanwhile: decided on the row the unit holds.
        const TomadaMovimento tomada = Repete_Se_Conflito([&] {
            // The unit is created inside the repeated block, so each attempt starts with a fresh
            // transaction and takes the register day and the row again.
            UnidadeDeTrabalho unidade;
            caixa->tomar(unidade);
            const TomadaMovimento t = Toma_Movimento_Nao_Baixado(chave, true, unidade);
            // Leaves without commit: a row already settled or deleted gets no audit entry.
            if (t != TomadaMovimento::Tomada)
                return t;
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("BAIXOU O CHEQUE NRO. ") + m->documento, unidade);
            unidade.commit();
            return t;
        });
        // The messages wait until the unit has closed, so no lock is held while a box is on
        // display.
        if (tomada == TomadaMovimento::Baixada)
            ExibeMsg(QStringLiteral("O lançamento já foi baixado."), titulo, MsgErro);
        else if (tomada == TomadaMovimento::Excluida)
            ExibeMsg(QStringLiteral("Chave do Movimento Bancário não localizada."), titulo, MsgErro);
        return tomada == TomadaMovimento::Tomada;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        falhouMovimentoBancario(erro, titulo);
        return false;
    }
}

// Records a movement's cheque in the table of cheques to print. True means that the cheque is on
// record, whether inserted now or found there already; a refusal, a "no" to the first question or
// a failed write gives false.
bool Registra_Cheque_Copia(const MovimentoBancario& m)
{
    const QString titulo = QStringLiteral("ERRO IMPRIMIR CHEQUE");
    if (!Verifica_Acesso(QStringLiteral("CHQIMP_IMP"), true))
        return false;
    const QString documento = m.documento.trimmed();
    if (documento.isEmpty()) {
        ExibeMsg(QStringLiteral("O Nr. Cheque deve ser informado !"), titulo, MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja imprimir o cheque número ") + documento + QStringLiteral(" agora?"),
            QStringLiteral("IMPRIMIR CHEQUE"), MsgPergunta)
        != RespSim)
        return false;
    if (m.tipo.trimmed().toUpper() != QLatin1String("OU")) {
        ExibeMsg(QStringLiteral("Somente é possível imprimir copia de cheque com tipo de lançamento igual a \"Outros\" !"),
            titulo, MsgErro);
        return false;
    }
    const std::optional<QString> numero = Numero_Cheque_12(documento);
    if (!numero) {
        ExibeMsg(QStringLiteral("O Nr. Cheque deve ser informado !"), titulo, MsgErro);
        return false;
    }
    // A cheque already on record is not inserted twice: the call succeeds at once, without the
    // payee question or a new audit entry.
    if (Cheque_Existe(*numero))
        return true;
    // Answering yes makes the history text the payee, in upper case and cut to 50 characters. Any
    // other answer does not cancel: it stores a single blank as payee.
    const QString nominal = ExibeMsg(QStringLiteral("Cheque nominal a\"") + m.historico.trimmed() + QStringLiteral("\" ?"),
                                QStringLiteral("IMPRIMIR CHEQUE"), MsgPergunta)
            == RespSim
        ? m.historico.trimmed().toUpper().left(50)
        : QStringLiteral(" ");
    ChequeImprimir c;
    c.conta = m.conta.trimmed().toUpper();
    c.numero = *numero;
    // A date that cannot be read does not stop the cheque; it goes on with a null date.
    c.emissao = lerData(m.dataLancamento).value_or(QDate());
    c.nominal = nominal;
    c.valor = Valor_Texto_Para_Float(m.valor).arredondado(2, Arredondamento::MeioParaCima);
    c.situacao = QStringLiteral("D");
    c.tipo = QStringLiteral("I");
    try {
        // The cheque and its audit entry share the unit, so a failure of either leaves neither.
        UnidadeDeTrabalho unidade;
        Insere_Cheque_Imprimir(c, unidade);
        Auditoria_Sistema(QStringLiteral("I"),
            QStringLiteral("INCLUIU CÓPIA DE CHEQUE / ") + documento + QStringLiteral(" - CONTA : ") + c.conta, unidade);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO EMITIR CHEQUE"),
            MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Cheque emitido com sucesso.||Número do cheque: ") + documento + QStringLiteral("."),
        QStringLiteral("EMITIR CHEQUE"), MsgInformacao);
    return true;
}

// Suggests the highest movement key plus one: 41 gives "42", and a null maximum counts as 0 and
// gives "1". It reserves nothing, so two screens open together can be offered the same number; the
// row's own key comes from the generator on saving.
QString Propoe_Numero_Documento()
{
    return QString::number(MostraCampo_Max(kTabelaMovimentoBancario, QStringLiteral("CHAVE_MOV_BANC")).toLongLong() + 1);
}

} // namespace pellurix
