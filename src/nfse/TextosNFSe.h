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
// The service description as the RPS carries it: in homologation the notice that it is worth nothing comes first.
QString discriminacaoNFSe(const QString& descricao, bool producao);
// A text as two writings of it compare: letters without accents, in capitals, and digits, whatever line breaks,
// spaces and marks the layout turned them into on the way to the municipality and back.
QString textoComparavelNFSe(const QString& texto);

} // namespace pellurix::nfse
