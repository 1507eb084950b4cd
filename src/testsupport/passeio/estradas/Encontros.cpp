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
        // receivables settled together, or by the bank's return file, and a return of a sale they are of
        { QStringLiteral("receber.baixar_lote"), QStringLiteral("troca.devolucao") },
        { QStringLiteral("receber.retorno"), QStringLiteral("troca.devolucao") },
        { QStringLiteral("nfse.enviar"), QStringLiteral("nfse.enviar") }, // two sends of one NFS-e document
        { QStringLiteral("nfse.corrigir"), QStringLiteral("nfse.enviar") }, // a correction and a send of one document
        { QStringLiteral("nfse.emitir"), QStringLiteral("os.reabrir") }, // an order billed while it is reopened
        // an alteration and a cancellation of one transfer; two deletions of one adjustment; two imports of one invoice
        { QStringLiteral("estoque.alterar_transferencia"), QStringLiteral("estoque.transferencia") },
        { QStringLiteral("estoque.excluir_ajuste"), QStringLiteral("estoque.excluir_ajuste") },
        { QStringLiteral("compra.importar_xml"), QStringLiteral("compra.importar_xml") },
        // a payment form change and the closing of the sale's shift
        { QStringLiteral("cupom.troca_formas"), QStringLiteral("caixa.fechar") },
        { QStringLiteral("mesa.fechar"), QStringLiteral("mesa.fechar") }, // a table paid on two workstations
        { QStringLiteral("mesa.juntar"), QStringLiteral("mesa.servir") }, // a join while items are added
        // a movement edited or deleted and the closing of its day
        { QStringLiteral("caixa.movimento_alterar"), QStringLiteral("caixa.fechar") },
        { QStringLiteral("caixa.movimento_excluir"), QStringLiteral("caixa.fechar") },
        // an alteration or a cancellation and the closing of the sale's shift, or its reopening
        { QStringLiteral("venda.alterar"), QStringLiteral("caixa.fechar") },
        { QStringLiteral("venda.cancelar"), QStringLiteral("caixa.fechar") },
        { QStringLiteral("venda.cancelar"), QStringLiteral("caixa.reabrir") },
        // a sale settled at the till and the closing of the day it takes
        { QStringLiteral("caixa.receber_pedido"), QStringLiteral("caixa.fechar") },
        // two tills taking one order; a till and the counter's receipt of one order
        { QStringLiteral("caixa.receber_cupom"), QStringLiteral("caixa.receber_cupom") },
        { QStringLiteral("caixa.receber_cupom"), QStringLiteral("caixa.receber_pedido") },
        // receivables merged into one bill while one of them is settled
        { QStringLiteral("receber.fatura"), QStringLiteral("receber.baixar") },
        // a table's waiter changed while it is paid
        { QStringLiteral("mesa.garcom"), QStringLiteral("mesa.fechar") },
        // a product saved on two workstations; two express products given the code the screen proposed
        { QStringLiteral("produto.gravar"), QStringLiteral("produto.gravar") },
        { QStringLiteral("produto.expresso"), QStringLiteral("produto.expresso") },
        // Started together: races inside a save, which no meeting point before the save reaches (two RPS numbers drawn
        // at one instant; a booking or a sale and the closing of its day in the same moment).
        { QStringLiteral("nfse.emitir"), QStringLiteral("nfse.emitir"), 2, true },
        { QStringLiteral("caixa.fechar"), QStringLiteral("caixa.movimento"), 2, true },
        { QStringLiteral("caixa.fechar"), QStringLiteral("venda.gravar"), 2, true },
    };
}

} // namespace pellurix::passeio
