#pragma once

#include "dfe/printing/DANFCEClass.h"

// The DANFC-e on an A4 sheet: the report object linked for model 65 when the roll is not configured.
// Cancelled documents print through the base (the page with "NF-e CANCELADA"); events and voidings are
// not printed by this layout.
namespace pellurix::dfe::printing {

class TDANFCeA4 : public TDfxNFeDANFCEClass {
public:
    QString NomeClasse() const override { return QStringLiteral("TDANFCeA4"); }

    void ImprimirDANFE(const TNFe* nfe = nullptr) override;
    // The summary operations print the whole page.
    void ImprimirDANFEResumido(const TNFe* nfe = nullptr) override { ImprimirDANFE(nfe); }
    void ImprimirDANFEPDF(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const TNFe* nfe = nullptr) override { ImprimirDANFEPDF(nfe); }
    void ImprimirDANFEResumidoPDF(QIODevice* stream, const TNFe* nfe = nullptr) override
    {
        ImprimirDANFEPDF(stream, nfe);
    }
};

} // namespace pellurix::dfe::printing
