#pragma once

#include <QString>

// The check digits the authority verifies on the numbers of a document, by their public algorithms.
namespace pellurix::teste {

// A CNPJ of 14 characters (digits, or letters and digits in its first 12 places), not all zeros.
bool CNPJ_Valido_Sefaz(const QString& cnpj);
bool CPF_Valido_Sefaz(const QString& cpf);
// A state registration of the state. The double knows the algorithms of DF, GO, RJ and SP; a registration of
// another state is taken as valid.
bool IE_Valida_Sefaz(const QString& ie, const QString& uf);
// A municipality's IBGE code (7 digits, the last one its check digit; the few codes the IBGE issued with
// another digit are accepted as the authority accepts them).
bool Municipio_Valido_Sefaz(const QString& codigo);
// A GTIN of 8, 12, 13 or 14 digits with its check digit, or "SEM GTIN".
bool GTIN_Valido_Sefaz(const QString& gtin);
// The check digit of an access key's first 43 characters (modulus 11, weights 2 to 9 from the right).
int DV_Chave_Sefaz(const QString& chave43);

} // namespace pellurix::teste
