#pragma once

#include <QList>
#include <QString>

// Orders, service orders and fiscal coupons written as the sales screens leave them, and the order
// consultation used as a picker that closes on the document a test names: what the loaders into an NF read.
namespace pellurix {
class ConsultasRoteirizadas;
}

namespace pellurix::nfe {

struct ItemPedidoTeste {
    const char* produto;
    const char* qtde;
    const char* unitario;
};

struct PlanoPedidoTeste {
    int plano;
    const char* valor; // "0": the items' total
};

struct PedidoTeste {
    qint64 chave;
    QList<ItemPedidoTeste> itens;
    QList<PlanoPedidoTeste> planos = { { 1, "0" } };
    const char* tipo = "PED";
    const char* uf = "DF";
    const char* descPerc = "0";
    const char* descVr = "0";
    const char* acrescimo = "0";
    const char* cancelado = "N";
    QString vinculo = {}; // VINCULO_DOC of an NF already made from it
};

// Branch 1, client 1, seller 3: the document, its items, its recipient copy (CLIENTE DO PEDIDO, a company
// with a typed registration), its plans and its receivable, in one unit of work.
void gravarPedidoTeste(const PedidoTeste& pedido);

// The document the pickers close on; an empty key closes them without a choice.
struct DocumentoEscolhidoTeste {
    QString tipo, numero, chave;
};
DocumentoEscolhidoTeste& documentoEscolhidoTeste();

// The order and service-order consultations replaced by that picker (the choice emptied), opened by the
// test's scripted consultations.
void registrarConsultasQueEscolhem(ConsultasRoteirizadas& consultas);

} // namespace pellurix::nfe
