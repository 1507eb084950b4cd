#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

// The one sequence of a fiscal coupon paid with TEF, shared by the order screen's coupon and the
// cashier's: the refusals made before the printer is touched, then opening, items, closing with discount or
// surcharge, each payment line with its TEF payment in between, the end of the coupon, the TEF receipts.
// Every printer step retries as the operator says; giving up leaves no coupon open, undoes the sale's TEF
// transactions and runs the TEF recovery.
namespace pellurix::cupomfiscal {

struct ItemCupomTef {
    int ordem = 0;
    QString aliquota;
    QString codigo;
    QString descricao;
    Decimal quantidade;
    Decimal valorTotal;
};

struct PagamentoCupomTef {
    int codigoPlano = 0;
    QString indiceEcf;
    QString nomeEcf;
    Decimal valor;
    QDate vencimento;
    int ordem = 0;
};

struct CupomTef {
    int chave = 0;
    QString cpfCnpj;
    Decimal total;
    Decimal troco;
    std::vector<ItemCupomTef> itens;
    std::vector<PagamentoCupomTef> pagamentos;
    Decimal descontoMenosFrete;
    int rede = 1;
    // Name and document of the coupon's end (remote sales only).
    QString clienteFim;
    QString documentoFim;
    // The amount registered for payment line n (1-based); the line's own value when empty.
    std::function<Decimal(int, const PagamentoCupomTef&)> valorRegistrado;
    // The order screen's coupon: every card line counts a TEF transaction, a failed payment may hand the
    // remaining lines to the change of payment forms, and the receipts are followed by one more confirmation.
    bool telaPedido = false;
};

// The sale's total of 0 and a change the TEF lines cannot carry are refused with their messages.
bool aceitaValoresCupom(const Decimal& total, const Decimal& troco, int linhasTef, int outrasLinhas);

// Prints the coupon from the opening of the port to the TEF receipts; the port is closed on every way out.
// True when the coupon was printed to the end.
bool imprimirCupomTef(const CupomTef& cupom);

} // namespace pellurix::cupomfiscal
