#pragma once

#include <QString>

namespace pellurix::nfse {

// The salon-partner case: a technician was given, the employee is registered as a partner and the
// logged branch is a beauty salon (PEDIDO-RAMO_SALAO_BELEZA "S").
bool parceiroSalaoNFSe(const QString& funcionario);

} // namespace pellurix::nfse
