#pragma once

#include <QString>

// Reading the authority's answers and the NF-e files the steps keep.
namespace pellurix::nfe {

// The text of <interno> inside the part of `texto` between the outer markers ("<infProt", "</infProt>"); empty
// when missing.
QString Valor_Dentro(
    const QString& inicioExterno, const QString& fimExterno, const QString& interno, const QString& texto);

} // namespace pellurix::nfe
