#pragma once

#include "nfe/entry/NotaEntrada.h"

// The tax values of the line in the item editor: its CFOP and ICMS code when a product is loaded, the
// ICMS and FCP aliquots, the reduced base, the NF's PIS/COFINS totals and the guard of the tax fields
// against a scanned barcode.
namespace pellurix::nfe {

// The CFOP of a new item: the start-by-CFOP choice for purposes other than a sale, services 5,933/6,933,
// else the product's column for the destination (abroad: CFOP_PADRAO_PARA_EXTERIOR). `abrirConsulta` is
// true when the purpose needs the CFOP look-up (transfer, consignment, return, devolution).
QString Sugere_CFOP_Item(
    const NotaEntrada& nota, const QString& codigoProduto, bool dentroDoEstado, bool& abrirConsulta);
// The notice of a product sold abroad without its export CFOP: the item is left for the user to give one.
void Avisa_CFOP_Exterior_Ausente(const QString& codigoProduto);

// The CST and CSOSN of a new item by the cases of the wizard; `compativel` is the first code the CFOP
// accepts (empty when none).
struct CodigosICMSItem {
    QString cst;
    QString csosn;
};
CodigosICMSItem Sugere_CST_CSOSN_Item(const NotaEntrada& nota, const QString& codigoProduto, const QString& cfop,
    bool dentroDoEstado, const QString& compativel);

// The ICMS rate between the company's state and the recipient's (internal rate inside the state).
Decimal Aliquota_ICMS_Por_UF(const QString& ufEmpresa, const QString& ufDestino);
// The ICMS aliquot of a new item: 0 for CRT 1 and for CFOPs that are no sale.
Decimal Sugere_AliqICMS_Item(const NotaEntrada& nota, const QString& cfop);

// The product's own FCP for the issuing branch (0 without one); none for the Simples without DIFAL.
Decimal Sugere_FCP_Item(const NotaEntrada& nota, const QString& codigoProduto);

// "Abrir"/"Aberto" beside the ICMS aliquot: frees the aliquots of the whole NF or puts them back. Needs a
// product and a complete CFOP; refused for a CRT 1 sale. True when the state changed.
bool Alterna_Aliquota_ICMS_Aberta(NotaEntrada& nota, const QString& codigoProduto, const QString& cfop);
// An FCP typed above 0 by a Simples Nacional company without DIFAL is confirmed first: 0 when not.
Decimal Confirma_FCP_Digitado(const Decimal& aliquota);

// The reduced ICMS base of the line (0 when no reduction): the base less the reduction, or the base itself
// when that is not above 0.
Decimal Calcula_BC_Reduzida_Item(const Decimal& quantidade, const Decimal& valorUnitario, const Decimal& reducao);

// Sums over the rows of aliquot / 100 × base, each term rounded to 2 decimals; the base is the reduced one
// when typed, else the value with discount.
Decimal Calcula_VrTotal_PIS(const NotaEntrada& nota);
Decimal Calcula_VrTotal_COFINS(const NotaEntrada& nota);

// A tax field left with a barcode-looking text: the notice, and the value the field returns to; an empty
// optional when the text is no barcode.
enum class CampoTributo { CFOP, NCM, AliquotaICMS, Reducao, FCP, IPI, PIS, COFINS };
std::optional<QString> Campo_Tributo_Com_Codigo_Barras(CampoTributo campo, const QString& digitado);

} // namespace pellurix::nfe
