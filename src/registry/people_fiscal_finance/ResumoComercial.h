#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// How much one client buys: the first and the last order, the monthly average over the whole history and
// over a period, and the orders of the period, for every branch or one. Only the order headers of the
// client count (type "PED", not cancelled); nothing is changed.
namespace pellurix {

inline constexpr int kTodasFiliais = 99;

struct PedidoResumo {
    QDate data;
    QString filial; // "1-LOJA CENTRO" (the nickname cut at 12)
    QString pedido;
    Decimal valor;
};

struct ResumoComercial {
    bool temPedidos = false;
    QDate dataPrimeira, dataUltima;
    Decimal valorPrimeira, valorUltima;
    Decimal mediaTotal, mediaPeriodo;
    QDate inicio, fim; // the period as the edits show it (a blank date refilled from the orders)
    QList<PedidoResumo> pedidos; // of the period clamped to the orders' span
    Decimal totalPedidos;
};

// The monthly average of a total over a span of days: T ÷ (D ÷ 30) when D > 30, else the total.
Decimal Media_Mensal(const Decimal& total, int dias);

// "99 - TODAS", then "01 - " + nickname for every active branch.
QStringList Filiais_Resumo_Comercial();

// The client's name; empty when there is no such client.
QString Nome_Cliente_Resumo(int cliente);

// The date of the client's first (or last) order in any branch; null without orders. Fills a period
// date left blank.
QDate Data_Pedido_Cliente(int cliente, bool primeiro);

// The summary over the period (a null date is a blank edit) for the branch (kTodasFiliais: all).
ResumoComercial Calcula_Resumo_Comercial(int cliente, int filial, QDate inicio, QDate fim);

// The order list as the summary shows it (the "no orders" lines when empty).
QStringList Linhas_Resumo_Comercial(const ResumoComercial& resumo);

} // namespace pellurix
