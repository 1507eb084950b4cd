#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The poverty fund (FCP): an addition to a state's INTERNAL ICMS rate on the goods its law names. The issuer's own
// fund is charged only on sales inside its state; another state's fund reaches a sale only as the destination's
// fund of the interstate difference (a consumer) or of the substitution (goods under ST), whole.
namespace pellurix {

// The rate of a state's fund: its row of the FCP table (ALIQ_FCP) when above 0, else the rate the branch (0: the
// logged one) recorded for that state on the ICMS-rate register (ALIQ_ICMS); none when neither gives one: the state
// has no fund, and no FCP field may name it (a rate of 0 is refused by the authority).
std::optional<Decimal> GetAliquotaFCPEstado(const QString& uf, int filial = 0);

// The FCP groups of an item of goods. A rate of 0 means the group is absent.
struct FCPItem {
    Decimal vBCFCP, pFCP, vFCP; // the issuer's own
    Decimal vBCFCPST, pFCPST, vFCPST; // the destination's, on the substitution
    bool temFCP() const { return pFCP > Decimal(); }
    bool temFCPST() const { return pFCPST > Decimal() && vBCFCPST > Decimal(); }
};

// `interestadual`: the goods leave the issuer's state. `aliquotaItem`: the item's own FCP rate, charged inside the
// state only. `fundoDestino`: the destination state's fund (for a sale inside the state, the state's own).
// `baseST`: the item's share of the substitution base (0 without ST). Inside the state the substitution's FCP is
// net of the item's own; between states it is the destination's whole.
FCPItem Calcula_FCP_Item(bool interestadual, const Decimal& aliquotaItem, const std::optional<Decimal>& fundoDestino,
    const Decimal& base, const Decimal& baseST);

// The fund rate of the interstate difference: none where the destination has no fund; there, the product's own rate
// when it has one (goods the state charges more), else the state's.
std::optional<Decimal> Aliquota_FCP_Difal(const Decimal& aliquotaProduto, const std::optional<Decimal>& fundoDestino);

} // namespace pellurix
