#pragma once

#include "nfe/entry/NotaEntrada.h"

// An order or service order turned into a new NF from inside the form ("Recuperar Pedido"), and the list
// of other functions of the recipient page (correction letter, the XML folder, fiscal-coupon retrieval).
namespace pellurix::nfe {

class ServicosEntradaNF;

// A fresh NF, the retrieval step, then the retrieved order shown and the wizard answered "Saída" and
// "Venda": a company recipient (not exempt, not 11 digits) stops on step 3, a person on step 4 with
// "Consumidor". A retrieval given up leaves a fresh NF. True when an order was retrieved.
bool BtnRecuperarPedClick(NotaEntrada& nota, ServicosEntradaNF& servicos);

// CB_OutrasFuncoesSelect by the item's code: "02" the correction letter's notice (right NFE_CCE, another
// user may authorise), "03" the branch's NF-e XML folder (its path handed to `abrirPasta`), "04" the
// fiscal-coupon retrieval.
void Outras_Funcoes_NF(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& codigo,
    const std::function<void(const QString& pasta)>& abrirPasta);

} // namespace pellurix::nfe
