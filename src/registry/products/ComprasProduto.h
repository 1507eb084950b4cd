#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// The latest purchases of a product, newest first, with the invoice's expenses: the "Últimas Compras" tab
// of the product form.
namespace pellurix {

struct CompraProduto {
    int chaveCompra = 0;
    QDate data;
    QString numeroDoc;
    QString fornecedor; // "code - name"
    int filial = 0;
    QString filialDescricao; // "code - nickname"
    Decimal valorUnitario, custoUnitario, custoMedio, quantidade;
};

// Every purchase of the product (quantities of one purchase summed), or only those of one branch (0: all).
QList<CompraProduto> Compras_Produto(const QString& codigoProduto, int filial);

// ICMS ST, IPI, freight, insurance and other expenses of the purchase's invoice.
struct DespesasCompra {
    Decimal icmsSubstituicao, ipi, frete, seguro, despesasAcessorias;
};
DespesasCompra Despesas_Compra(int chaveCompra);

// Active branches as "000 - NOME" with their codes, for the branch list of the tab.
QList<QPair<int, QString>> Filiais_Ativas();

} // namespace pellurix
