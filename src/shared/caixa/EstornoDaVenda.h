#pragma once

#include "shared/caixa/DiaDeCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"

#include <QDate>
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

// Inside the cancellation's unit of work: the sale's drawer money (its plans paid in cash, cheques and tickets, less
// the change where the statement takes it off) written as a "SAÍDA" of the day, naming the sale. Nothing is
// written when the sale put no money into the drawer.
void Estorna_Venda_No_Caixa(qint64 chave, const QString& numero, const DiaDeCaixa& dia, TDescTransacao& transacao);

// SQL condition on a sales document of the given alias: it counts in its shift's register day, being a sale, or
// having been cancelled once that shift was closed (its money given back by a row of a later day).
QString Venda_Conta_No_Turno(const QString& alias);

} // namespace pellurix
