#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>

namespace pellurix::dfe::nfe {
class TNFe;
}

// The simplified DANFE: a narrow page in the manner of a receipt with the key, the issuer, the general data,
// the recipient, two lines per item, the totals, the invoice, up to 15 duplicates and the approximate
// taxes. The object and the note must outlive the report.
namespace pellurix::dfe::printing {

class TDfxNFeDANFeRL;

RelatorioBandas Layout_DANFe_Simplificado(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe, const QImage& logo);

} // namespace pellurix::dfe::printing
