#pragma once

#include "shared/data/ValoresSql.h"

#include <QString>
#include <optional>

// The cash movements the till writes for a sale whose shift had already closed (EstornoDaVenda.h): the money its
// cancellation gave back ("CANCELAMENTO DA VENDA ...") and what an alteration changed in its money ("ALTERAÇÃO DA
// VENDA ..."). They are the record of money that really left or came into the drawer of the day open then, while the
// sale keeps counting in its closed shift as it closed (the statement takes an alteration's row back from it). So none
// is deleted or corrected by hand, nor goes with the deletion of the register day that holds it.
namespace pellurix {

struct TDescTransacao;

// Why the movement can be neither deleted nor changed, naming the sale; nothing for any other movement.
std::optional<QString> Recusa_Lancamento_Da_Venda(qint64 chaveCaixa);

// Why the register day whose movements `movimentos` selects (a condition on CAIXA, "where ...") cannot be deleted: the
// first such movement among them, named; nothing when it holds none. Read inside the deletion's unit when one is given.
std::optional<QString> Recusa_Exclusao_Com_Lancamento_Da_Venda(
    const Condicao& movimentos, TDescTransacao* transacao = nullptr);

} // namespace pellurix
