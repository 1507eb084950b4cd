#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// How every screen of the program splits an amount into instalments (an order's or an NF's plan, the
// receivables' instalment dialog, pre-dated cheques): one rule, so the same total gives the same parts
// wherever it is split.
namespace pellurix {

// `total` in `partes` money-rounded parts whose sum is the total: the rounding remainder is spread one
// cent at a time from the first part on (33,34 + 33,33 + 33,33; 1,30 in 20: ten of 0,06, ten of 0,07).
// Empty when PodeDividirEmParcelas is false.
QList<Decimal> DivideEmParcelas(const Decimal& total, int partes, int casasMoeda);
// At least one part, a total in money (no fraction of a cent), and at least one cent for every part.
bool PodeDividirEmParcelas(const Decimal& total, int partes, int casasMoeda);
// The refusal when it cannot: "Não é possível dividir R$ 0,05 em 10 parcelas: ...".
QString Mensagem_Divisao_Parcelas(const Decimal& total, int partes);

} // namespace pellurix
