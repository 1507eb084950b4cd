#pragma once

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/LinhasRelatorio.h"
#include "shared/core/Decimal.h"

#include <optional>

// The synthetic management balance: what came in (profit of product sales, service sales, cash and bank
// revenues) and what went out (cash and bank expenses, paid payables) in a period, per group or account.
namespace pellurix::relatorios {

struct FaixaFiliais {
    qint64 inicial = 0;
    qint64 final = 0;
};

struct FiltroBalancete {
    Periodo periodo;
    std::optional<FaixaFiliais> filiais; // nothing: every branch
};

struct BalanceteGerencial {
    // Each section's rows; a section without rows holds one placeholder row (blank name, zero, account 0) so
    // that it still prints a line. Money columns are kept to the cent, so the printed rows add up to the
    // totals below; the product profit keeps five places.
    LinhasRelatorio grupoProdutos; // NOME, VENDAS, LUCRO
    LinhasRelatorio grupoServicos; // CODIGO, NOME, QTDE, VENDAS
    LinhasRelatorio receitasCaixa; // NOME, CONTA, TOTAL
    LinhasRelatorio despesasCaixa;
    LinhasRelatorio receitasBanco;
    LinhasRelatorio despesasBanco; // bank debits that paid no payable of the period
    LinhasRelatorio duplicatasPagas;

    Decimal lucroProdutos; // P
    Decimal vendasServicos; // S
    Decimal totalReceitasCaixa; // RC
    Decimal totalDespesasCaixa; // DC
    Decimal totalReceitasBanco; // RB
    Decimal totalDespesasBanco; // DB
    Decimal totalDuplicatasPagas; // DP

    Decimal credito() const { return totalReceitasCaixa + lucroProdutos + vendasServicos + totalReceitasBanco; }
    Decimal debito() const { return totalDespesasCaixa + totalDuplicatasPagas + totalDespesasBanco; }
    Decimal resultado() const { return credito() - debito(); }
};

// The seven statements, in the order of the sections above: products, services, cash revenues and expenses,
// bank revenues and expenses, paid payables. Dates and branches are bound values.
QList<ConsultaRelatorio> Consultas_Balancete_Gerencial(const FiltroBalancete& filtro);

// Reads the seven sections; database errors raise ErroBanco.
BalanceteGerencial Monta_Balancete_Gerencial(const FiltroBalancete& filtro);

// The account as the layout shows it: "000" for the placeholder row.
QString Texto_Conta_Balancete(const LinhasRelatorio& linhas, int linha);

} // namespace pellurix::relatorios
