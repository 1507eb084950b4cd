#pragma once

#include "dfe/core/xml/Leitor.h"
#include "dfe/nfe/modelo/NFe.h"

// The reader of an NF-e or NFC-e: the XML of a bare NFe or of an nfeProc read back into the document
// model, by text search as the writer's inverse. The caller gives a freshly created TNFe: the reader
// assigns only what it finds.
namespace pellurix::dfe::nfe {

class CamposLeitor;

class TNFeR {
public:
    explicit TNFeR(TNFe& nfe)
        : NFe(nfe)
    {
    }
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    TLeitor Leitor; // the caller puts the document in Leitor.Arquivo
    TNFe& NFe;

    // Always true; raises EDfxNFeException when the text is no NF-e (no Id, no versao), and lets a
    // conversion error (a date that is none, a non-numeric item number) through.
    bool LerXml();

private:
    void lerIde(const CamposLeitor& c);
    void lerNFref(const CamposLeitor& c);
    void lerEmit(const CamposLeitor& c);
    void lerAvulsa(const CamposLeitor& c);
    void lerDest(const CamposLeitor& c);
    void lerLocal(const CamposLeitor& c, const QString& tag, TLocal& local);
    void lerAutXML(const CamposLeitor& c);
    // Items (NFeRItens.cpp)
    void lerItens(const CamposLeitor& c);
    void lerItem(const CamposLeitor& c, TDetCollectionItem& det);
    void lerProd(const CamposLeitor& c, TProd& prod);
    void lerComb(const CamposLeitor& c, TComb& comb);
    void lerImposto(const CamposLeitor& c, TDetCollectionItem& det);
    void lerICMS(const CamposLeitor& c, TICMS& icms);
    // After the items (NFeRFechamento.cpp)
    void lerTotal(const CamposLeitor& c);
    void lerTransp(const CamposLeitor& c);
    void lerCobr(const CamposLeitor& c);
    void lerPag(const CamposLeitor& c);
    void lerInfAdic(const CamposLeitor& c);
    void lerCana(const CamposLeitor& c);
    void lerFinais(const CamposLeitor& c);

    double m_versao = 2;
    QChar m_aspas = QLatin1Char('"');
};

} // namespace pellurix::dfe::nfe
