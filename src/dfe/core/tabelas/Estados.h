#pragma once

#include <QString>

// The 27 federative units and their IBGE codes.
namespace pellurix::dfe {

// -1 when the text is not one of the 27 abbreviations; the comparison is exact (upper case only).
int UFtoCUF(const QString& uf);
// Empty when the code is not a state's.
QString CUFtoUF(int codigo);

} // namespace pellurix::dfe
