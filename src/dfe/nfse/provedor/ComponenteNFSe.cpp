#include "dfe/nfse/provedor/ComponenteNFSe.h"

#include "dfe/nfse/modelo/NFSe.h"

namespace pellurix::dfe::nfse {

TNotaFiscal* TNotasFiscais::FindByRps(const QString& numeroRps)
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).NFSe().IdentificacaoRps.Numero == numeroRps)
            return &Item(i);
    return nullptr;
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const QString& numeroNFSe)
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i).NFSe().Numero == numeroNFSe)
            return &Item(i);
    return nullptr;
}

} // namespace pellurix::dfe::nfse
