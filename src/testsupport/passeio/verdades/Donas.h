#pragma once

// The open issues that own a known failure of the walk, by their titles: a truth or a box they own is told as
// theirs and left out of the suite's walks until it holds.
namespace pellurix::passeio {

inline constexpr auto kDonaEstadosDocumentos
    = "Hardening XXI: a document changes state through one door — one sale, one live note of any kind; service "
      "orders, returns and re-saves decided from the stored row";
inline constexpr auto kDonaCaixa
    = "Hardening XXII: the till under several workstations — a closed shift never changes, the operator's own "
      "register, one order between opening and reopening, and no raw conflict";
inline constexpr auto kDonaBaixas
    = "Hardening XXIII: settlements II — a slip pays only its own bank's receivable, old batches, every row adds up, "
      "every credit booked, no negative payment";
inline constexpr auto kDonaEstoque
    = "Hardening XXIV: stock by one rule — products whose stock another holds, products made of sub-products, the "
      "inventory of a past day, the average cost";
inline constexpr auto kDonaNFSe
    = "Hardening XXVI: the workshop's notes — one RPS per document on any number of workstations, a service counted "
      "once, and no NF-e without its key in the SPED";

} // namespace pellurix::passeio
