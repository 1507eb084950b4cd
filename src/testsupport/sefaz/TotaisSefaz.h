#pragma once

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

} // namespace pellurix::teste
