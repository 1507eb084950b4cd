#pragma once

#include "shared/core/Decimal.h"

#include <QString>

namespace pellurix::cupomfiscal {

// The order screen's coupon (EmissaoCupomFiscal_TEF): the coupon document is made from the order and its
// key replaces `chave`; the coupon is printed with its TEF payments and, with GERAL-USARSINTEGRA "S",
// received. `tipoDoc` ("PED" or "ORC") names the order-save log. True when issued (and received).
bool EmissaoCupomFiscal_TEF(int& chave, int rede, const QString& tipoDoc = QStringLiteral("PED"));

// The cashier's coupon (Emite_Cupom_Fiscal_TEF) of a coupon document already made (local origin) or of a
// sale of the remote base ("REMOTO"): the order's services are taken off every payment line (local), the
// change is carried by one non-TEF line (remote), and a remote sale is deleted there once printed.
bool Emite_Cupom_Fiscal_TEF(int& chave, int chavePedido, const QString& origem);

// Sum of QTDE x VALOR_UNITARIO of the order's services; 0 on error.
Decimal Total_Servicos_Documento(int chavePedido);

} // namespace pellurix::cupomfiscal
