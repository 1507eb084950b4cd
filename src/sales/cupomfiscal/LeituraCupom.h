#pragma once

#include "sales/cupomfiscal/SequenciaCupomTef.h"

// The coupon document's rows as the coupon prints them, read from the local base.
namespace pellurix::cupomfiscal {

struct CupomLocal {
    Decimal total;
    Decimal recebido;
    Decimal troco; // VEN_BASIC.TROCO
    int filial = 0;
    QDate emissao;
    QString cpfCnpj;
    std::vector<ItemCupomTef> itens;
    std::vector<PagamentoCupomTef> pagamentos;
};

// Items by ORDEM with the product's name and its tax code for a non-contributor of the document's branch;
// payment lines in the order given ("ORDEM" or "CODIGO_PLANO").
CupomLocal lerCupomLocal(int chave, const QString& ordemPagamentos);

} // namespace pellurix::cupomfiscal
