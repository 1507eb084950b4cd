#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QList>
#include <QPair>

// The header of the previous NF-e screen over the shared header core: the issuing branch that brings its
// state and number, the purpose's referenced documents, the natures of the old table, and the state table
// the start wizard records the destination from.
namespace pellurix::nfe {

// cdsUF: the 27 federal units (UF, name in capitals), AC to TO.
const QList<QPair<QString, QString>>& Estados_Federacao();
// Posiciona_UF: the row of the UF; -1 when unknown.
int Posiciona_UF(const QString& uf);

// A branch picked ("002 - FILIAL"): it becomes the issuing branch, the recipient's UF follows the branch's
// Empresa-UF, and the number shown is the branch's next one.
void Altera_Filial_Emitente(NotaEntrada& nota, const QString& textoFilial);

// Leaving the purpose list: the referenced ECF/COO emptied; the alert when the first item is a sale and the
// purpose is not "1"; "2" and "4" enable the referenced key, ECF and COO (true), any other purpose disables
// them and empties the key (false).
bool Sai_Finalidade_Legado(NotaEntrada& nota);

// "Incluir NOVA Natureza de Operação": the description (capitals) confirmed and stored under the next ID of
// NAT_OPERACAO; true when stored.
bool Inclui_Natureza_Tabela_Antiga(const QString& descricao);
// The natures of the old table as the list shows them ("010 - VENDA"), ordered by description.
QStringList Naturezas_Tabela_Antiga();
// Before the closing: a chosen nature (its description is the NF-e's natOp); the box and false without one.
bool Confere_Natureza_Legado(NotaEntrada& nota);

} // namespace pellurix::nfe
