#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "shared/fiscal/SituacaoTributaria.h"

#include <QString>
#include <QStringList>
#include <optional>

// Taxes of an order line: loaded from the product, the branch's tax row and the CFOP's nature, and
// checked before the line is written. The checks answer the message; the caller shows it.
namespace pellurix {

struct ConfigEntradaItens;
struct ProdutoPedido;

// Position of the code among them (101 -> 0 ... 900 -> 9); -1 for any other code.
int Indice_CSOSN(const QString& codigo);

// The tax panel filled from the registers for the logged branch, with the NFC-e switched on or off (an order
// saved with it off may be issued as an NFC-e later).
TributosItem Carrega_Tributos(const ConfigEntradaItens& config, const ProdutoPedido& produto);

struct FalhaTributos {
    QString texto;
    QString titulo;
    bool limparCsosn = false;
};
// The first tax check the line fails (regime, CST, CSOSN, CFOP), or nothing.
std::optional<FalhaTributos> Valida_Tributos_Item(
    const QString& crt, const TributosItem& tributos, const QString& nomeProduto);

} // namespace pellurix
