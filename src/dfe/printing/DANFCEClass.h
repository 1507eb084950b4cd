#pragma once

#include "dfe/printing/DANFeReport.h"

#include <QList>

namespace pellurix::dfe::nfe {
struct TpagCollectionItem;
}

// The NFC-e (model 65) DANFC-e family: its settings and the description of a payment line.
namespace pellurix::dfe::printing {

enum class TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };

class TDfxNFeDANFCEClass : public TDfxDFeDANFeReport {
public:
    QString NomeClasse() const override { return QStringLiteral("TDfxNFeDANFCEClass"); }

    int LarguraBobina = 302; // pixels at 96 per inch: 302 is 80 mm, 280 is 74 mm
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38; // pixels
    QList<TDescricaoPagamento> DescricaoPagamentos { TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira };
    bool FormularioContinuo = false;
    // Which copy is printed: the consumer's (on) or the establishment's.
    bool ViaConsumidor = false;
    // The change printed when the document carries none.
    Decimal vTroco;

    // Switching one item format on switches the other off.
    bool ImprimeEmUmaLinha() const { return m_umaLinha; }
    void setImprimeEmUmaLinha(bool ligado);
    bool ImprimeEmDuasLinhas() const { return m_duasLinhas; }
    void setImprimeEmDuasLinhas(bool ligado);

    virtual QString DescreverPagamento(const nfe::TpagCollectionItem& pagamento) const;

    // The roll width in millimetres (rounded).
    int LarguraBobinaMm() const;

private:
    bool m_umaLinha = false;
    bool m_duasLinhas = false;
};

} // namespace pellurix::dfe::printing
