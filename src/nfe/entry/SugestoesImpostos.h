#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QStringList>

// Defaults and lists of an item's tax fields: CST and CSOSN suggestions, the IPI CST list, the ICMS
// aliquot, PIS/COFINS and the limits of the percent fields.
namespace pellurix::nfe {

// The product's CST for the destination; for a recipient without state registration, a contributor's
// situation code is replaced by its non-contributor equivalent (CSOSN_CST), the origin kept.
QString Sugere_CST_Item(const QString& codigoProduto, bool dentroDoEstado, const QString& inscricaoEstadual);
// The goods' origin (0..8): the first digit of the product's CST for the destination; "0" when it has none.
QString Origem_Produto(const QString& codigoProduto, bool dentroDoEstado);

// The issuers whose CSOSN 101 and 102 swap by the recipient's registration: CONFIG
// NFE_CNPJ_TROCA_CSOSN_101_102, CNPJs separated by ";" (empty: none).
QStringList Emitentes_Troca_CSOSN();
// The CSOSN adjusted for the recipient when suggesting (the swap of those issuers, or the non-contributor
// equivalent); the code itself without suggestion.
QString CSOSN_Sugerido(const NotaEntrada& nota, const QString& csosn, bool sugerir);
// Position of the CSOSN in the full list of Itens_CSOSN(), -1 when absent.
int Retorna_ItemIndex_CSOSN(const NotaEntrada& nota, const QString& csosn, bool sugerir);

// The IPI CST list for the operation (0 entry, 1 exit, other: all).
QStringList Lista_CST_IPI(int operacao);
// Position of the IPI CST in that list; -1 (with the logic-error notice) for an unknown code outside
// entry and exit.
int Retorna_ItemIndex_CST_IPI(int operacao, const QString& cst);

// PIS/COFINS defaults of a CFOP for the form's regime.
struct PisCofinsItem {
    QString cst;
    Decimal aliqPis;
    Decimal aliqCofins;
    bool zerarBases = false;
};
PisCofinsItem Sugere_PisCofins_Item(
    const NotaEntrada& nota, const QString& cfop, const QString& codigoProduto, const PisCofinsItem& atual);

// Leaving the FCP or IPI aliquot: above 100 or no number becomes "0,00" (above 100 "100,00" with
// `limitarEmCem`); empty becomes "0".
QString Normaliza_Aliquota_Percentual(const QString& digitado, bool limitarEmCem = false);
// An NCM typed with a length other than 8 keeps the focus with the message; true when accepted.
bool Valida_NCM_Digitado(const QString& ncm);
// The aliquot a CFOP's register imposes: "ISENTO" 0, a priority aliquot above 0, else the given one.
Decimal Retorna_AliqICMS_Prioritaria(const QString& cfop, const Decimal& aliquota);

} // namespace pellurix::nfe
