#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// What the item entry reads of a product, each in one query: the product row, its price tables, the
// client's discount for its group. Typed texts always travel bound.
namespace pellurix {

struct ProdutoPedido {
    QString CODIGO;
    QString NOME;
    QString MEDIDA;
    int CODIGO_GRUPO = 0;
    QString CODIGO_BARRA;
    QString CODIGO_FABRICANTE;
    QString ENDERECO;
    QString OBS1;
    QString OBS2;
    bool desativado = false;
    bool fracionar = false; // FRACIONAR_QTDE = "S"
    bool monofasico = false; // MONOFASICO = "S"
    bool enviarCodBarSefaz = false; // ENVIAR_COD_BAR_SEFAZ = "S"
    QString CST_PARA_DENTRO;
    QString CSOSN_PARA_DENTRO;
    QString CFOP_PADRAO_PARA_DENTRO; // as stored, "5.102"
    QString CODIGO_MERCOSUL;
    QString BENEFICIO_FISC;
};

// The product of that code; nothing when there is none.
std::optional<ProdutoPedido> Le_Produto_Pedido(const QString& codigo);
// Codes of the products carrying that column value, first the lowest ("CODIGO_BARRA", "CODIGO_FABRICANTE").
QStringList Codigos_Produto_Por(const QString& coluna, const QString& valor);
// True when a product with that code or that barcode is deactivated.
bool Produto_Desativado_Pelo_Codigo(const QString& texto);

// Price of the product in that price group; 0 when it has none.
Decimal Preco_Grupo_Produto(const QString& codigoProduto, int grupo);
// Price groups of the product with their names (TabPreco); by barcode when the text is longer than 12.
QList<PrecoGrupo> Tabelas_Preco_Produto(const QString& codigoOuBarra);
// Lowest CODIGO of GR_PRECO (1 on an empty table).
int Menor_Grupo_Preco();
// Client's discount (percentage) for the product group; nothing when it cannot be read.
std::optional<Decimal> Desconto_Cliente_Por_Grupo(int codigoCliente, int codigoGrupo);

} // namespace pellurix
