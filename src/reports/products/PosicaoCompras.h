#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "reports/products/FiltrosProdutos.h"

#include <QString>
#include <optional>

// The purchase invoices of a period with their values, for a range of branches and of suppliers.
namespace pellurix::relatorios {

struct FiltroPosicaoCompras {
    QString dataInicial;
    QString dataFinal;
    FaixaTexto filiais;
    FaixaTexto fornecedores;
};

// One row per purchase that has items (identical purchases merge into one row), by date and number; nothing
// after the box naming a bad date or code.
std::optional<ConsultaRelatorio> Consulta_Posicao_Compras(const FiltroPosicaoCompras& filtro);
// "Periodo : 01/03/2026 á 31/03/2026"
QString Periodo_Posicao_Compras(const FiltroPosicaoCompras& filtro);

} // namespace pellurix::relatorios
