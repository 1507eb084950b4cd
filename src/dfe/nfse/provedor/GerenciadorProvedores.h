#pragma once

#include "dfe/nfse/provedor/ProvedorNFSe.h"

#include <memory>

// Turns the provider and layout version of a component's settings into the provider object for it. The
// system issues only in Brasília (ISSNet, layout 2.04): any other combination gives none.
namespace pellurix::dfe::nfse {

class IComponenteNFSe;

class TDfxNFSeXProviderManager {
public:
    // A new provider owned by the caller, or none.
    static std::shared_ptr<IDfxNFSeXProvider> GetProvider(IComponenteNFSe& componente);
};

} // namespace pellurix::dfe::nfse
