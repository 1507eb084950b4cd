#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "reports/products/FiltrosProdutos.h"

#include <QString>
#include <optional>

// The sales documents of type NF recorded in a period, by branch and number: a quick locator of invoices that
// reads the sales tables, not the XML files.
namespace pellurix::relatorios {

struct FiltroVendasNF {
    QString dataInicial;
    QString dataFinal;
    FaixaTexto filiais;
    FaixaTexto vendedores;
    FaixaTexto clientes;
    int canceladas = 0; // 0 all, 1 only not cancelled, 2 only cancelled
    int quitadas = 2; // 0 settled ("Q"), 1 open ("F"), 2 both
};

// The seller code as the range takes it: the seller's code, or 0 when no seller has it. A start code that no
// seller has therefore opens the range from the lowest code, an end code lets no document pass.
qint64 Codigo_Vendedor_Da_Faixa(qint64 codigo);

// The statement; nothing after the box naming a bad date ("ERRO INTERVALO DE DATAS") or code.
std::optional<ConsultaRelatorio> Consulta_Vendas_NF(const FiltroVendasNF& filtro);
// "Periodo : 01/03/2026 á 31/03/2026"
QString Periodo_Vendas_NF(const FiltroVendasNF& filtro);

} // namespace pellurix::relatorios
