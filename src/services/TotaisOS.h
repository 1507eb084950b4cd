#pragma once

#include "services/DocumentoOS.h"

#include <QList>

// The amounts of a service order: parts, services and generic product totals, the discount, the net
// total, and the share of parts, services and generic product in each payment line. The arithmetic is
// exact; money is rounded to the cent where it becomes a total or a discount.
namespace pellurix {

// How a grid line counts, as the registries say: in the parts total (a part, or the generic product), in
// the services total, and as generic product (service 2).
struct ClasseItemOS {
    bool pecas = false;
    bool servicos = false;
    bool generico = false;
};

struct TotaisOS {
    Decimal pecas; // P: parts, the generic product included
    Decimal servicos; // S: services, the generic product excluded
    Decimal generico; // G: the generic product
    Decimal subTotal; // (P + S) less the percentage discount
    Decimal liquido; // sub-total less the discount amount
    Decimal descontoTotal; // the amount and the percentage together

    Decimal base() const { return pecas + servicos; }
};

// Looks the lines' codes up in PRODUTOS and SERVICOS (one answer per line, in order).
QList<ClasseItemOS> Classifica_Itens_OS(const QList<ItemOS>& itens);

// The totals of the lines as classified, with the document's discount percentage and amount.
TotaisOS Calcula_Totais_OS(const QList<ItemOS>& itens, const QList<ClasseItemOS>& classes,
    const Decimal& descontoPercentual, const Decimal& descontoValor);
// Both steps for a document (CalculaTotaisFormPed).
TotaisOS CalculaTotaisFormPed(const DocumentoOS& documento);

// A part line's total less its share of the whole discount (VALOR_TOTAL_COM_DESCONTO).
Decimal Valor_Com_Desconto_OS(const Decimal& valorTotal, const TotaisOS& totais);
// A part line's profit: its discounted total less the product's cost of the quantity (0 without a cost).
Decimal Lucro_Item_OS(const Decimal& valorTotal, const Decimal& qtde, const Decimal& custo, const TotaisOS& totais);

// The shares of one payment line: parts without the generic product, services with it, and the generic
// product apart (VR_LIQ_PECAS, VR_LIQ_SERV, VR_PRODUTO_GENERICO). Parts and services add up to the line.
struct DivisaoPlanoOS {
    Decimal pecas;
    Decimal servicos;
    Decimal generico;
};
DivisaoPlanoOS Divide_Plano_OS(const Decimal& valor, const TotaisOS& totais);

} // namespace pellurix
