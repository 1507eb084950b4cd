#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QDate>

// The payment-plan grid of the closing page: rows added and changed through the plan look-up, a code typed
// in the grid, a row deleted, and the instalment series of the instalment dialog. Every change marks the
// plans as altered for the save; while a settled instalment exists nothing changes (the message says why).
namespace pellurix::nfe {

// F3 (`linha` -1) adds a row of the plan chosen in the look-up; F7 puts it in the marked row. The row is
// due today for the whole net total. False when nothing changed.
bool PesquisaPlanoClick(NotaEntrada& nota, int linha, const QDate& hoje);
// F9: the marked row deleted.
bool B_Excluir_planoClick(NotaEntrada& nota, int linha);
// A code typed in the grid's code column (a new row past the last): a known plan gets its name, today
// and the net total; an unknown code empties the row; an empty one opens the look-up (cancel empties it).
bool Codigo_Plano_Digitado(NotaEntrada& nota, int linha, const QString& codigo, const QDate& hoje);
// F4: the instalment dialog over the net total, the question, then the series in place of the rows.
bool B_Gerar_parcelaClick(NotaEntrada& nota, const QDate& hoje);

} // namespace pellurix::nfe
