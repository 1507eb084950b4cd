#pragma once

#include "nfe/entry/NotaEntrada.h"

// "Alterar o nome do produto no cadastro" from the items page: the product's registered name changed,
// with its audit line, and the item's name with it.
namespace pellurix::nfe {

// The panel may open for the row: a row with a name and the right PRO_EDIT (or an authorisation).
bool Pode_Alterar_Nome_Produto(const NotaEntrada& nota, int linha);
// While the new name is typed: the first time it passes 60 characters (not for a service) the user is told
// once; `avisar` goes false after the notice.
void Nome_Produto_Digitado(const NotaEntrada& nota, int linha, const QString& novo, bool& avisar);
// "Confirmar": nothing for an empty name, a notice for the same name, the question, then the product and
// the row renamed in one unit of work with the audit line. True when the panel closes.
bool Confirma_Nome_Produto(NotaEntrada& nota, int linha, const QString& novo);

} // namespace pellurix::nfe
