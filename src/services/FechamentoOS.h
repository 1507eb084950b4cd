#pragma once

#include "services/DocumentoOS.h"
#include "services/TotaisOS.h"
#include "shared/financeiro/ChequesPreDatados.h"

#include <QDate>
#include <optional>

// The closing tab of a service order over its payment list: the proposed first row, the net total carried
// into a single row, the instalment series and the three checks the conclusion runs. Each check tells the
// user why it refuses and changes nothing; the arithmetic and the user rules are the sales order's.
namespace pellurix {

// TotalPlanosPed: the rows' values summed and rounded half up to the cent.
Decimal TotalPlanosPed(const QList<PlanoOS>& planos);

// Entering the tab with no row (or a current row without a plan): one row of the lowest plan, due today,
// worth the net total. False when no payment plan is registered.
bool PropoePrimeiroPlanoOS(DocumentoOS& documento, const TotaisOS& totais, const QDate& hoje);
// A new net total goes into the only row; with two or more rows they are the user's.
void AplicaLiquidoAoPlanoUnico(DocumentoOS& documento, const Decimal& totalLiquido);

// "&Gerar Parc.": the instalment dialog for the net total, the confirmation, the plans checked, then the
// series (money rounded with Casas_Decimais_Moeda) replaces the rows. False, rows untouched, on any refusal.
bool Gerar_Parcelas_OS(DocumentoOS& documento, const Decimal& totalLiquido);

// The checks of the conclusion, in their order.
bool VerificaTotalPlanosPed(const DocumentoOS& documento, const Decimal& totalLiquido);
bool VerificaPrazoMedioPed(const DocumentoOS& documento, const QDate& hoje);
// Per row: no due date before the document's date; for a registered employee, a net total not below the
// plan's VALOR_MINIMO. `linhaRecusada` receives the row whose due date failed (-1 otherwise).
bool VerificaPlanosPagamentoPed(
    const DocumentoOS& documento, const Decimal& totalLiquido, int* linhaRecusada = nullptr);

// The post-dated cheques of one payment row, asked before the closing's unit of work opens. An empty list
// when none is needed (no key yet, or a plan without CHEQUES_PRE "S"); nothing when the user entered none
// (told: "Lançamento do cheque pré-datado obrigatório.").
std::optional<QList<ChequePreDatado>> ValidaChequePrePed(
    int chave, const ClienteOS& cliente, const PlanoOS& plano, const QString& numeroDocumento);

} // namespace pellurix
