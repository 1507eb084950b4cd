#pragma once

#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/transferencia/TransferenciaAutomatica.h"
#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the save of a new order or quote takes: the document as the order screen holds it when
// "Concluir" is pressed, in plain values (no widget).
namespace pellurix {

enum class TipoPedido { Pedido, Orcamento }; // TipoDoc index 0 ("PED") and 1 ("ORC")

QString siglaTipo(TipoPedido tipo); // "PED" / "ORC"

// One item line (a row of TabItens).
struct ItemParaGravar {
    int ordem = 0; // ORDEM_ITEM
    QString codigo; // product code; an empty code is a line without an item (skipped)
    QString nome; // description as typed: the registered name, a separator and the complement
    Decimal qtde;
    Decimal vrUnit;
    Decimal vrTotal;
    int grPreco = 1;
    QString situacaoTrib;
    Decimal aliquotaIcms;
    QString cfop;
    QString cstPisCofins;
    Decimal aliqPis;
    Decimal aliqCofins;
    Decimal reducaoBaseIcms;
    QString ncm;
    QString codigoBarra;
    QString csosn;
};

// The client and delivery data of the document (VEN_ORCA), as on the client tab.
struct ClienteParaGravar {
    int codigo = 1; // C_CodigoClienteB; 1 is the consumer
    QString nome;
    QString nomeFantasia;
    QString endereco;
    QString numero;
    QString complemento;
    QString bairro;
    QString codigoCidade;
    QString cidade;
    QString estado;
    QString cep;
    QString fone1;
    QString fone2;
    QString email1;
    QString email2;
    QString cpfCnpj;
    QString inscEstadual;
    QString obs1;
    QString obs2;
    QString pesquisa; // C_FoneConsultaB
    QString prazoEntrega;
    QDate dataEntrega;
    QString validade;
    QDate dataAniversario;
    QString periodoEntrega; // "Matutino", "Vespertino", "Noturno"
    bool enderecoEntrega = false; // the printing address is "Entrega" (else "Cobrança - Principal")
};

struct PedidoParaGravar {
    TipoPedido tipo = TipoPedido::Pedido;
    int filial = 1; // C_Filial
    int filialEstoque = 1; // C_Filial_Estoq
    QDate data; // C_Data_Ped
    QString pedidoInformado; // C_PedidoInformado
    QString nrOrcamentoImportado; // C_Nr_ORCA_Importado
    int vendedor = 0; // C_CodigoVen
    int entregador = 0; // C_CodigoEnt
    QString nomeVendedor; // for the negative-stock report

    // Closing tab.
    Decimal totalProdutos;
    Decimal descPerc;
    Decimal descVr;
    Decimal acrescimo;
    Decimal frete;
    Decimal totalLiquido;
    Decimal vrDinheiro;
    Decimal vrCartaoCred;
    Decimal vrCartaoDeb;
    Decimal vrPix;
    Decimal vrTroco;
    Decimal totalVolumes;
    // Who gave the discount and who authorised it above his limits (0: nobody), as the conclusion checked them.
    int descontoDadoPor = 0;
    int descontoAutorizadoPor = 0;

    ClienteParaGravar cliente;
    QList<ItemParaGravar> itens;
    QList<LinhaPagamento> planos;
    QStringList camposExtras; // the 25 extra fields, empty ones included
    QList<qint64> transferencias; // automatic transfers made for this document (TRF_BASIC.CHAVE_TRANSF)
    // Transfers confirmed by the user for the products short in the stock branch: written, with their
    // stock moves, in the save's own unit of work, before the items take the stock.
    QList<LinhaTransferencia> transferenciasAFazer;
    int administradoraTef = 0; // CB_GP_TecBan: 0 REDECARD, 1 TECBAN, 2 HCARD
};

} // namespace pellurix
