#pragma once

#include "dfe/nfse/escrita/NFSeW_ABRASFv2.h"

// The RPS of ISSNet, layout 2.04 (Brasília): the ABRASF version 2 declaration with the platform's
// occurrences, a two-place rate and the taker group named "TomadorServico".
namespace pellurix::dfe::nfse {

class TNFSeW_ISSNet204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

    void Configuracao() override;
    bool GerarXml() override;
};

} // namespace pellurix::dfe::nfse
