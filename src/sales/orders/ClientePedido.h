#pragma once

#include <QString>

// Client-tab state of the order on screen (client, address, delivery, salesperson, extra fields). The
// client step owns this struct and extends it; the item entry reads only the client code of the document
// (DocumentoPedido::iCodigoClienteTela).
namespace pellurix {

struct ClientePedido { };

} // namespace pellurix
