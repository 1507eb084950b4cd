#pragma once

#include "reports/frame/forms/CatalogoLayouts.h"
#include "reports/management/BalanceteGerencial.h"
#include "reports/management/FluxoCaixa.h"
#include "reports/management/PrevisaoOrcamentaria.h"

// The built-in layouts of the management reports, in the catalogue under "Balancete_Gerencial_Sintetico",
// "Balancete_Gerencial_Analitico", "Fluxo_de_Caixa" and "Previsao_orcamentaria". The synthetic balance, the
// cash flow and the budget forecast take their document (DadosLayout::documento) as a pointer to the figures
// below, which must outlive the report; the analytic movement lays out the rows.
namespace pellurix::relatorios {

void registrarLayoutsGerenciais();

// "#,0.00;(#,0.00)": 1.234,50 and (5,00).
QString Formata_Valor_Gerencial(const Decimal& valor);

// What the layouts take as their document.
using DocumentoBalancete = const BalanceteGerencial*;
using DocumentoFluxo = const FluxoCaixa*;
using DocumentoPrevisao = const PrevisaoOrcamentaria*;

} // namespace pellurix::relatorios
