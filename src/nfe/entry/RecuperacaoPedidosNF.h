#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <functional>

// Orders and service orders taken over into a new NF: one picked from inside the form ("&Recup. Ped."), or
// the orders marked in the order consultation ("&Validar NFe"). Items of one product at one price merge,
// plans of one code merge across orders, the recipient comes from the first order, each order's discount
// and surcharge are summed. The save then links every order to the NF.
namespace pellurix::nfe {

class ServicosEntradaNF;

// The kind question before the picker ("PED" or "OS"; empty when given up). Installed by the windows;
// without it nothing is picked.
using EscolhaTipoDocumentoNF = std::function<QString()>;
void definirEscolhaTipoDocumentoNF(EscolhaTipoDocumentoNF escolha);

// "Recuperar_Pedido": the kind, the document picked in its consultation, the checks, the load. The key
// of the first document, or 0 (with nota.bRecuperandoPedido lowered) when nothing was taken over.
qint64 Recuperar_Pedido(NotaEntrada& nota, ServicosEntradaNF& servicos);

// "Recuperar_Pedidos_Marcados": the consultation's current order first, then the others it marked (a key
// marked twice counts once); asks first. True when the orders were loaded.
bool Recuperar_Pedidos_Marcados(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& sChave,
    const QString& sNumero, const QList<int>& marcados);

// The link ("NF01-77") of the live NF an order was turned into, other than the NF numbered `numeroProprio` (any
// when empty); empty when it has none or that NF was cancelled. Checked when the order is taken over and again in
// the save's unit of work, where two workstations that took over the same order meet.
QString NF_Viva_Do_Pedido(qint64 chavePedido, const QString& numeroProprio);
// "Já foi emitido NF Nº ..." naming that link.
QString Texto_NF_Ja_Emitida_Do_Pedido(const QString& vinculo);

// The sum of the document's item totals.
Decimal Soma_Total_Itens(qint64 chave);

} // namespace pellurix::nfe
