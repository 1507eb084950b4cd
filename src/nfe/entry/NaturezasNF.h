#pragma once

#include "nfe/entry/NotaEntrada.h"

// The natures of operation of the header: the list for the CFOP and purpose, the nature chosen for a
// CFOP, and deleting a nature the user created.
namespace pellurix::nfe {

// Reloads the list for the emission date, the CFOP of reference and the purpose, keeping the chosen
// position when an operation is chosen, else the default nature of the date.
void Carrega_CB_Operacao(NotaEntrada& nota);
// With the new table: the nature for the CFOP (the first item's, the wizard's), kept when still listed,
// else the most used for it, else its register's default. With the old table, Carrega_CB_Operacao.
void Seleciona_Natureza_Pelo_CFOP(NotaEntrada& nota, const QString& cfop);

// Deletes the nature of operation of the combo text ("801 - ..."): protected codes refused, asks first,
// deletes it by its code and cleans it out of the compatible-natures lists in one unit of work. True when
// deleted.
bool Exclui_Natureza_Operacao(NotaEntrada& nota, const QString& textoCombo);

} // namespace pellurix::nfe
