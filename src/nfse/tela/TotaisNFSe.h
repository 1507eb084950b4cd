#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <array>
#include <optional>

// The amounts of the service of an NFS-e and their recalculation: ISS base, ISS, the withholdings that
// follow their default percentages, the totals and the net value. Amounts are rounded half up to the
// cent where they are computed, so what the screen shows is what is saved and sent.
namespace pellurix::nfse {

// The withholdings, in the order of the screen's edit buttons.
enum RetencaoNFSe : int { RetPIS, RetCOFINS, RetCSLL, RetINSS, RetIRRF, RetOutras, kQuantidadeRetencoes };

struct ValoresServicoNFSe {
    Decimal valorServicos;
    Decimal descontoIncondicionado;
    Decimal descontoCondicionado;
    Decimal deducoes;
    Decimal aliquotaISS; // percent, four places
    bool issRetido = false;

    std::array<Decimal, kQuantidadeRetencoes> retencoes {};
    Decimal issRetidoValor;

    // Results.
    Decimal baseCalculo;
    Decimal valorISS;
    Decimal totalServicos;
    Decimal totalDescontos;
    Decimal totalRetencoes;
    Decimal valorLiquido;
};

struct RegraTotaisNFSe {
    bool zerarValorISS = false; // NFSE_ZERAR_VALOR_ISS "S"
    // A new pending document: the withholdings still locked follow their default percentages.
    bool calcularRetencoesPadrao = false;
    std::array<Decimal, kQuantidadeRetencoes> percentuais {};
    std::array<bool, kQuantidadeRetencoes> retencaoDesbloqueada {};
};

// Recalculates in place. True when the net value came out at 0 or below (the screen warns and goes on).
bool Calcula_Totais_Valores(ValoresServicoNFSe& valores, const RegraTotaisNFSe& regra);

// The discounts and deductions may not reach the value of the services (checked when one of them is left).
bool Descontos_Excedem_Valor(const ValoresServicoNFSe& valores);

// The LC 116 item as typed: "06.02" stays, "0602" and "602" become "06.02"; any other length gives nothing.
std::optional<QString> Normaliza_Codigo_LC(const QString& texto);

// Amounts as the screen shows them: "1.234,50".
QString Texto_Valor_NFSe(const Decimal& valor);
// The screen's text of an amount ("1.234,50", "12,5", "") as a value; what is no number is 0.
Decimal Valor_Texto_NFSe(const QString& texto);

} // namespace pellurix::nfse
