#pragma once

#include "sales/orders/gravacao/GravaPedido.h"

// The save taking the document of the order screen.
namespace pellurix {

struct DocumentoPedido;

// The document as the save takes it (totals and payment fields of the closing, client tab, rows).
PedidoParaGravar PedidoDoDocumento(const DocumentoPedido& documento);

// Saves a new document (Operacao "INCLUINDO"); on success the key is kept in ChaveTab_VenBasic_GRAVADO
// and the transfers written with it in sTransferenciasDoPedido. Confirmed transfers ride in `pedido`.
ResultadoGravacaoPedido GravarPed(DocumentoPedido& documento, const OpcoesGravacaoPedido& opcoes = {});
ResultadoGravacaoPedido GravarPed(
    DocumentoPedido& documento, const QList<LinhaTransferencia>& transferencias, const OpcoesGravacaoPedido& opcoes);

} // namespace pellurix
