#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// What the layout chooser shows of a sale, order or quote before it is printed: its totals and payment
// lines, read from VEN_BASIC and VEN_PLANO by the document's key.
namespace pellurix {

struct PagamentoDocumento {
    QString parcela; // "01/03"
    QString forma; // ABREVIATURA of the payment plan
    Decimal valor;
};

struct TotaisDocumento {
    Decimal totalProdutos, descontoPercentual, descontoValor, acrescimo, subTotal, frete, totalLiquido, troco;
    QList<PagamentoDocumento> pagamentos;
};

// Zeros and no payment when there is no row with that key.
TotaisDocumento Totais_Documento(int chave);

struct NFCeDocumento {
    int chave = 0;
    QString cliente;
};
// The stored NFC-e of the logged branch whose number follows the "-" of the document's VINCULO_DOC and
// which has an access key; none when the document has no link or the NFC-e is not found.
std::optional<NFCeDocumento> NFCe_Vinculada(int chave);

// Program-wide (the current print's bOmitirValorItens): the graphic quote print leaves the item values out.
bool& Omitir_Valor_Itens_Orcamento();

} // namespace pellurix
