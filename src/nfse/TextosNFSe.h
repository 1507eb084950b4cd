#pragma once

#include <QString>

// Small text rules the driver's parts share.
namespace pellurix::nfse {

// The digits of a typed field (CNPJ, telephone, postal code ...).
QString somenteDigitosNFSe(const QString& texto);
// A positive number as two digits at least ("01", "12").
QString doisDigitosNFSe(int numero);
// A branch code as generator names take it: digits without leading zeros; raises Erro otherwise.
QString filialSemZerosNFSe(const QString& filial);

} // namespace pellurix::nfse
