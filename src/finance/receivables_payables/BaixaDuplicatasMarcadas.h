#pragma once

#include "finance/receivables_payables/LancamentoBancarioBaixa.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The receivables marked in the consultation, settled at once in one payment form (with a discount or a
// surcharge spread over them and a balance document for what is still owed), or merged into one open bill.
// Each is one unit of work that takes every marked receivable only while it is still open.
namespace pellurix {

// Discount and surcharge as typed: values and percentages.
struct AjusteMarcadas {
    Decimal valorDesconto;
    Decimal percDesconto;
    Decimal valorAcrescimo;
    Decimal percAcrescimo;
    bool desconto() const { return !valorDesconto.isZero() || !percDesconto.isZero(); }
    bool acrescimo() const { return !valorAcrescimo.isZero() || !percAcrescimo.isZero(); }
};

// R = T - D + A, the discount D = VD + T x PD / 100 and the surcharge A = VA + T x PA / 100 each rounded to cents
// (half up) as they are spread over the receivables, so the receivables' shares add up to R.
Decimal Total_A_Receber(const Decimal& total, const AjusteMarcadas& ajuste);
Decimal Total_Desconto_Marcadas(const Decimal& total, const AjusteMarcadas& ajuste);
Decimal Total_Acrescimo_Marcadas(const Decimal& total, const AjusteMarcadas& ajuste);
// The first conflict of the adjustments, after its box ("ATENÇÃO"); true when there is none.
bool Valida_Desconto_Acrescimo(const AjusteMarcadas& ajuste);

// The late interest the consultation proposes as surcharge: the days late of each row (the whole days from
// its due date at midnight to `agora`, the difference in days rounded to two places first, so a receivable
// due today counts one day from about 23:53; 0 when not yet due), summed, and value x rate / 100 x days late
// summed and rounded to cents.
struct JurosAtraso {
    int dias = 0;
    Decimal juros;
};
JurosAtraso Calcula_Juros_Atraso(const QList<qint64>& ordens, const Decimal& taxaDiaria, const QDateTime& agora);

struct PedidoBaixaMarcadas {
    QList<qint64> ordens; // the marked rows, in the consultation's order
    AjusteMarcadas ajuste;
    QString valorRecebido; // as typed; empty: the total to receive
    QString dataPagamento; // "dd/mm/yyyy"
    QString forma; // "01 - Carteira Dinheiro"
    QString vencimentoSaldo; // due date of the balance documents
    LancamentoBancarioBaixa lancamentoBancario; // forms 04 to 06 while EXIBIR_FORMA_PAGTO_CARTEIRA reads "N"
    // The marked rows' values as the screen loaded them (its marked total), one per row; empty: as they are stored.
    QList<Decimal> valoresNaTela;
};

// The marked rows' clients differ: discount, surcharge, value received and the merge are not offered.
bool Varios_Clientes_Marcados(const QList<qint64>& ordens);

// F7: checks (a value received that is not a number is refused; a marked row deleted, or of another value than the
// screen loaded, refused naming it), the question, the right of the bank credit and
// the cheques received (before the unit of work), then one unit: a balance document for what is still owed per sale
// (spread in proportion to what each sale's receivables owe and tied to the sale, which stays open while it is),
// every marked row settled with its shares and one batch number (LOTE_BAIXA: cancelling one cancels them all), the
// bank credit of forms 04 to 06 for the whole amount received, named by every row; the sales marked settled once
// nothing of them is open, the audit line; the boxes after the commit. Every row adds up by itself: its discount and
// surcharge are its shares by value, its share of the balance is by what it owes after them, and what it received
// is the rest. True when committed.
bool Baixa_Duplicatas_Marcadas(const PedidoBaixaMarcadas& pedido);

// F5: the marked rows merged into one open bill "TOT_" + its ORDEM of their total, due on the date, with one
// DUP_REC_PED row per receivable it replaces (refused, as F7, when a row changed since the screen loaded it). True when
// committed.
bool Gera_Boleto_Fatura(const PedidoBaixaMarcadas& pedido, const QString& vencimento);

} // namespace pellurix
