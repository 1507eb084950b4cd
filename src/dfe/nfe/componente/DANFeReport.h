#pragma once

#include <QString>

// What the NF-e library uses of the DANFE and DANFC-e reports, which the printing subsystem implements.
namespace pellurix::dfe::nfe {

class TNFe;
class TDfxNFe;

class TDfxDFeDANFeReport {
public:
    virtual ~TDfxDFeDANFeReport() = default;

    // The DANFE of the document, or of every note of the linked component when none is given.
    virtual void ImprimirDANFE(const TNFe* nfe = nullptr) = 0;
    virtual void ImprimirDANFEPDF(const TNFe* nfe = nullptr) = 0;
    virtual void ImprimirEVENTOPDF(const TNFe* nfe = nullptr) = 0;
    // Full name of the last PDF written.
    virtual QString ArquivoPDF() const = 0;

    TDfxNFe* DfxNFe = nullptr; // set by the component it is linked to
    int TipoDANFE = 1; // the print format code of ide/tpImp: 1 portrait
};

} // namespace pellurix::dfe::nfe
