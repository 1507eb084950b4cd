#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A saved sale cancelled or altered: its money changes in the register day it counts in while that shift is open.
// Once the shift is closed the sale keeps counting there (a closed day never changes) and the money given back, or
// what the alteration changed in it, is a row of the register day open at that moment, which names the sale.
namespace pellurix {

struct TDescTransacao;
class Decimal;

struct CaixaDoCancelamento {
    LancamentoNoCaixa lancamento;
    bool estorno = false; // the sale's shift is closed: its money changes by a row of the day taken
};

enum class MudancaNaVenda { Cancelamento, Alteracao };

// Where a cancellation (or an alteration) moves the document's money. A sale of a register checked books into its
// own shift (its date and the shift stamped on it, "01" when none was; its seller's register where registers run
// per operator) while that is open, else into the logged operator's open register of the shop floor of today, its
// money changing there. Nothing, after the warning naming the closed shift and the register to open, when neither
// is open. A document that is no sale books into the open day of `data` as any booking.
std::optional<CaixaDoCancelamento> Caixa_Do_Cancelamento(
    qint64 chave, const QDate& data, MudancaNaVenda mudanca = MudancaNaVenda::Cancelamento);

// The natures of a payment plan whose money stays in the drawer, as an SQL list ("'DINHEIRO', ...").
QString Sql_Naturezas_Da_Gaveta();

// Inside the caller's unit of work: the sale's drawer money as stored now (its plans paid in cash, cheques and
// tickets, less the change where the statement takes it off).
Decimal Dinheiro_Da_Venda(qint64 chave, TDescTransacao& transacao);

// Inside the alteration's unit of work, once the sale's plans are rewritten: what its drawer money changed by since
// `antes`, written into the day as an entry (more money) or an exit (less), naming the sale and marked as an
// alteration, so that the statement of the sale's closed shift reads the sale as it closed. Nothing when the drawer
// money did not change.
void Lanca_Diferenca_Da_Venda(
    qint64 chave, const QString& numero, const Decimal& antes, const DiaDeCaixa& dia, TDescTransacao& transacao);

// The receipts of a sale that stay with it when it is cancelled: settled into a register day that is closed now, they
// keep counting there, and what they put into a drawer goes back through the day the cancellation takes.
struct BaixasMantidas {
    QList<qint64> ordens; // DUP_REC.ORDEM
    Decimal dinheiro; // received in cash or cheques, as the statement counts a receipt in the drawer

    bool vazia() const { return ordens.isEmpty(); }
};

// Inside the cancellation's unit of work, before the sale's receivables go: the settled ones booked into a closed
// register day, that day held so it is not opened again meanwhile. The day of every other settled one is taken while
// it is still open, so it cannot close with a receipt that is about to leave it. Nothing is kept when no register is
// checked.
BaixasMantidas Baixas_Em_Dias_Fechados(qint64 chave, TDescTransacao& transacao);

// The receivables of the sale that go with its cancellation: all but those kept.
Condicao Duplicatas_Que_Saem(qint64 chave, const BaixasMantidas& mantidas);

// Inside the cancellation's unit of work: the money the cancellation gives back through `dia`, written as a "SAÍDA"
// of the day naming the sale: the sale's drawer money (its plans paid in cash, cheques and tickets, less the change
// where the statement takes it off) when its own shift is closed (`daVenda`; the sale is then marked, so it keeps
// counting in that shift whatever its money), and what its kept receipts put into a drawer. No row is written when
// there is nothing to give back.
void Estorna_Venda_No_Caixa(qint64 chave, const QString& numero, const DiaDeCaixa& dia, bool daVenda,
    const BaixasMantidas& mantidas, TDescTransacao& transacao);

// SQL condition on a money row (alias) that an alteration of a sale wrote in a later shift than the sale's own.
QString Linha_De_Alteracao_Da_Venda(const QString& alias);

// SQL condition on a sales document of the given alias: cancelled once its shift was closed (the mark its cancellation
// left), it still counts in that shift.
QString Venda_Devolvida_Em_Outro_Dia(const QString& alias);

// SQL condition on a sales document of the given alias: it counts in its shift's register day, being a sale (a
// restaurant table once closed), or having been cancelled once that shift was closed.
QString Venda_Conta_No_Turno(const QString& alias);

// A sale an authority cancels (an NFS-e cancelled at the municipality), before the request leaves: true when its
// cancellation can be stored. Once the register day it counts in has closed (whether or not registers are checked),
// its money goes back through the logged operator's open register of the shop floor of today; with none open, false
// after the warning naming the closed shift and the register to open, and nothing is to be sent.
bool Confere_Caixa_Da_Venda_Cancelada(qint64 chave);

// Inside the unit that stores the authority's cancellation, before the sale is marked: its register day is held while
// open (a closing waits and then counts it out); once closed the sale keeps counting there and its drawer money goes
// back as a row of today's open register of the shop floor, taken too. CaixaFechado when none is open.
void Devolve_Venda_Cancelada(qint64 chave, const QString& numero, TDescTransacao& transacao);

} // namespace pellurix
