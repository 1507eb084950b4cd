#pragma once

#include "dfe/printing/DANFEClass.h"

#include <QList>

namespace pellurix {
struct RelatorioBandas;
}
namespace pellurix::dfe::nfe {
struct TInfEventoCollectionItem;
} // namespace pellurix::dfe::nfe

// The DANFE of an NF-e (model 55) on A4: the report object the electronic-invoice settings link to the NF-e
// component. It prints the note in the layout TipoDANFE names (portrait, landscape, simplified), the
// component's events (correction letter, cancellation and the others) and its number voiding.
namespace pellurix::dfe::printing {

enum class TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// Fonts of the DANFE; sizes in points (TamanhoFonteEndereco 0 means 7).
struct TFonte {
    TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0;
    int TamanhoFonteInformacoesComplementares = 8;
    int TamanhoFonteDemaisCampos = 8;
};

class TDfxNFeDANFeRL : public TDfxNFeDANFEClass {
public:
    QString NomeClasse() const override { return QStringLiteral("TDfxNFeDANFeRL"); }

    QString MarcadAgua;
    int LarguraCodProd = 54;
    TFonte Fonte;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    bool LogoemCima = false;
    bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

    // The GTIN column of the landscape layout; always false while TipoDANFE is portrait (1).
    bool ExibeEAN() const;
    void setExibeEAN(bool exibe);

    void ImprimirDANFE(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;
    void ImprimirEVENTO(const TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe* nfe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* nfe = nullptr) override;
    void ImprimirINUTILIZACAOPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;

    // The note in the layout TipoDANFE names (2 landscape, 3 simplified, anything else portrait).
    // ImprimeDescPorPercentual switches ImprimeTotalLiquido off here, for this and later prints.
    RelatorioBandas Relatorio(const TNFe& nfe);

private:
    mutable bool m_exibeEAN = false;
    const nfe::TInfEventoCollectionItem& Evento(int indice) const;
};

} // namespace pellurix::dfe::printing
