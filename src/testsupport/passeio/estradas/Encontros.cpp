#include "testsupport/passeio/Estrada.h"

namespace pellurix::passeio {

QList<ParEncontro> encontrosDoPasseio()
{
    // Host first: it stands after its screen loaded, before its save, while the guest changes the fact they share.
    return {
        { QStringLiteral("caixa.movimento"), QStringLiteral("caixa.fechar") }, // a movement and the closing of its day
        { QStringLiteral("caixa.movimento"), QStringLiteral("caixa.reabrir") },
        { QStringLiteral("venda.gravar"), QStringLiteral("caixa.fechar") }, // a sale and the closing of its shift
        { QStringLiteral("venda.gravar"), QStringLiteral("caixa.reabrir") },
        { QStringLiteral("nfe.do_pedido"), QStringLiteral("nfce.emitir") }, // two notes of one order
        { QStringLiteral("venda.alterar"), QStringLiteral("nfce.emitir") }, // an alteration and a note of one sale
        { QStringLiteral("receber.baixar"),
            QStringLiteral("troca.devolucao") }, // a settlement and a return of its sale
        { QStringLiteral("receber.baixar"), QStringLiteral("venda.alterar") },
        // a payment form change and the closing of the sale's shift
        { QStringLiteral("cupom.troca_formas"), QStringLiteral("caixa.fechar") },
        { QStringLiteral("mesa.fechar"), QStringLiteral("mesa.fechar") }, // a table paid on two workstations
        { QStringLiteral("mesa.juntar"), QStringLiteral("mesa.servir") }, // a join while items are added
    };
}

} // namespace pellurix::passeio
