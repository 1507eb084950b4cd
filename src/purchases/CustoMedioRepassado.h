#pragma once

#include "purchases/CompraGuardada.h"
#include "purchases/DocumentoCompra.h"
#include "shared/core/Decimal.h"
#include "shared/estoque/Custos.h"

#include <QHash>
#include <QList>
#include <optional>

namespace pellurix {
struct TDescTransacao;
}

// The average cost of a purchase altered or deleted, replayed: from what its first line of a product met (the average
// cost, the cost price and the stock, which each line records), the purchase comes in again with its new lines in its
// own place (none, when it is deleted), and every later purchase line of the product, in the order the stock ledger
// shows the purchases first came in, enters again as it did: its quantity and unit cost, meeting the stock it met less
// what the purchase no longer brings and plus what it brings now. Each later line's record is brought up to that
// history. So a deleted purchase leaves the average cost as if it had never come in, and one saved again unchanged
// leaves it where it was.
namespace pellurix::compras {

// What a purchase line met of its product when it came in: the average cost, the cost price and the stock of its
// branch (the product's own column).
struct CustoEncontrado {
    Decimal custoMedio;
    Decimal pcoCusto;
    Decimal estoque;
};

struct CustosRepassados {
    QHash<QString, Decimal> medios; // product -> its average cost after the replay
    QList<std::optional<CustoEncontrado>> encontrados; // per new line: what it meets in the purchase's place
};

// The replay for every product of the stored lines of `guardada` (a purchase the ledger holds) whose first line
// recorded what it met; the products left out keep the earlier rule (lines stored before the record began). `novas`
// come in at `filialNova`, entering the average when `novasEntram` (the price update accepted with a method
// configured), by `metodo`. Read in the unit, before the stored lines leave the stock.
CustosRepassados Custos_Medios_Repassados(pellurix::TDescTransacao& transacao, const CompraGuardada& guardada,
    const QList<ItemCompra>& novas, int filialNova, bool novasEntram, MetodoCustoMedio metodo);

// Whether the ledger holds the purchase's movements (read in the unit).
bool Compra_No_Razao(pellurix::TDescTransacao& transacao, qint64 chave);

// The average cost and cost price of the products of the lines, as they stand in the unit.
QHash<QString, CustoEncontrado> Custos_Dos_Produtos(pellurix::TDescTransacao& transacao, const QList<ItemCompra>& itens);

// The stored purchase without the lines of the products the replay covered: what the earlier rule still treats.
CompraGuardada Fora_Do_Repasse(const CompraGuardada& guardada, const QHash<QString, Decimal>& repassados);

} // namespace pellurix::compras
