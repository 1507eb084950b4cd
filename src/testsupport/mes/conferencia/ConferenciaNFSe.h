#pragma once

#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QList>
#include <utility>

namespace pellurix::teste::mes {

// What the municipality authorised, as its double remembers it: each RPS number and the NFS-e number it gave.
using RpsAutorizados = QList<std::pair<QString, QString>>;

// A branch's NFS-e of the period against the municipality (which serves that branch only): every RPS it
// authorised is held here by exactly one authorised NFS-e with the number it gave, every NFS-e authorised here is
// known to it, and the branch's RPS numbers per series are neither repeated nor skipped. Then the branch's NFS-e
// turnover report, as the screen opens it: each authorised NFS-e once at its service value, and its sum equal to
// `totalServicos`, the services the orders billed (a service is sold once, though its order and its NFS-e are
// both documents of sale).
Falhas conferirNFSe(const RpsAutorizados& prefeitura, const QDate& inicio, const QDate& fim, int filial,
    const Decimal& totalServicos);

} // namespace pellurix::teste::mes
