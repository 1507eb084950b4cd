#pragma once

#include "shared/core/Decimal.h"

#include <QList>

// Apportioning money to the cent over a batch: a discount or surcharge over the documents settled together,
// what was received over them, each payment form over the payables it pays. Every share is its exact share
// rounded down or up to the cent, never further, and the shares add up exactly: no share can come out
// negative or above what its document carries.
namespace pellurix {

// An amount in cents spread over non-negative values in proportion to each: every share rounded down, then the
// cents still missing one each to the shares with the largest remainders (the earlier share on a tie), so 0,05
// over ten equal values gives five of 0,01 and five of 0,00. With values that are all zero the last share takes
// the amount.
QList<Decimal> Divide_Proporcional(const Decimal& montante, const QList<Decimal>& valores);

// A grid of cents whose row i adds up to linhas[i] and whose column j adds up to colunas[j] (both lists in cents,
// adding up to the same total T): every cell is linhas[i] x colunas[j] / T rounded down or up. Such a grid always
// exists; the cents each row and column still miss after rounding down are placed along augmenting paths.
// Rows of a zero total are all zero; totals that differ are a programming error (std::logic_error).
QList<QList<Decimal>> Divide_Em_Grade(const QList<Decimal>& linhas, const QList<Decimal>& colunas);

} // namespace pellurix
