#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The change of a coupon's payment forms after a refused TEF payment: the cashier picks the forms again
// (local sales, in the payment-change dialog) and the lines still to be paid are paid and registered on the
// coupon. Installed under TEF_AlteraFormaPagamento at start.
namespace pellurix::tef {

// What the payment-change dialog answers: the network (the cashier may change it) and the lines kept as
// they were, "plan code|amount|".
struct EscolhaFormasTef {
    int rede = 1;
    QStringList mantidas;
};

// The payment-change dialog (position of the first line still to be paid, sale key, network); nothing
// when it was cancelled. Without a dialog the local change is refused with a message.
void definirDialogoTrocaFormas(std::function<std::optional<EscolhaFormasTef>(int, int, int)> dialogo);

// True when every remaining line was paid and registered.
bool alterarFormasPagamentoTef(int posicao, const QString& chaveVenda, const QString& numeroCupom, int rede);

// Puts alterarFormasPagamentoTef under TEF_AlteraFormaPagamento.
void instalarTrocaFormasTef();

} // namespace pellurix::tef
