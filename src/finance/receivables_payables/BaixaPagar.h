#pragma once

#include "finance/receivables_payables/FormasPagamentoPagar.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The settlement of one payable ("Baixar documento"): the payment date, surcharge and discount, the cash
// account and the payment forms. One unit of work writes everything: the payable settled (only while it is
// still open), its forms, the bank debits of the bank forms, the customer cheques passed on to the supplier.
// A second click, a stale screen or another workstation settles nothing twice.
namespace pellurix {

// The settlement's result, which the caller shows (payment date, amounts, one entry per form).
struct TDadosBaixaCtaPagarTipoPgto {
    QString tipoPagto; // "D", "E", "V", "P", "A", "X", "O"
    Decimal valorPago;
};
struct TDadosBaixaCtaPagar {
    QDate dataPagamento;
    Decimal acrescimos;
    Decimal descontos;
    Decimal totalPago;
    QList<TDadosBaixaCtaPagarTipoPgto> formas;
};

struct PedidoBaixaPagar {
    qint64 chave = 0;
    QString data; // "dd/mm/yyyy" as typed
    Decimal acrescimos;
    Decimal descontos;
    QString contaCaixa; // C_CtaCx
    QString filialBancaria; // "001 - LOJA": the branch of the bank movements
    QList<FormaPagamentoPagar> formas;
};

// Document + surcharges - discounts, to the cent.
Decimal Calcula_Valor_Pagamento(const Decimal& documento, const Decimal& acrescimos, const Decimal& descontos);

// What the dialog does next: the settlement stored (and its result), or what to focus. `foco`: "DATA",
// "GRADE", "CONTA_CAIXA", "DESCONTO" or a form row's control (FocoForma).
struct RespostaBaixaPagar {
    std::optional<TDadosBaixaCtaPagar> dados;
    QString foco;
    FocoForma forma;
};

// Confirming the dialog: blank rows dropped, the checks each told (no discount above what is owed, no form of a
// negative amount: nothing is paid negative), the question, the right of the bank movement, then the unit and the
// box after it.
RespostaBaixaPagar Baixa_Duplicata_Pagar(PedidoBaixaPagar pedido);

// The payment date as typed, checked against an open register when a form is the drawer's money (cash, a client's
// cheque at sight), the register of the payables' branch (`filial`), where the cash statement counts them: the date,
// or nothing once the box has told why (both dialogs focus the date then).
std::optional<QDate> Le_Data_Pagamento_Pagar(
    const QString& data, const QList<FormaPagamentoPagar>& formas, int filial);

// The cash account as typed: its number when it exists, or nothing once the box has told why.
std::optional<int> Le_Conta_Caixa_Pagar(const QString& conta);

// The number before " - " of a branch entry ("001 - LOJA" -> 1).
int Filial_Da_Entrada(const QString& entrada);

} // namespace pellurix
