#pragma once

#include <QString>

// An NF-e the tax authority ends without a cancellation: its number voided there (102, 206, 256, 563: the voiding
// screen, or a send answered that the number is voided already) or its use denied (110, 205, 301, 302, 303). It never
// stands, so the goods its save took never leave under it, as a cancelled one gives them back.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::nfe {

// In the caller's unit, after it stored the NF's status: when the stored status ends the NF so, what its save moved
// comes back (ExtornarItensNF, by the NF's ledger rows still standing, so a second voiding, a later cancellation or
// an alteration gives nothing more). Nothing for any other status, for a cancelled NF or for one made from an order
// (the order moved the stock).
void Devolve_Estoque_NF_Sem_Efeito(qint64 chaveTabela, TDescTransacao& transacao);

// A denial a consultation by key found, stored in a unit of its own as Alinha_Status_NF stores a status, the goods
// given back with it (the writer Alinha_Status_NF takes for that status).
void Grava_Status_Consultado_NF(qint64 chaveTabela, const QString& status);

} // namespace pellurix::nfe
