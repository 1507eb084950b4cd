#pragma once

#include "shared/core/Decimal.h"

// The unit values above which the invoice steps ask the user to confirm an item: per document type, the
// configured base (Geral-ValorUnitarioDeAlerta, "500,00" when none) raised to the highest unit value the
// branch already had authorised for that type. Loaded when the main menu opens and after the
// configuration is saved; kept for the run.
namespace pellurix {

struct TDescTransacao;

struct LimitesValorUnitario {
    Decimal rValorUnitarioAlertaNFCe;
    Decimal rValorUnitarioAlertaNFe;
    Decimal rValorUnitarioAlertaNFSe;
};

// The thresholds last loaded (zero before the first load).
LimitesValorUnitario& limitesValorUnitario();

// Loads them for the logged branch; a base that reads as zero is written as "500,00" for the branch. The highest
// authorised values are those kept as the notes were authorised (VALOR_UNITARIO_AUTORIZADO), read by its index.
void Carrega_Limites_Valor_Unitario();

// Keeps the highest unit value authorised by the note's branch for the note's type (its items' highest for an NF-e or
// NFC-e, its value for an NFS-e) when this note raises it: called, in the unit that stores it, as a note's status
// becomes authorised.
void Registra_Valor_Autorizado(TDescTransacao& transacao, qint64 chaveTabela);

// The configured text as a value: thousands points dropped, decimal comma; blank or unreadable is 0.
Decimal Valor_Base_Alerta(const QString& texto);

} // namespace pellurix
