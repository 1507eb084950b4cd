#pragma once

#include "stock/Transferencia.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The look-up of stored transfers: a period and a status, and the fixed-width summary of one of them.
namespace pellurix::estoque {

enum class FiltroStatusTransferencia { Todas, Ativas, Canceladas };

// Transfers dated in the period (an invalid date gives none, as the comparison with Null does), ordered by
// date and number, with their branches' nicknames and the number of the order that made them.
QList<CabecalhoTransferencia> Filtra_Transferencias(
    const QDate& inicio, const QDate& fim, FiltroStatusTransferencia status);

// "CANCELADA" or "ATIVA", as the list shows a row.
QString Status_Texto_Transferencia(const CabecalhoTransferencia& cab);

// The 107-column summary of a transfer: header, items with their cost and sale totals, totals, people and
// observation.
QStringList Monta_Resumo(const CabecalhoTransferencia& cab);

} // namespace pellurix::estoque
