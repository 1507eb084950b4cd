#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// Finding a saved return, and the data of its receipt.
namespace pellurix::trocas {

enum class CampoConsultaTroca { Cliente, Pedido, NumeroTroca };

// One row per link of a return to a sale: a return of two sales is listed twice.
struct LinhaConsultaTroca {
    int filial = 0;
    QDate data;
    qint64 chaveTroca = 0;
    qint64 chave = 0; // TROCA_PEDIDO.CHAVE
    qint64 chaveTabela = 0; // the sale
    QString pedido;
    int cliente = 0;
    QString nome;
    Decimal valorDevolvido;
};

// The returns whose client name, sale number or return number begins with the text (anywhere in it with
// `parcial`); the text is matched literally ("%" and "_" are no wildcards). Ordered by the field searched.
QList<LinhaConsultaTroca> Select_Clientes(const QString& texto, CampoConsultaTroca campo, bool parcial);

struct ItemComprovanteTroca {
    QString codigo;
    QString produto;
    Decimal qtde;
    Decimal valorUnitario;
    Decimal valorTotal;
};

struct DadosComprovanteTroca {
    qint64 chaveTroca = 0;
    QDate data;
    int codigoCliente = 0;
    QString cliente, endereco, bairro, cpfCnpj, cidade, estado, fone1, fone2, inscricao;
    QString pedido; // the sale's number
    Decimal devolvido, trocado, haver;
    QString historico;
    QList<ItemComprovanteTroca> devolvidos; // "E" lines
    QList<ItemComprovanteTroca> trocados; // "S" lines
    int filialVenda = 0; // whose company lines and logo the receipt carries
    QMap<QString, QString> empresa; // label name (ppNomeEmpresa...) -> caption, for the keys the branch has
    QString logo; // "Dados\Logo_Pedido<branch>.bmp" when it exists
};

// The receipt's data; nullopt when no such return is stored.
std::optional<DadosComprovanteTroca> Abre_Dados_Impressao(qint64 chaveTroca);

} // namespace pellurix::trocas
