#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What the mirror of a saved purchase or order shows: its header and supplier, the lines whose product has a
// price of group 1, the totals and the payables.
namespace pellurix::compras {

struct LinhaEspelho {
    QString codigo, nome, unidade;
    Decimal qtde, valorUnitario, valorTotal, precoVenda1, estoqueAnterior, estoqueAtual;
};

struct DuplicataEspelho {
    QString numero;
    QDate vencimento;
    Decimal valor;
};

struct DadosEspelho {
    qint64 chave = 0;
    bool ordem = false; // an order: its own title and layout
    QString numeroNF;
    int filial = 0;
    QString fornecedor; // "code - name"
    QString cnpj, email, obs, funcionario;
    QDate data;
    Decimal baseIcms, baseIcmsSubst, frete, desconto, ipi, icms, icmsSubst, seguro, despesas, totalProdutos, totalNF;
    QList<LinhaEspelho> linhas;
    QList<DuplicataEspelho> duplicatas;
};

// Nothing when the purchase has no line whose product exists with a price of group 1, or no registered supplier.
std::optional<DadosEspelho> Dados_Espelho_Compra(qint64 chave);

} // namespace pellurix::compras
