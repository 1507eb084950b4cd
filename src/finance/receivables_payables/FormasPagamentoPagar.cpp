/*
 * Carries the payment rows of a payable's settlement from the typed grid to the database and back
 * out again. The checks run first, outside any unit of work, and each shows its own box and
 * returns the place to focus. Inside the caller's unit, a bank row is debited first, because the
 * key of that movement is then stored in the payment-form row, while a client's cheque is marked
 * as passed on. Cancelling reads those stored keys to find what to reverse, so they are the sole
 * link between a payable and its movements and cheques. Failures in the writes are thrown, and
 * undoing the unit is left to the caller.
 */
#include "finance/receivables_payables/FormasPagamentoPagar.h"

#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

const QString kTituloCheque = QStringLiteral("ERRO CHEQUE PRÉ-DATADO");

// The form tests and the stored code rest on these two characters, so the number needs its leading
// zero: "2 - Cheque" gives "2 ", which matches no form.
QString numeroDaForma(const QString& forma)
{
    return forma.trimmed().left(2);
}

// Shows the box and hands back the focus in one call, so a check can refuse with a single return
// and stop at its first failure.
std::optional<FocoForma> recusaFormasPagamentoPagar(
    const QString& texto, const QString& titulo, int linha, const QString& controle)
{
    ExibeMsg(texto, titulo, MsgErro);
    return FocoForma { linha, controle };
}

QString valorTexto(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

// A settled payable outside `chaves` whose forms hold the movement or the cheque.
bool outraDuplicataUsa(const QString& coluna, qint64 chave, const QList<qint64>& chaves, TDescTransacao& t)
{
    const TransacaoEmUso emUso(t);
    // A column name cannot be bound as a parameter, so it is joined into the text and must be a
    // literal from the code; the key itself is bound.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT F.CHAVE_DUP_PAG FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG D ON "
                                                "D.CHAVE_DUP_PAG = F.CHAVE_DUP_PAG WHERE F.")
            + coluna + QStringLiteral(" = ? AND D.SITUACAO = 'Q'"),
        { chave });
    // Payables being undone together do not count as other users, so one key outside the list is
    // enough to answer.
    while (q.next()) {
        if (!chaves.contains(q.value(0).toLongLong()))
            return true;
    }
    return false;
}

} // namespace

const QStringList& Formas_Baixa_Pagar()
{
    static const QStringList formas { QStringLiteral("01 - Carteira Dinheiro"), QStringLiteral("02 - Cheque Emitido"),
        QStringLiteral("03 - Cheque de Cliente a Vista"), QStringLiteral("04 - Cheque de Cliente pre-datado"),
        QStringLiteral("05 - Transação Bancária"), QStringLiteral("06 - PIX") };
    return formas;
}

const QStringList& Formas_Baixa_Pagar_Marcadas()
{
    // "05" has another text here but the same number, so it is checked, debited and stored exactly
    // as the single settlement's "05 - Transação Bancária".
    static const QStringList formas { QStringLiteral("01 - Carteira Dinheiro"), QStringLiteral("02 - Cheque Emitido"),
        QStringLiteral("03 - Cheque de Cliente a Vista"), QStringLiteral("04 - Cheque de Cliente pre-datado"),
        QStringLiteral("05 - Débito Automático") };
    return formas;
}

QString Codigo_Tipo_Pagamento(const QString& forma)
{
    static const char* const codigos[] = { "D", "E", "V", "P", "A", "X" };
    const QString numero = numeroDaForma(forma);
    bool ok = false;
    const int n = numero.toInt(&ok);
    // The size test keeps a lone digit out: "05" takes index 4 and gives "A", while "5", "00" and
    // "07" give "O". The range test also guards the array index.
    return ok && numero.size() == 2 && n >= 1 && n <= 6 ? QLatin1String(codigos[n - 1]) : QStringLiteral("O");
}

bool Forma_Do_Caixa_Pagar(const QString& forma)
{
    const QString n = numeroDaForma(forma);
    return n == QLatin1String("01") || n == QLatin1String("03");
}

// The bank checks, the accounts to lock and the stored account all ask this one test, so changing
// the forms it accepts changes the three together.
bool Forma_Bancaria_Pagar(const QString& forma)
{
    const QString n = numeroDaForma(forma);
    return n == QLatin1String("02") || n == QLatin1String("05");
}

bool Forma_Cheque_Cliente_Pagar(const QString& forma)
{
    return numeroDaForma(forma) == QLatin1String("04");
}

std::optional<FocoForma> Valida_Formas_Numeradas(const QList<FormaPagamentoPagar>& formas)
{
    for (int i = 0; i < formas.size(); ++i) {
        const QString forma = formas[i].forma.trimmed();
        // The empty test comes first because at(0) on an empty string is out of range. Just the
        // first character is looked at, so "9 - X" passes here and would be stored as "O".
        if (forma.isEmpty() || !forma.at(0).isDigit())
            return recusaFormasPagamentoPagar(
                QStringLiteral("Forma de pagamento (") + forma + QStringLiteral(") inválida."),
                QStringLiteral("ERRO FORMA DE PAGAMENTO"), i, QStringLiteral("FORMA"));
    }
    return std::nullopt;
}

std::optional<FocoForma> Valida_Dados_Bancarios(const QList<FormaPagamentoPagar>& formas)
{
    for (int i = 0; i < formas.size(); ++i) {
        const FormaPagamentoPagar& f = formas[i];
        // Rows of other forms are skipped whatever their bank fields hold; Grava_Forma_Pagar
        // leaves a typed account out of them as well.
        if (!Forma_Bancaria_Pagar(f.forma))
            continue;
        if (f.contaBancaria.trimmed().isEmpty())
            return recusaFormasPagamentoPagar(QStringLiteral("A conta bancária deve ser preenchida."),
                QStringLiteral("ERRO CONTA BANCÁRIA"), i, QStringLiteral("CONTA_BANC"));
        if (f.documentoBancario.trimmed().isEmpty())
            return recusaFormasPagamentoPagar(QStringLiteral("Nr. doc bancário deve ser preenchida."),
                QStringLiteral("ERRO NR. DOC. BANCÁRIO"), i, QStringLiteral("DOC_BANC"));
        if (f.historico.trimmed().isEmpty())
            return recusaFormasPagamentoPagar(QStringLiteral("O histórico deve ser preenchida."),
                QStringLiteral("ERRO NO HISTÓRICO"), i, QStringLiteral("HISTORICO"));
        // The row is the bank's debit: nothing paid by it is no movement of the account.
        if (f.valor.isZero())
            return recusaFormasPagamentoPagar(QStringLiteral("O valor da forma de pagamento (") + f.forma.trimmed()
                    + QStringLiteral(") é 0,00: nada sai do banco por ela.|Informe o valor pago por ela ou retire a "
                                     "linha."),
                QStringLiteral("ERRO VALOR FORMA DE PAGAMENTO"), i, QStringLiteral("VALOR"));
    }
    return std::nullopt;
}

std::optional<FocoForma> Valida_Cheques_Cliente(const QList<FormaPagamentoPagar>& formas)
{
    for (int i = 0; i < formas.size(); ++i) {
        const FormaPagamentoPagar& f = formas[i];
        if (!Forma_Cheque_Cliente_Pagar(f.forma))
            continue;
        // 0 is the row's default and means no cheque was chosen. A key that finds no cheque gets
        // the same message below.
        if (f.chequeCliente <= 0)
            return recusaFormasPagamentoPagar(
                QStringLiteral("O cheque pré-datado deve ser informado."), kTituloCheque, i, QStringLiteral("CHEQUE"));
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT VALOR_CHEQ, SITUACAO, NUMERO_CHEQ FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"),
            { f.chequeCliente });
        if (!q.next())
            return recusaFormasPagamentoPagar(
                QStringLiteral("O cheque pré-datado deve ser informado."), kTituloCheque, i, QStringLiteral("CHEQUE"));
        // A cheque already settled or passed on is no longer the business's to pay with.
        if (q.value(1).toString().trimmed() == QLatin1String("B"))
            return recusaFormasPagamentoPagar(QStringLiteral("O cheque pré-datado nr. ")
                    + q.value(2).toString().trimmed() + QStringLiteral(" já foi baixado ou repassado."),
                kTituloCheque, i, QStringLiteral("CHEQUE"));
        const Decimal valorCheque = decimalDoCampo(q, 0);
        // Both sides are rounded to cents, half up, before they are compared: a cheque of 100.004
        // matches a payment of 100.00, while 100.005 becomes 100.01 and is refused.
        if (valorCheque.arredondado(2, Arredondamento::MeioParaCima)
            != f.valor.arredondado(2, Arredondamento::MeioParaCima))
            return recusaFormasPagamentoPagar(
                QStringLiteral("O valor do cheque pré-datado é diferente|do valor pago.||Valor cheque "
                               "pré-datado: ")
                    + valorTexto(valorCheque) + QStringLiteral("|Valor pago: ") + valorTexto(f.valor),
                kTituloCheque, i, QStringLiteral("VALOR"));
        // Looks back at earlier rows only, so the repeated row is the one focused: with cheque 15
        // in rows 0 and 2, row 0 passes and row 2 is refused. The query still stands on this row's
        // cheque, which gives its number for the message.
        for (int j = 0; j < i; ++j) {
            if (Forma_Cheque_Cliente_Pagar(formas[j].forma) && formas[j].chequeCliente == f.chequeCliente)
                return recusaFormasPagamentoPagar(QStringLiteral("O cheque pré-datado nr. ")
                        + q.value(2).toString().trimmed() + QStringLiteral(" foi informado mais de uma vez."),
                    kTituloCheque, i, QStringLiteral("CHEQUE"));
        }
    }
    return std::nullopt;
}

// Covers rows of every form, while the bank check refuses just an exact zero. A zero passes here,
// so a cash row of 0.00 is accepted.
std::optional<FocoForma> Valida_Valores_Nao_Negativos(const QList<FormaPagamentoPagar>& formas)
{
    for (int i = 0; i < formas.size(); ++i) {
        if (formas[i].valor.negativo())
            return recusaFormasPagamentoPagar(QStringLiteral("O valor da forma de pagamento (")
                    + formas[i].forma.trimmed() + QStringLiteral(") não pode ser negativo: ")
                    + valorTexto(formas[i].valor) + QLatin1Char('.'),
                QStringLiteral("ERRO VALOR FORMA DE PAGAMENTO"), i, QStringLiteral("VALOR"));
    }
    return std::nullopt;
}

bool Confere_Desconto_Pagar(const Decimal& valor, const Decimal& acrescimos, const Decimal& descontos)
{
    // Equality passes: 100.00 plus 5.00 of surcharges takes a discount of 105.00, leaving nothing
    // to pay, while 105.01 is refused.
    if (descontos <= valor + acrescimos)
        return true;
    ExibeMsg(QStringLiteral("O desconto (") + valorTexto(descontos)
            + QStringLiteral(") é maior que o valor a pagar do documento (") + valorTexto(valor + acrescimos)
            + QStringLiteral(").|Nenhum pagamento pode ser negativo."),
        QStringLiteral("ERRO DESCONTO"), MsgErro);
    return false;
}

Decimal Total_Formas_Pagar(const QList<FormaPagamentoPagar>& formas)
{
    Decimal total;
    for (const FormaPagamentoPagar& f : formas)
        total += f.valor;
    return total;
}

// The test is one of the form predicates, such as Forma_Do_Caixa_Pagar, and is called without a
// null check. No rows give false.
bool Possui_Forma(const QList<FormaPagamentoPagar>& formas, bool (*tipo)(const QString&))
{
    return std::any_of(formas.begin(), formas.end(), [tipo](const FormaPagamentoPagar& f) { return tipo(f.forma); });
}

QStringList Contas_Das_Formas(const QList<FormaPagamentoPagar>& formas)
{
    QStringList contas;
    for (const FormaPagamentoPagar& f : formas) {
        // An account used by two rows is listed twice. It is trimmed as in Lanca_Debito_Pagar, so
        // the name handed out for locking is the name debited.
        if (Forma_Bancaria_Pagar(f.forma))
            contas << f.contaBancaria.trimmed();
    }
    return contas;
}

// The amount and the plan account come from the arguments, not from the row's own valor and
// contaCaixa, so the caller decides what is booked and must pass the right ones.
qint64 Lanca_Debito_Pagar(const FormaPagamentoPagar& f, const Decimal& valor, const QDate& data, int contaPlano,
    int filial, TDescTransacao& t)
{
    // Prepared once so that the movement and its audit text carry the same document, in capitals
    // and at most 12 characters.
    const QString documento = f.documentoBancario.trimmed().toUpper().left(12);
    // The fields are filled by position, with the payment date given twice, so a reordering of
    // CreditoBancario's members would shift values here.
    const CreditoBancario debito { f.contaBancaria.trimmed(), documento, valor, data, data, contaPlano,
        f.historico.trimmed().toUpper().left(60),
        numeroDaForma(f.forma) == QLatin1String("02") ? QStringLiteral("PE") : QStringLiteral("OU"), filial };
    return Lanca_Debito_Bancario(debito,
        QStringLiteral("INCLUIU MOV. BANCÁRIO REF. BX PAGAR / ") + documento + QStringLiteral(" - VALOR : ")
            + valorTexto(valor),
        t);
}

void Grava_Forma_Pagar(qint64 chaveDupPag, int ordem, const FormaPagamentoPagar& f, const Decimal& valor,
    qint64 chaveMovimento, TDescTransacao& t)
{
    // The cheque and the account are kept only for the forms that use them, so values left in the
    // row from an earlier choice of form are not stored. A cheque key of 0 reads as none, since
    // the undoing takes only keys above 0. The movement key is written as given, so it must be
    // this row's own debit or a value that is not above 0.
    InsereRegisto(QStringLiteral("DUP_PAG_TIPO_PGTO"),
        { QStringLiteral("CHAVE_DUP_PAG"), QStringLiteral("ORDEM"), QStringLiteral("TIPO_PAGTO"),
            QStringLiteral("VALOR_PAGO"), QStringLiteral("CHAVE_CHEQ_PRE"), QStringLiteral("CHAVE_MOV_BANC"),
            QStringLiteral("CONTA_BANCARIA") },
        { chaveDupPag, ordem, Codigo_Tipo_Pagamento(f.forma), QVariant::fromValue(valor),
            Forma_Cheque_Cliente_Pagar(f.forma) ? f.chequeCliente : 0, chaveMovimento,
            Forma_Bancaria_Pagar(f.forma) ? f.contaBancaria.trimmed().left(10) : QString() },
        t);
}

void Repassa_Cheque_Cliente(qint64 chaveCheque, int fornecedor, const QDate& data, TDescTransacao& t)
{
    // The test for "A" is part of the update itself, so two settlements cannot both take the
    // cheque: the second changes no row and throws. A key that does not exist ends in the same
    // error.
    if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE CHEQ_PRE SET CODIGO_FORNEC = ?, SITUACAO = 'B', BAIXA = ? WHERE "
                                             "CHAVE_CHEQ_PRE = ? AND SITUACAO = 'A'"),
            { fornecedor, data, chaveCheque }, t)
        != 1)
        throw Erro(QStringLiteral("O cheque pré-datado de cliente (chave ") + QString::number(chaveCheque)
            + QStringLiteral(") já foi baixado ou repassado."));
}

// Works in three passes: collect the movements and cheques of all the payables, reverse each one,
// then delete the form rows the keys were read from. A refusal can come after some movements have
// already left the ledger, so the caller must roll the whole unit back when this throws.
void Desfaz_Formas_Pagar(const QList<qint64>& chaves, TDescTransacao& t)
{
    // Each key is held once, however many payables share it: if payables 10 and 11 were both paid
    // by movement 7, it is removed from the ledger a single time.
    QList<qint64> movimentos, cheques;
    for (const qint64 chave : chaves) {
        const TransacaoEmUso emUso(t);
        // The left join keeps forms with no bank movement, whose cheques must still be found;
        // their situation comes back null, reads as empty text and so never equals "OK".
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT F.CHAVE_MOV_BANC, F.CHAVE_CHEQ_PRE, M.SITUACAO FROM "
                                                    "DUP_PAG_TIPO_PGTO F LEFT JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = "
                                                    "F.CHAVE_MOV_BANC WHERE F.CHAVE_DUP_PAG = ? ORDER BY F.ORDEM"),
            { chave });
        while (q.next()) {
            if (q.value(2).toString().trimmed() == QLatin1String("OK"))
                throw Erro(QStringLiteral("O movimento bancário desta baixa já foi compensado. Impossível cancelar."));
            if (const qint64 m = q.value(0).toLongLong(); m > 0 && !movimentos.contains(m))
                movimentos << m;
            if (const qint64 c = q.value(1).toLongLong(); c > 0 && !cheques.contains(c))
                cheques << c;
        }
    }
    // A movement or cheque is undone whole, never cut to a share: every payable it paid must be among `chaves`.
    for (const qint64 m : movimentos) {
        if (outraDuplicataUsa(QStringLiteral("CHAVE_MOV_BANC"), m, chaves, t))
            throw Erro(QStringLiteral("O movimento bancário desta baixa pagou outra duplicata baixada em outra "
                                      "estação.|Impossível cancelar."));
        Exclui_Movimento_Do_Ledger(m, t);
    }
    for (const qint64 c : cheques) {
        if (outraDuplicataUsa(QStringLiteral("CHAVE_CHEQ_PRE"), c, chaves, t))
            throw Erro(QStringLiteral("O cheque de cliente desta baixa pagou outra duplicata baixada em outra "
                                      "estação.|Impossível cancelar."));
        const Condicao onde(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { c });
        // Reverses Repassa_Cheque_Cliente column by column; back in "A", the cheque can be passed
        // on again.
        AlteraRegistro(QStringLiteral("CHEQ_PRE"), QStringLiteral("CODIGO_FORNEC"), 1, onde, t);
        AlteraRegistro(QStringLiteral("CHEQ_PRE"), QStringLiteral("SITUACAO"), QStringLiteral("A"), onde, t);
        // A QVariant built from the type alone is null but still typed as a date, which clears the
        // column.
        AlteraRegistro(
            QStringLiteral("CHEQ_PRE"), QStringLiteral("BAIXA"), QVariant(QMetaType(QMetaType::QDate)), onde, t);
    }
    for (const qint64 chave : chaves)
        ExcluiRegistro(
            QStringLiteral("DUP_PAG_TIPO_PGTO"), Condicao(QStringLiteral("where CHAVE_DUP_PAG = ?"), { chave }), t);
}

// Follows shared instruments outward until no new payable turns up. If 10 and 11 share movement 7,
// and 11 and 12 share cheque 3, starting at 10 the list grows to 10, 11 and then 12, although 10
// and 12 have nothing in common. A cancellation can give this list to Desfaz_Formas_Pagar, which
// refuses a set that leaves a sharing payable out.
QList<qint64> Duplicatas_Pagas_Juntas(qint64 chaveDupPag)
{
    QList<qint64> juntas { chaveDupPag };
    QSet<qint64> movimentos, cheques;
    // The list grows while it is walked, so the loop goes by index and reads the size again each
    // turn; iterators could be invalidated by the appends.
    for (qsizetype i = 0; i < juntas.size(); ++i) {
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CHAVE_MOV_BANC, CHAVE_CHEQ_PRE FROM DUP_PAG_TIPO_PGTO "
                                                    "WHERE CHAVE_DUP_PAG = ?"),
            { juntas.at(i) });
        // Holds just the instruments first met on this payable. The two sets last for the whole
        // search, so no movement or cheque is looked up twice.
        QList<std::pair<QString, qint64>> instrumentos;
        while (q.next()) {
            if (const qint64 m = q.value(0).toLongLong(); m > 0 && !movimentos.contains(m)) {
                movimentos.insert(m);
                instrumentos.append({ QStringLiteral("CHAVE_MOV_BANC"), m });
            }
            if (const qint64 c = q.value(1).toLongLong(); c > 0 && !cheques.contains(c)) {
                cheques.insert(c);
                instrumentos.append({ QStringLiteral("CHAVE_CHEQ_PRE"), c });
            }
        }
        for (const auto& [coluna, chave] : instrumentos) {
            // The date compared is that of the payable asked about, not of the one being visited,
            // so the chain never drifts to another day. IS NOT DISTINCT FROM also matches two null
            // dates, which a plain equals would not.
            QSqlQuery outras = Executa_Select(QStringLiteral("SELECT DISTINCT F.CHAVE_DUP_PAG FROM DUP_PAG_TIPO_PGTO "
                                                             "F JOIN DUP_PAG D ON D.CHAVE_DUP_PAG = F.CHAVE_DUP_PAG "
                                                             "WHERE F.")
                    + coluna
                    + QStringLiteral(" = ? AND D.SITUACAO = 'Q' AND D.DATA_PAGAMENTO IS NOT DISTINCT FROM (SELECT "
                                     "P.DATA_PAGAMENTO FROM DUP_PAG P WHERE P.CHAVE_DUP_PAG = ?)"),
                { chave, chaveDupPag });
            while (outras.next()) {
                // Adding a key once only is what ends the search, as the starting payable is found
                // again through its own instruments.
                if (!juntas.contains(outras.value(0).toLongLong()))
                    juntas << outras.value(0).toLongLong();
            }
        }
    }
    // After sorting, the payable asked about may no longer be first.
    std::sort(juntas.begin(), juntas.end());
    return juntas;
}

QStringList Contas_Movimentos_Da_Duplicata(qint64 chaveDupPag)
{
    QStringList contas;
    // The account is taken from the movement itself, since the form row stores it cut to 10
    // characters. Forms without a movement drop out of the join, so a payable paid in cash gives
    // an empty list.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT DISTINCT M.NUMERO_CONTA FROM DUP_PAG_TIPO_PGTO F JOIN MOV_BANC M "
                                        "ON M.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC WHERE F.CHAVE_DUP_PAG = ?"),
            { chaveDupPag });
    while (q.next())
        contas << q.value(0).toString().trimmed();
    return contas;
}

bool Possui_Movimento_Compensado(qint64 chaveDupPag)
{
    // Tests the same "OK" mark that makes Desfaz_Formas_Pagar throw, so the caller can learn of it
    // before starting the cancellation.
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM DUP_PAG_TIPO_PGTO F JOIN MOV_BANC M ON "
                                         "M.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC WHERE F.CHAVE_DUP_PAG = ? AND "
                                         "M.SITUACAO = 'OK'"),
        { chaveDupPag })
        .next();
}

QList<FormaPaga> Formas_Pagas_DupPag(qint64 chaveDupPag)
{
    QList<FormaPaga> formas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TIPO_PAGTO, VALOR_PAGO FROM DUP_PAG_TIPO_PGTO WHERE CHAVE_DUP_PAG = ? ORDER BY ORDEM"),
        { chaveDupPag });
    while (q.next())
        formas.append({ Descricao_Tipo_Pagamento(q.value(0).toString().trimmed()), decimalDoCampo(q, 1) });
    return formas;
}

} // namespace pellurix
