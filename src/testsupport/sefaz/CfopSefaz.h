#pragma once

#include "testsupport/sefaz/TotaisSefaz.h"

#include <QString>

// The tax authority's rules on the items' CFOP against the note's direction (tpNF) and its destination
// (idDest), as the double applies them to every note it receives.
namespace pellurix::teste {

// The first rule an item of the note (the <NFe> element as sent) breaks, with the authority's code and
// reason; cStat 0 when every item agrees.
RejeicaoTotais Confere_CFOP_NFe(const QString& nfe);

} // namespace pellurix::teste
