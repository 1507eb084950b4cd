#pragma once

#include "shared/core/Decimal.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// A saved order, quote or coupon copy as every order layout prints it: its VEN_BASIC row, the client block
// of VEN_ORCA and CLIENTES, the salesperson, one line per item and the twelve payment slots. Read once per
// print from the database by the document's key.
namespace pellurix {

struct ItemPedidoImpressao {
    int ordem = 0;
    QString codigoProduto;
    QString nomeProduto;
    QString medida;
    Decimal qtde;
    Decimal valorUnitario; // the line's stored price (item total / quantity, two places, when it has none)
    Decimal valorTotal;
};

struct PedidoImpressao {
    TIDDocVenda identidade; // TIPO_DOC, NR_PED_ORC_OS, CHAVE_TABELA
    int chave = 0;
    QString tipoDoc;
    QString numero;
    QString nrCupomFiscal;
    QDate dataEmissao;
    QTime hora;
    int codigoCliente = 0;
    int codigoVendedor = 0;
    QString entregador;
    int filial = 0;
    int filialEstoque = 0;
    QString impresso;
    Decimal descontoPercent, descontoValor, frete, acrescimo, troco, totalLiquido;

    // Client block.
    QString cliente, nomeFantasia, endereco, enderecoCompleto, cidade, bairro, estado, cep, cgcCpf, inscEstRg;
    QString fone1, fone2, prazoEntrega, validade, observ1, observ2, obsAll, obsAll1, periodoEntrega, tipoEndereco;
    QDate dataEntrega;
    QString nomeVendedor; // FUNCIONA.NOME of the salesperson

    QList<ItemPedidoImpressao> itens; // by ORDEM
    // Stored discount value plus the discount percentage of the sale.
    Decimal totalDescontos;
    // "PEDIDO : PED01-12", "Cupom Fiscal: 000123", "RECIBO : ..." (graphic title).
    QString titulo;
    // "Vendedor : ANA (001) ".
    QString textoVendedor;

    Decimal somaItens() const;
};

// The document with that key when it is an order, quote or coupon copy; empty identity otherwise.
TIDDocVenda Identifica_Documento_Chave(int chave);
// The order, quote and coupon copies stored under a typed number (one row each).
QList<TIDDocVenda> Documentos_Com_Numero(const QString& numero);

// Loads the document. A document whose client or salesperson is not registered, or that has no item,
// gives "Nenhum lançamento foi encontrado." and nothing; a complement error gives its own message.
// The layout file decides the receipt title.
std::optional<PedidoImpressao> Carrega_Pedido(const TIDDocVenda& identidade, const QString& arquivoLayout);

// One payment slot of the order's first twelve instalments.
struct ParcelaImpressao {
    QString abreviatura;
    Decimal valor;
    QString vencimento = QStringLiteral("        "); // "dd/mm/yy" or eight blanks
    bool preenchida = false;
};
using PlanoImpressao = std::array<ParcelaImpressao, 12>;

// Instalments by ORDEM; a plan numbered from 0 is shifted to start at 1 (the full page and the text
// page), or left as stored so that instalment 0 is not shown (the half page).
PlanoImpressao Carrega_Plano_Pagamento(int chave, bool deslocaZero = true);

} // namespace pellurix
