#pragma once

#include "finance/cash/CargaDocumentoCaixa.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The cashier's remote orders read from the web base of the remote installation: only this firm's orders
// sent to the till, each loaded with its items and payment lines before it goes on the screen.
namespace pellurix::caixa {

// The user's choice among the listed orders (one line each); nullopt when cancelled.
using EscolhaVendaRemota = std::function<std::optional<int>(const QStringList& linhas)>;

std::unique_ptr<OrigemRemotaCaixa> Origem_Remota_Caixa_Web(EscolhaVendaRemota escolher);

} // namespace pellurix::caixa
