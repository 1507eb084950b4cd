#pragma once

#include "sales/orders/DocumentoPedido.h"

#include <QString>

// The blank document of the order screen and the titles its three title panels show.
namespace pellurix {

// Resets the document for a new order or quote (what survives a new document stays with the screen):
// the type by Pedido-Comecar_Foco_Tipo_Doc (a quote when it is not "PED"), "INCLUINDO", the logged branch
// for sale and stock, today's date, the consumer client, no salesperson.
void Prepara_Novo_Documento(DocumentoPedido& documento);

// Pedido-Tipo_Documento 1 or 2: the type is fixed and its radio group disabled.
bool Tipo_Documento_Fixo();

struct TitulosPedido {
    QString operador; // "Operador : 001"
    QString dataHora; // "dd/mm/yy   hh:nn:ss"
    QString estado; // "ESTADO: ..."
    QString clienteValor; // "CLIENTE:[name] VR:[0,00]"
    bool alterando = false; // shown in green
};

// The titles for the document: altering shows the saved document's client and net value; including with
// items shows the client typed; otherwise the screen is ready for a new document.
TitulosPedido Titulos_Do_Pedido(const DocumentoPedido& documento);

} // namespace pellurix
