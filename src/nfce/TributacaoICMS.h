#pragma once

#include "dfe/nfe/modelo/ItemNFe.h"
#include "shared/core/Decimal.h"

#include <QString>

// The ICMS group of an NFC-e item by its tax situation code: which elements a code sets, copied from the
// item's amounts (texts as the item filler writes them). Nothing is computed here.
namespace pellurix {

struct TValoresICMS {
    QString pCredSN, modBC, pICMS, vOutro, vBCST, vICMS, pICMSST, vCredICMSSN, modBCST, vBC;
    QString CRT; // "1": Simples Nacional, the CSOSN decides
    QString CST; // the CST (two digits) or the CSOSN (three)
    QString vICMSST;
    QString pRedBC;
};

enum class EstrategiaICMS {
    Nenhuma, // a code outside the lists: the group keeps what the filler set
    CST_00,
    CST_10,
    CST_20,
    CST_30,
    CST_40_41_50,
    CST_51,
    CST_60,
    CST_70,
    CST_90,
    CSOSN_101,
    CSOSN_102_103_300_400,
    CSOSN_201,
    CSOSN_202_203,
    CSOSN_500,
    CSOSN_900,
};

// Under CRT "1" the CSOSN chooses, otherwise the CST.
EstrategiaICMS EscolheEstrategiaICMS(const QString& crt, const QString& csosn, const QString& cst);

// Sets the item's ICMS group (and its vOutro) for the strategy. Raises Erro at the first amount that is
// empty or no number; what was set before it stays.
void Preenche_Grupo_ICMS(EstrategiaICMS estrategia, const TValoresICMS& valores, dfe::nfe::TDetCollectionItem& item);

// An amount written with a point or a comma: the last separator is the decimal one, the others are dropped
// ("1.234,56", "1234,56" and "1234.56" all read 1234.56). Raises Erro on an empty or non-numeric text.
Decimal ValorTextoICMS(const QString& texto);

} // namespace pellurix
