#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Closing-tab state of the order on screen (totals, discounts, payment fields). The closing step owns
// this struct and extends it; the payment lines themselves are DocumentoPedido::TabPlanos.
namespace pellurix {

struct FechamentoPedido {
    // Totals panel (C_TotalProd ... C_TotalLiq), as last computed by CalculaTotaisFechamento.
    Decimal C_TotalProd;
    Decimal C_DescPerc; // percent
    Decimal C_DescVr;
    Decimal C_AcresVr;
    Decimal C_SubTotal;
    Decimal C_VrFrete;
    Decimal C_TotalLiq;
    // Payment value fields and the change.
    Decimal C_VrPrazo;
    Decimal C_VrCheque;
    Decimal C_VrCartao_Cred;
    Decimal C_VrCartao_Deb;
    Decimal C_VrPIX;
    Decimal C_VrDinheiro;
    Decimal C_VrTroco;
    QString sModoPagamento = QStringLiteral("DETALHADA"); // or "EXPRESSA"
    int CB_GP_TecBan = 0; // card administrator of the TEF manager: 0 REDECARD, 1 TECBAN, 2 HCARD
    // Who gave the discount at the conclusion's check (the logged user) and who authorised it above his limits (0:
    // nobody was needed): the save records both on the order.
    int descontoDadoPor = 0;
    int descontoAutorizadoPor = 0;

    // Payment-line editor (C_CodigoPlano, C_VencimentoPlano, C_ValorLiqPlano), as typed; its state is
    // DocumentoPedido::operacaoPlano and the line it points at `planoSelecionado` (-1: none).
    QString C_CodigoPlano;
    QString C_VencimentoPlano; // "dd/MM/yyyy"; empty when blank
    Decimal C_ValorLiqPlano;
    int planoSelecionado = -1;
};

} // namespace pellurix
