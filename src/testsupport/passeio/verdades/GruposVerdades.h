#pragma once

#include "testsupport/passeio/verdades/Verdades.h"

// The shop's truths, one group per area; verdadesDaLoja() lists them all.
namespace pellurix::passeio {

QList<Verdade> verdadesDaNumeracao(); // every number used once per branch and series

} // namespace pellurix::passeio
