/*
 * Reads the component's settings on each call and builds a provider bound to that component, or
 * returns a null pointer that the caller must check.
 */
#include "dfe/nfse/provedor/GerenciadorProvedores.h"

#include "dfe/nfse/provedor/ProvedorISSNet204.h"

namespace pellurix::dfe::nfse {

std::shared_ptr<IDfxNFSeXProvider> TDfxNFSeXProviderManager::GetProvider(IComponenteNFSe& componente)
{
    const TGeralConfNFSe& geral = componente.Configuracoes().Geral;
    if (geral.Provedor == proISSNet && geral.Versao == ve204)
        return CriarProvedorNFSe<TDfxNFSeProviderISSNet204>(&componente);
    return nullptr;
}

} // namespace pellurix::dfe::nfse
