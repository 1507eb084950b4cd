#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>

// Around the coupon's payments: the kept-lines search of the payment change, the tax rate of a tax
// code and the change of a coupon's payment forms after a failed TEF payment.
namespace pellurix {

// Entries "plan code|amount|": the first whose plan and amount (as typed, decimal comma) equal the given
// ones is removed; false when none does.
bool Remove_Pagamento_Lista(QStringList& lista, int plano, const Decimal& valor);

// IMPOSTO of the tax code for the branch (blank: the logged one); 0 when there is none.
Decimal Retorna_Aliquota_Tributo(const QString& filial, const QString& tributo);

// Lets the cashier replace the payment forms still to be paid (from `posicao`) and pays them through the
// TEF payment interface. Without that interface the cashier is told TEF is not available; false.
bool TEF_AlteraFormaPagamento(
    int posicao, const QString& chaveVenda, const QString& numeroCupom, int rede, const Decimal& valor);
// The TEF payments install the change of payment forms (position, sale key, coupon number, network).
void Define_Alteracao_Forma_Pagamento_Tef(std::function<bool(int, const QString&, const QString&, int)> alteracao);

} // namespace pellurix
