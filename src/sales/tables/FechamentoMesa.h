#pragma once

#include "sales/tables/Mesas.h"

#include <QStringList>

// The end of a table: handed to the order screen, whose sale settles it, cancelled, or joined into another
// table (its lines moved, itself cancelled).
namespace pellurix {

struct TDescTransacao;

// The closing's checks and question ("Fechar Mesa F12"): both rights, no quote, today's cash register open,
// and Yes to "Deseja efetuar a quitação do documento Nr <n> ?". Nothing is written: the table is settled by the
// conclusion of its sale (Quita_Mesa_Na_Venda). False when refused (by their own messages).
bool Confirma_Fechamento_Mesa(int chave);

// Fecha_Mesa: Confirma_Fechamento_Mesa, then the order reopened on the order screen at its client step
// (AlterarFromMesa_NaTela) with Veio_Da_Mesa set; the table stays open until that sale is concluded.
bool Fecha_Mesa(int chave);

// Cancela_Mesa: the order of the open table cancelled through the order core (Cancela_Documento).
bool Cancela_Mesa(int chave, bool perguntar);

// Juntar_Mesas: the origin's lines moved into the destination (a line of the same product at the same unit
// price takes the quantity and the total, otherwise a new line) and the origin cancelled, in one unit of work
// over both tables' locks taken in key order; when either table had the waiter's charge, the joined table has
// one, computed again. The cancellation right and the cash register are checked first. A failure leaves both
// tables as they were.
bool Juntar_Mesas(int destino, int origem);

// The bill ("prévia") of the table as the roll print "COMANDA"; `acao` "IMPRIMIR" or "VISUALIZAR". A settled
// table prints as well. What the output did, as the order conclusion reports it.
QStringList Imprime_Previa_Mesa(int chave, const QString& numero, const QString& acao);

} // namespace pellurix
