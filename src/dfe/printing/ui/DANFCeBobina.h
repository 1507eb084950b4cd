#pragma once

#include "dfe/printing/DANFCEClass.h"

#include <QFont>

// The DANFC-e on the 80 mm roll (and its cancellation receipt): the report object the electronic-invoice
// settings link to the NF-e component for model 65 when the roll layout is configured.
namespace pellurix::dfe::printing {

class TDANFCeBobina : public TDfxNFeDANFCEClass {
public:
    TDANFCeBobina();
    QString NomeClasse() const override { return QStringLiteral("TDANFCeBobina"); }

    QFont FonteLinhaItem;
    int TamanhoLogoHeight = 50;
    int TamanhoLogoWidth = 77;

    void ImprimirDANFE(const TNFe* nfe = nullptr) override;
    void ImprimirDANFECancelado(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumidoPDF(const TNFe* nfe = nullptr) override;
    void ImprimirDANFEResumidoPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;
    void ImprimirEVENTO(const TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* nfe = nullptr) override;
    void ImprimirEVENTOPDF(QIODevice* stream, const TNFe* nfe = nullptr) override;

private:
    enum class Relatorio { Venda, Resumo, Cancelamento };
    void imprimir(const TNFe* nfe, Relatorio qual);
    void gravarPDF(const TNFe* nfe, Relatorio qual);
    void escreverPDF(QIODevice* stream, const TNFe* nfe, Relatorio qual);
};

} // namespace pellurix::dfe::printing
