#pragma once

#include "nfe/entry/ServicosEntradaNF.h"

// The entry form's own half: the end of the wizard, the default of step 3, the CST/CSOSN chosen in the
// wizard, the recipient check before the items, the item save and the items' checks before the totals.
// What belongs to the emission (the NF's save, the sending, the manager) still answers as unavailable.
namespace pellurix::nfe {

class ServicosEntradaPadrao : public ServicosIndisponiveis {
public:
    void concluirAssistente(NotaEntrada& nota) override;
    QString sugestaoConsumo(const NotaEntrada& nota) override;
    QString codigoOperacao(const NotaEntrada& nota) override;
    bool validarDestinatario(NotaEntrada& nota) override;
    bool gravarItem(NotaEntrada& nota) override;
    // The items' taxation, then the items' check; false also while the nature of operation waits to be
    // confirmed (paineis.painelAberto is then set).
    bool validarItens(NotaEntrada& nota) override;
};

} // namespace pellurix::nfe
