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

// The groups of one of the branch's own notes, from its authorised XML: VL_OPR is each item's value less its
// discount plus freight, insurance, other expenses, ST (with its FCP), IPI and import tax; the ICMS base, rate and
// value are the note's; VL_RED_BC is what a base reduction (CST x20, x70) left out of the base.
QList<LinhaC190> analiticoDaNota(const NotaPropria& nota);
// The sale's groups (none for a sale without its note).
QList<LinhaC190> SpedFisc_CriaTab_RC190_AnalitVend(const DocumentoC100& documento, const MovimentoSped& movimento);

// False when the CFOP digits are 5405, the CST 000 and the rate 0; with the mode "MOSTRAR_MENSAGEM" it also says so.
bool Verifica_CFOP_CST_Aliquota(const QString& operacao, const QString& numeroDocumento, const QString& codigoProduto,
    const QString& modo, const Decimal& aliquotaIcms, const QString& cst, const QString& cfop);

} // namespace pellurix::sped
