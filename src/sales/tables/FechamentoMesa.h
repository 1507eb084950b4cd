#pragma once

#include "sales/tables/Mesas.h"

#include <QStringList>

// The end of a table: settled and handed to the order screen for payment, cancelled, or joined into
// another table (its lines moved, itself cancelled).
namespace pellurix {

struct TDescTransacao;

// Quita_Mesa: settles the open table in one unit of work, compare-and-set on its still-open row (a table
// closed or cancelled elsewhere is refused), with the audit line "C". Only the settling; the caller hands
// the order over. False when refused by a right, the cash register or the user (their own messages).
bool Quita_Mesa(int chave);

// Fecha_Mesa ("Fechar Mesa F12"): Quita_Mesa, then the order reopened on the order screen at its client
// step (AlterarFromMesa_NaTela) with Veio_Da_Mesa set. Errors after the settling are shown and logged.
bool Fecha_Mesa(int chave);

// Cancela_Mesa: the order of the open table cancelled through the order core (Cancela_Documento).
bool Cancela_Mesa(int chave, bool perguntar);

// Juntar_Mesas: the origin's lines moved into the destination (a line of the same product takes the
// quantity, otherwise a new line) and the origin cancelled, in one unit of work over both tables' locks
// taken in key order; the cancellation right and the cash register are checked first. A failure leaves
// both tables as they were.
bool Juntar_Mesas(int destino, int origem);

// The bill ("prévia") of the table as the roll print "COMANDA"; `acao` "IMPRIMIR" or "VISUALIZAR". A settled
// table prints as well. What the output did, as the order conclusion reports it.
QStringList Imprime_Previa_Mesa(int chave, const QString& numero, const QString& acao);

} // namespace pellurix
