#pragma once

#include "shared/core/Decimal.h"

#include <QMap>
#include <QString>

// The tax authority's rules on the totals of an NF-e or NFC-e (group ICMSTot against its items, the
// total of the note against its parts, the payments against the total), as the double applies them to
// every note it receives.
namespace pellurix::teste {

struct RejeicaoTotais {
    int cStat = 0; // 0: the totals add up
    QString xMotivo;
};

// The first rule the note (the <NFe> element as sent) breaks, with the authority's code and reason.
RejeicaoTotais Confere_Totais_NFe(const QString& nfe);

// What the totals of group ICMSTot must hold, added up from the note's items as the authority adds them (by
// the totals' names, "vNF" from them); the tests' own notes close their totals with it.
QMap<QString, Decimal> Somas_Itens_NFe(const QString& nfe);

} // namespace pellurix::teste
