#pragma once

#include <QString>

// The access key of a supplier's NF-e as a purchase records it: 44 digits (blanks of a typed mask aside), model 55 at
// positions 21-22, and its check digit (modulo 11 over the first 43). The purchase screen refuses any other key and
// the SPED stops on one an older version recorded: written as an NF-e it names a document that does not exist.
namespace pellurix {

// What is wrong with the key, in words for the user; empty when it is an NF-e's.
QString Defeito_Chave_NFe_Compra(const QString& chave);

} // namespace pellurix
