#pragma once

#include "nfe/entry/NotaEntrada.h"
#include "shared/vendas/NotasDaVenda.h"

#include <functional>
#include <optional>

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

// The live note of any kind the order was made into, other than the NF numbered `numeroProprio` (the one on screen);
// nothing when it has none. Asked when the order is taken over; the save asks its door again in its unit of work,
// where two workstations that took over the same order meet.
std::optional<NotaDaVenda> Nota_Viva_Fora_Da_Tela(qint64 chavePedido, const QString& numeroProprio);

// The sum of the document's item totals.
Decimal Soma_Total_Itens(qint64 chave);

} // namespace pellurix::nfe
