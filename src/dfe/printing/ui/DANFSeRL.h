#pragma once

#include "dfe/printing/DANFSeClass.h"

namespace pellurix {
struct RelatorioBandas;
}

// The DANFS-e drawn in the platform's layout (ISSNet, the only one the system configures): to the printer
// or preview as one job, to PDF files, or to a PDF stream.
namespace pellurix::dfe::printing {

class TDfxNFSeXDANFSeRL : public TDfxNFSeXDANFSeClass {
public:
    bool DetalharServico = false; // the ISSNet layout follows the provider's itemised-services setting

    void ImprimirDANFSe(const TNFSe* nfse = nullptr) override;
    void ImprimirDANFSePDF(const TNFSe* nfse = nullptr) override;
    void ImprimirDANFSePDF(QIODevice* stream, const TNFSe* nfse = nullptr) override;

    RelatorioBandas Relatorio(const TNFSe& nfse) const;
};

} // namespace pellurix::dfe::printing
