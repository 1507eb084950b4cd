#pragma once

#include "shared/core/Decimal.h"

#include <QList>

// The payment lines of a sale, or of the note made from it, against its total. The lines keep the money taken when
// the sale was paid; goods returned afterwards leave its items and its total, not the lines. Whatever states what
// the sale was paid with (its notes, its reports) reads the lines through this one rule.
namespace pellurix {

struct PagamentosDaVenda {
    QList<Decimal> valores; // one per stored line, in the lines' order, to the cent
    Decimal troco;
};

// The change is at most what the lines exceed the total by; beyond the change they exceed it only by goods returned
// after the sale (the client's credit, not money taken), which comes off the lines from the last one back, so the
// lines add up to the total and its change.
PagamentosDaVenda Pagamentos_Seguem_O_Total(const QList<Decimal>& linhas, const Decimal& troco, const Decimal& total);

} // namespace pellurix
