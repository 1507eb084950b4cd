#pragma once

#include "shared/core/Decimal.h"
#include "sped/Documentos.h"
#include "sped/MovimentoSped.h"

#include <QList>
#include <QString>

// The C190 working table: a document's items summed by CST, CFOP and ICMS rate, in the order the groups first
// appear among the items.
namespace pellurix::sped {

struct LinhaC190 {
    QString cst;
    QString cfop;
    Decimal aliquotaIcms;
    Decimal vlOpr;
    Decimal vlBcIcms;
    Decimal vlIcms;
    Decimal vlBcIcmsSt;
    Decimal vlIcmsSt;
    Decimal vlRedBc;
    Decimal vlIpi;
    QString codObs;
};

// The purchase's groups, from the same item amounts as its C170 (so each group is the sum of its items).
QList<LinhaC190> SpedFisc_CriaTab_RC190_AnalitCompr(const DocumentoC100& documento, const MovimentoSped& movimento);

// The sale's groups; an item of CFOP 5405 with CST 000 at rate 0 is shown to the user and grouped all the same.
QList<LinhaC190> SpedFisc_CriaTab_RC190_AnalitVend(const DocumentoC100& documento, const MovimentoSped& movimento);

// False when the CFOP digits are 5405, the CST 000 and the rate 0; with the mode "MOSTRAR_MENSAGEM" it also says so.
bool Verifica_CFOP_CST_Aliquota(const QString& operacao, const QString& numeroDocumento, const QString& codigoProduto,
    const QString& modo, const Decimal& aliquotaIcms, const QString& cst, const QString& cfop);

} // namespace pellurix::sped
