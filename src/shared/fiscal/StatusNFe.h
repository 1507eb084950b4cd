#pragma once

#include <QString>

// The groups of the tax authority's status codes stored in VEN_NF.STATUS_NF (and the NFS-e's "A"/"C"), as
// the NF manager names, colours and acts on them.
namespace pellurix::nfe {

enum class GrupoStatusNF { Autorizada, Cancelada, Inutilizada, Denegada, Outro };
enum class CorStatusNF { Verde, Vermelho, Preto, Marrom, Fucsia };

// "100","150"/"A" authorised; "101","135","151","155"/"C" cancelled; "102","206","256","563" voided;
// "110","205","301","302","303" denied.
GrupoStatusNF Grupo_Status_NF(const QString& status);
// True when "|" + code + "|" lies in the "|"-delimited list.
bool Status_Na_Lista(const QString& status, const QString& lista);
CorStatusNF Cor_Grupo_Status(GrupoStatusNF grupo);

// The name of the list column: "ENVIADA" (authorised with its XML found) or "PENDENTE", "CANCELADA",
// "INUTILIZADA", "DENEGADA", "PENDENTE".
QString Nome_Status_NF(const QString& status, bool xmlEncontrado);

inline const QString kListaDenegada = QStringLiteral("|110|205|301|302|303|");
inline const QString kListaInutilizada = QStringLiteral("|102|206|256|563|");
inline const QString kListaCancelada = QStringLiteral("|101|135|151|155|C|");

} // namespace pellurix::nfe
