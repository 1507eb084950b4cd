#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The settlement of one receivable (the screen "Baixar duplicata receber"): what it received and how, a new
// open receivable for what is still owed, the sale marked settled, the post-dated cheques received, a
// cheque handed to a supplier, the bank credit. One unit of work; the receivable is taken only while it is
// still open, so a second click or another workstation settles nothing.
namespace pellurix {

// The screen's amounts: subtotal = document + surcharge - discount; a value received of exactly 0 becomes
// the subtotal; balance = subtotal - value received.
struct ValoresBaixa {
    Decimal documento;
    Decimal acrescimos;
    Decimal descontos;
    Decimal recebido;
    Decimal subTotal;
    Decimal saldo;
};
ValoresBaixa Calcula_SubTotal(
    const Decimal& documento, const Decimal& acrescimos, const Decimal& descontos, const Decimal& recebido);
// The value check on leaving the value received: both rounded to cents (half to even); a value above the
// subtotal is cut back to it after the box "O valor da baixa não pode ser maior que o SubTotal.". False then.
bool Confere_Valor_Recebido(ValoresBaixa& valores);

struct PedidoBaixaDuplicata {
    qint64 ordem = 0;
    QString dataBaixa; // "dd/mm/yyyy" as typed
    Decimal documento; // the receivable's VALOR as shown
    Decimal acrescimos;
    Decimal descontos;
    QString valorRecebido; // as typed
    QString forma; // the payment form's list text ("01 - Carteira Dinheiro")
    QString vencimentoSaldo; // due date of the balance document, as typed
    // Form 02: the post-dated cheque handed to a supplier (asked when not decided), chosen by its key.
    std::optional<bool> favorecerFornecedor;
    qint64 chequeFavorecido = 0;
    QString fornecedor;
    // Forms 04 to 06 with EXIBIR_FORMA_PAGTO_CARTEIRA "N": the bank credit.
    QString contaBancaria;
    QString filialBancaria; // "001 - LOJA"
    QString documentoBancario;
    QString contaCaixa;
    QString historicoBancario;
};

// What the screen does next: the settlement committed, or the control to focus and the group to show.
struct RespostaBaixaDuplicata {
    bool baixada = false;
    QString foco; // "DATA", "VALOR", "FORMA", "FORNECEDOR", "BANCO"; empty
    std::optional<bool> favorecerFornecedor; // the answer to the supplier question, when asked
    QString valorRecebido; // the value received as the check left it
};

// The checks, the question, the cheques received (asked before the unit of work), then the unit and the box.
RespostaBaixaDuplicata Baixa_Duplicata_Receber(const PedidoBaixaDuplicata& pedido);

} // namespace pellurix
