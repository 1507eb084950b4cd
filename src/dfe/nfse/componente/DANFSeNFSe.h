#pragma once

#include "dfe/nfse/conversao/Enumeracoes.h"

#include <QString>

class QIODevice;

// The DANFS-e printer as the NFS-e component sees it: the component links one, tells it the provider and
// the environment before each output, and asks it to print or to write PDFs. The layout lives in the
// printing library, which knows the component; this side knows only this interface.
namespace pellurix::dfe::nfse {

class TNFSe;
class TDfxNFSeX;

class TDfxNFSeXDANFSeBase {
public:
    TDfxNFSeXDANFSeBase() = default;
    virtual ~TDfxNFSeXDANFSeBase();
    TDfxNFSeXDANFSeBase(const TDfxNFSeXDANFSeBase&) = delete;
    TDfxNFSeXDANFSeBase& operator=(const TDfxNFSeXDANFSeBase&) = delete;

    TnfseProvedor Provedor = proNenhum; // refreshed from the component before every output
    TnfseSimNao Producao = snSim; // snNao prints the homologation stamp

    // The component printed; linking one unlinks the previous one on both sides.
    TDfxNFSeX* DfxNFSe() const { return m_componente; }
    void setDfxNFSe(TDfxNFSeX* componente);

    // The note given, or every note of the component, as one job (or preview).
    virtual void ImprimirDANFSe(const TNFSe* nfse = nullptr) = 0;
    // One PDF file per note (the given one, or each of the component's); ArquivoPDF is the last written.
    virtual void ImprimirDANFSePDF(const TNFSe* nfse = nullptr) = 0;
    virtual void ImprimirDANFSePDF(QIODevice* stream, const TNFSe* nfse = nullptr) = 0;
    virtual QString ArquivoPDF() const = 0;

private:
    friend class TDfxNFSeX;
    TDfxNFSeX* m_componente = nullptr;
};

} // namespace pellurix::dfe::nfse
