#pragma once

#include "stock/Transferencia.h"

#include <QList>
#include <QString>
#include <optional>

// What the printed receipt of a transfer shows: the header with names, one line per item with its unit cost
// and price, the totals, the company lines and the logo of the origin branch.
namespace pellurix::estoque {

struct LinhaComprovante {
    QString codigo;
    Decimal qtde;
    QString nome;
    Decimal vrTotCusto, vrTotVenda;
    // Unit values: the totals divided by the quantity; none for a quantity of 0 (a scale label read without a
    // price), which the receipt leaves blank instead of dividing.
    std::optional<Decimal> pcCusto, pcVenda;
};

struct DadosComprovante {
    CabecalhoTransferencia cab;
    QString nomeSolicitadoPor, nomeExecutadoPor, nomeCanceladoPor;
    QList<LinhaComprovante> linhas;
    Decimal totalQtde, totalCusto, totalVenda;
    QString empresa1, empresa2; // Pedido-NomeEmpresa and Pedido-NomeEmpresa2 of the origin branch
    QString logo; // "Dados\Logo_Pedido<origin>.bmp" in the program folder when it exists, else empty
};

DadosComprovante Carrega_Dados_Impressao(qint64 chave);

} // namespace pellurix::estoque
