#pragma once

#include "finance/receivables_payables/FormasPagamentoPagar.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The payables marked in the consultation, settled at once ("Baixa de documentos marcados"): one payment date,
// one cash account, one set of payment forms, a surcharge and a discount for the whole batch. The batch total
// is apportioned to the payables by their values and each payable's amount to the forms by their amounts, to
// the cent (Rateio.h), so everything adds up exactly.
// One unit of work: every payable taken only while it is still open, or none is settled.
namespace pellurix {

// The surcharge and discount as typed: a value and a percentage of the marked total.
struct AjustePagarMarcadas {
    Decimal acrescimoValor;
    Decimal acrescimoPercentual;
    Decimal descontoValor;
    Decimal descontoPercentual;
};

// S = value + percentage / 100 x M, and the same for D, each rounded to cents; M + S - D.
Decimal Total_Acrescimos(const Decimal& marcado, const AjustePagarMarcadas& ajuste);
Decimal Total_Descontos(const Decimal& marcado, const AjustePagarMarcadas& ajuste);
Decimal Total_A_Pagar(const Decimal& marcado, const AjustePagarMarcadas& ajuste);

// The share of one payable: surcharge, discount, amount paid and its amount per form row. The payables' amounts
// add up to the total to pay, each payable's form rows to its amount and each form's rows over the payables to the
// form (the forms adding up to the total to pay, as confirming checks).
struct ParteBaixaPagar {
    Decimal acrescimo;
    Decimal desconto;
    Decimal pago;
    QList<Decimal> formas;
};
QList<ParteBaixaPagar> Rateia_Baixa_Marcadas(const QList<Decimal>& valores, const Decimal& acrescimos,
    const Decimal& descontos, const QList<Decimal>& valoresFormas);

// The first form row that is 04, 02 or 05 names the form that needs one supplier: every marked payable must then be
// of the first one's supplier, otherwise the box "ERRO FORNECEDOR". True when the batch may go on.
bool Verifica_Fornecedor_Unico(const QList<int>& fornecedores, const QList<FormaPagamentoPagar>& formas);

struct PedidoBaixaPagarMarcadas {
    QList<qint64> chaves; // the marked payables, in the consultation's order
    AjustePagarMarcadas ajuste;
    QString data; // "dd/mm/yyyy"
    QString contaCaixa;
    QString filialBancaria; // "001 - LOJA"
    QList<FormaPagamentoPagar> formas;
};

// What the dialog does next: settled, or the control to focus ("DATA", "CONTA_CAIXA", "GRADE", "DESCONTO", a form
// row's).
struct RespostaBaixaPagarMarcadas {
    bool baixadas = false;
    QString foco;
    FocoForma forma;
};

// Confirming: the right DPP_BX, the checks each told (no discount above what is owed, for the batch and for each
// payable's share; no form of a negative amount), the question, the right of the bank movements, then the unit and
// the box after it.
RespostaBaixaPagarMarcadas Baixa_Duplicatas_Pagar_Marcadas(const PedidoBaixaPagarMarcadas& pedido);

} // namespace pellurix
