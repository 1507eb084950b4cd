#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

namespace pellurix::dfe::nfse {
class TNFSe;
class IDfxNFSeXProvider;
} // namespace pellurix::dfe::nfse

// The one-page A4 DANFS-e of the ISSNet platform: header with the municipality's lines, issuer with the
// QR code of the note's link, note data, taker, the services, construction work and stamps, taxes,
// additional information, the print line and the optional stub.
namespace pellurix::dfe::printing {

class TDfxNFSeXDANFSeClass;

// The provider gives the code descriptions and the line-break text of the note's free texts; without
// one the descriptions are empty and ";" breaks lines.
RelatorioBandas RelatorioDANFSeISSNet(
    const TDfxNFSeXDANFSeClass& danfse, const nfse::TNFSe& nfse, nfse::IDfxNFSeXProvider* provedor);

} // namespace pellurix::dfe::printing
