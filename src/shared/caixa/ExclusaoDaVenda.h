#pragma once

#include <QString>
#include <optional>

// A sale deleted outright (a service invoice's RPS never sent, with its receivables) takes its money and its receipts
// out of the register days they count in. Unlike a cancellation, which keeps the document counting in its closed shift
// and gives the money back through today's day, a deletion leaves nothing for a closed day's statement to read: so it
// goes only while every such day is open (or never existed), a closed day never changing.
namespace pellurix {

struct TDescTransacao;

// Before the deletion's question: nothing when it can go; else the refusal naming the closed shift and what counts
// in it (the document's own money, none for a note of an order or a service order, which is that document's; a
// receipt of its receivables, in the register of the receivable's branch). Whether or not registers are checked.
std::optional<QString> Recusa_Caixa_Da_Venda_Excluida(qint64 chave);

// Inside the deletion's unit of work, before anything goes: those days held while open, so a closing waits for the
// deletion and counts it out; CaixaFechado when one closed since the check.
void Toma_Caixa_Da_Venda_Excluida(qint64 chave, TDescTransacao& transacao);

} // namespace pellurix
