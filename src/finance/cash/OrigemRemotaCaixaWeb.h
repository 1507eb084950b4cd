#pragma once

#include "finance/cash/CargaDocumentoCaixa.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The cashier's remote orders read from the web base of the remote installation: only this firm's orders
// sent to the till, each loaded with its items and payment lines before it goes on the screen.
namespace pellurix::caixa {

// The order the cashier chose in the remote order consultation.
struct PedidoRemotoEscolhido {
    int chave = 0;
    QString numero;
};
// The remote order consultation as a picker; nullopt when closed without a choice.
using EscolhaVendaRemota = std::function<std::optional<PedidoRemotoEscolhido>()>;

std::unique_ptr<OrigemRemotaCaixa> Origem_Remota_Caixa_Web(EscolhaVendaRemota escolher);

} // namespace pellurix::caixa
