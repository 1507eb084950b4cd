#pragma once

#include "shared/core/Decimal.h"

#include <QList>

// The interstate ICMS difference of a sale to a final consumer in another state (ICMSUFDest): one entry per
// item, the destination's share by the year, and the document's sums.
namespace pellurix::nfe {

struct PartilhaICMSItem {
    Decimal vBCUFDest; // base
    Decimal pICMSInter; // interstate rate
    Decimal pICMSUFDest; // internal rate of the destination
    Decimal pFCPUFDest;
    Decimal pICMSInterPart; // sharing percentage
    Decimal icmsInterestadual, icmsDestino, diferenca;
    Decimal vICMSUFDest, vICMSUFRemet, vFCPUFDest;

    // The destination's share by the year: 0 before 2016, 40, 60, 80, then 100 from 2019 on.
    Decimal Percentual_Partilha(int ano);
    void Calcula_Partilha();
};

class PartilhaICMS {
public:
    PartilhaICMSItem& Add()
    {
        m_itens.append(PartilhaICMSItem());
        return m_itens.last();
    }
    const QList<PartilhaICMSItem>& itens() const { return m_itens; }
    // Running sums rounded to 2 places (half to even) after each addition.
    Decimal vFCPUFDest() const;
    Decimal vICMSUFDest() const;
    Decimal vICMSUFRemet() const;

private:
    QList<PartilhaICMSItem> m_itens;
};

} // namespace pellurix::nfe
