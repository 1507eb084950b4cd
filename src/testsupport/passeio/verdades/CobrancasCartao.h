#pragma once

#include <QString>

// What the walk's card networks and fiscal printers tell of a card charge, read at the end of a walk from the
// workstations' doubles (the network's ledger, the printer's journal), never from the program's own records.
namespace pellurix::passeio {

struct CobrancaCartao {
    int estacao = 0;
    QString nsu; // the network's number of the transaction
    QString documento; // the coupon number the payment named
    QString centavos; // the amount asked
    bool confirmada = false;
    bool cancelada = false; // cancelled after its confirmation (CNC)
    // The coupon of that number on the workstation's printer: closed (and not cancelled after), with the coupon
    // document's key it was closed for; 0 when no such coupon stands.
    int chaveDoCupom = 0;
};

} // namespace pellurix::passeio
