#pragma once

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The budget forecast of a period: what the business can count on against what it must pay, from the bank
// movements, pre-dated cheques, open card batches and vouchers, payables due, and the amounts the user types.
namespace pellurix::relatorios {

// An amount typed the Brazilian way: "1.500,00", "1500,00", "1.500" and "1500" are 1500; blank is 0. Nothing
// for a text that is no amount ("abc", "1.5", "1,2,3").
std::optional<Decimal> Le_Valor_Informado(const QString& texto);

struct ValoresInformados {
    Decimal caixa;
    Decimal previsaoVendas;
    Decimal despesas;
    Decimal alugueis;
    Decimal folha;
};

struct PrevisaoOrcamentaria {
    Decimal debitosBanco;
    Decimal creditosBanco;
    Decimal saldoBancario;
    Decimal cheques;
    Decimal vendasPrazo; // no source computes it: always 0
    Decimal dinheiro;
    Decimal cartoes;
    Decimal vales;
    Decimal subTotalAtivo;
    Decimal previsaoVendas;
    Decimal totalAtivo;
    Decimal contasPagar;
    Decimal despesas;
    Decimal alugueis;
    Decimal folha;
    Decimal totalPassivo;
    Decimal saldoFinal;
};

// Bank movements, cheques to deposit and payables due inside the period; open card batches and vouchers
// whatever their dates. Database errors raise ErroBanco.
PrevisaoOrcamentaria Calcula_Previsao_Orcamentaria(const Periodo& periodo, const ValoresInformados& informados);

} // namespace pellurix::relatorios
