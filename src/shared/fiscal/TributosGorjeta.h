#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The waiter's charge where the state does not tax it (the Federal District): the tax data the configuration
// promises for it when its product is set, written on its line of a table or an order and sent on the
// invoices. Elsewhere the charge takes its product's own data.
namespace pellurix {

struct TributosGorjeta {
    QString situacaoTrib = QStringLiteral("041"); // national origin, CST 41 (not taxed)
    QString csosn = QStringLiteral("400");
    Decimal cfopDentro = Decimal::fromUnidades(5101, 3);
    Decimal cfopFora = Decimal::fromUnidades(6101, 3);
};

std::optional<TributosGorjeta> Tributos_Gorjeta_UF(const QString& uf);
// For the logged branch's company (EMPRESA-UF).
std::optional<TributosGorjeta> Tributos_Gorjeta();

} // namespace pellurix
