#pragma once

#include "purchases/DocumentoCompra.h"

#include <optional>

// A saved purchase or order brought back to the screen, and its delete.
namespace pellurix::compras {

// The document of the key as stored: header, lines (names, units and barcodes from the registers), the
// snapshot of the lines for their stock reversal (each in the stock branch the document was posted to), and
// the payables of its own supplier or its cheques. Nothing when the key is not stored.
std::optional<DocumentoCompra> Carrega_Compra(qint64 chave);

// The delete of a loaded document (the caller checked the right): asked first, refused while a payment of it is
// settled; then in one unit of work the stock of a purchase is taken back line by line (an order posted none), and
// payables, cheque debits, lines and header go. Told at the end, success or failure. True when deleted.
bool Exclui_Compra(const DocumentoCompra& documento, qint64 chave);

} // namespace pellurix::compras
