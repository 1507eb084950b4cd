#pragma once

#include "nfe/entry/NotaEntrada.h"

// The item editor's tax fields: the suggested ICMS rate, the buttons that unlock one group of fields at a
// time, the fields kept consistent with the regime and the origin, and the ICMS rate calculator.
namespace pellurix::nfe {

// The ICMS rate suggested for the item: the calculator's rate for a purchase return priced on the NF's
// totals; 0 for a CST whose rate kind is "ZERO"; otherwise the rate from the origin state to the destination
// (the internal rate within one state). `cst` is the item's origin digit and CST.
Decimal Aliquota_ICMS_Sugerida(
    const NotaEntrada& nota, const QString& ufOrigem, const QString& ufDestino, const QString& cst);

// The calculator: tax × 100 / base when both are above zero, else 0 (not rounded further).
Decimal Calcula_Aliquota_ICMS(const Decimal& base, const Decimal& valor);
// "&OK" of the calculator: its rate into the item's ICMS rate field ("12,00").
void Confirma_Calculadora_ICMS(NotaEntrada& nota);

// The unlock buttons beside the tax fields.
enum class EditorTributo {
    ReducaoBC,
    CSOSN,
    PisCofins,
    IPI,
    FCP,
    CodigoBarras,
    BeneficioFiscal,
    Origem,
    Finalidade,
    Presenca,
    Motivo,
};
// What a button leaves to the screen.
enum class AcaoEditor {
    Nada, // nothing for this item or regime
    Liberar, // the button's fields are enabled and focused
    EscolherCSOSN, // the CSOSN choice opens for the item's CFOP
    Recusado, // a message said why
};
AcaoEditor Libera_Editor_Tributo(NotaEntrada& nota, EditorTributo editor);

// C_CST_ItemChange / edtCSOSNChange in the configured regime: the code the regime cannot keep is emptied.
void Ajusta_Codigos_Pelo_Regime(NotaEntrada& nota);
// A product typed in the editor: its name, NCM, barcode and benefit, and the CFOP, CST/CSOSN, ICMS and FCP
// rates and PIS/COFINS the NF's answers suggest for it.
struct ProdutoEntrada;
void Prepara_Editor_Do_Produto(NotaEntrada& nota, const ProdutoEntrada& produto);

// cbOrigemChange: the origin digit leads the CST when there is one (origin 2 on 000 gives 200).
void Altera_Origem(NotaEntrada& nota, const QString& linhaOrigem);

// Leaving the item's CFOP: a CFOP of the register is written as it is stored there and its priority ICMS
// taxation applies to the item's rate (an exempt CFOP gives 0, a fixed rate gives that rate). False, and
// nothing changed, for a CFOP the register does not hold (the item's check tells it).
bool Sai_CFOP_Item(NotaEntrada& nota);

} // namespace pellurix::nfe
