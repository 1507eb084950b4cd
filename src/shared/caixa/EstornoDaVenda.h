#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Decimal.h"
#include "shared/data/ValoresSql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// A saved sale cancelled: its money leaves the register day it counts in while that shift is open. Once the shift
// is closed the sale keeps counting there (a closed day never changes) and the money goes back as a row of the
// register day open at the cancellation, which names the sale.
namespace pellurix {

struct TDescTransacao;

struct CaixaDoCancelamento {
    LancamentoNoCaixa lancamento;
    bool estorno = false; // the sale's shift is closed: its money goes back as a row of the day taken
};

// Where a cancellation moves the document's money. A sale of a register checked books into its own shift (its
// date and the shift stamped on it, "01" when none was; its seller's register where registers run per operator)
// while that is open, else into the logged operator's open register of the shop floor of today, giving the money
// back there. Nothing, after the warning naming the closed shift and the register to open, when neither is open.
// A document that is no sale books into the open day of `data` as any booking.
std::optional<CaixaDoCancelamento> Caixa_Do_Cancelamento(qint64 chave, const QDate& data);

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
// where the statement takes it off) when its own shift is closed (`daVenda`; the row then keeps the sale counting in
// that shift), and what its kept receipts put into a drawer. Nothing is written when there is nothing to give back.
void Estorna_Venda_No_Caixa(qint64 chave, const QString& numero, const DiaDeCaixa& dia, bool daVenda,
    const BaixasMantidas& mantidas, TDescTransacao& transacao);

// SQL condition on a sales document of the given alias: it counts in its shift's register day, being a sale, or
// having been cancelled once that shift was closed (its money given back by a row of a later day).
QString Venda_Conta_No_Turno(const QString& alias);

} // namespace pellurix
