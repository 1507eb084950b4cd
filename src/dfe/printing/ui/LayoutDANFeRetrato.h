#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QImage>

namespace pellurix::dfe::nfe {
class TNFe;
}

// The DANFE on A4, portrait or landscape: receipt stub, issuer with the key box on every page, recipient,
// pickup and delivery, invoice, duplicates, payments, taxes, carrier and volumes, the product table with
// its header on every page, and on page 1's foot the ISSQN and additional-data blocks, whose overflow
// prints after the items. The object and the note must outlive the report.
namespace pellurix::dfe::printing {

class TDfxNFeDANFeRL;

RelatorioBandas Layout_DANFe_Retrato(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe, const QImage& logo);
RelatorioBandas Layout_DANFe_Paisagem(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe, const QImage& logo);

} // namespace pellurix::dfe::printing
