#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>

namespace pellurix::dfe::nfe {
class TNFe;
}

// The DANFC-e on an A4 sheet: receipt stub (only for a named consumer), issuer, item table, totals,
// payments, taxes, taxpayer's message, fiscal area, consumer and QR code. The object and the document must
// outlive the report.
namespace pellurix::dfe::printing {

class TDfxNFeDANFCEClass;

RelatorioBandas Layout_DANFCe_A4(const TDfxNFeDANFCEClass& danfce, const nfe::TNFe& nfe, const QImage& logo);

} // namespace pellurix::dfe::printing
