#pragma once

#include "shared/core/Decimal.h"
#include "sped/Documentos.h"
#include "sped/MovimentoSped.h"

#include <QList>
#include <QString>

// The C170 working tables: the items of a purchase with their ICMS and IPI. The branch's own notes give no C170
// (their items are in the XML the tax authority holds): only their checks.
namespace pellurix::sped {

struct ItemC170 {
    ChaveDocumento documento;
    QString numItem;
    QString codItem;
    QString descricao;
    Decimal qtd;
    QString unidade;
    Decimal vlItem;
    Decimal vlDesc;
    QString indMov = QStringLiteral("0");
    QString cst;
    QString cfop;
    QString codNat; // "001" entries, "002" exits
    Decimal vlBcIcms;
    Decimal aliqIcms;
    Decimal vlIcms;
    Decimal vlBcIcmsSt;
    Decimal aliqSt;
    Decimal vlIcmsSt;
    QString indApur = QStringLiteral("0");
    QString cstIpi;
    QString codEnq;
    Decimal vlBcIpi;
    Decimal aliqIpi;
    Decimal vlIpi;
    QString cstPis = QStringLiteral("99");
    Decimal vlBcPis, aliqPis, quantBcPis, aliqPisQuant, vlPis;
    QString cstCofins = QStringLiteral("99");
    Decimal vlBcCofins, aliqCofins, quantBcCofins, aliqCofinsQuant, vlCofins;
    QString codCta; // "001" entries, "002" exits
    Decimal vlAbatNt;
};

// The period's ICMS of the analytic records: credits of the entry CFOPs, debits of the exit ones.
struct TotaisIcms {
    Decimal creditos; // rTotCreditosICMS
    Decimal debitos; // rTotDebitosICMS
};

// The items of the purchase, in descending ORDEM. An item whose CFOP is not of an entry is shown to the user and
// kept; an item that could not be computed as it stands gets lines in Erro_pellu.txt.
QList<ItemC170> SpedFisc_CriaTab_RC170_ItensDoc_Compr(const DocumentoC100& documento, const MovimentoSped& movimento);

// The checks of the items of one of the branch's notes: a CFOP of the other direction and CFOP 5405 with CST 000 at
// rate 0 are shown to the user; a taxed item of CFOP 5102/6102 at rate 0 writes its lines to Erro_pellu.txt (only
// the SIMPLES NACIONAL may issue them so).
void SpedFisc_CriaTab_RC170_ItensDoc_Vend(const DocumentoC100& documento, const MovimentoSped& movimento);

// The closing line of a document's problems in Erro_pellu.txt.
QString referenciaNFErroPellu(const DocumentoC100& documento);

} // namespace pellurix::sped
