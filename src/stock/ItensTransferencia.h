#pragma once

#include "stock/Transferencia.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The list of a transfer being entered or altered: an item typed in the panel (checked against the origin's
// stock and previewed), a barcode read, and the destination's sales of a period. Nothing here writes to the
// database: the save of the transfer stores the list.
namespace pellurix::estoque {

enum class ModoItem { Inserindo, Alterando };

// What the list needs of the transfer around it.
struct ContextoItens {
    int origem = 0;
    int destino = 0;
    qint64 chaveGuardada = 0; // the stored transfer being altered; 0 for a new one
    QString nomeOrigem; // for the "SEM ESTOQUE" message
};

// True when the code is already listed: once while inserting, twice while altering (the row being altered is
// one of them).
bool Verifica_Produto_Duplicado(const QList<ItemTransferencia>& itens, const QString& codigo, ModoItem modo);
FalhaTransferencia Falha_Produto_Duplicado(const QString& codigo);

// Records the item of the panel: a new row, or the row of that code when altering. The quantity is the typed
// text ("1,5"); `vendido` is the quantity the import found sold. Refusals come back with their message and
// leave the list as it was.
std::optional<FalhaTransferencia> Grava_Item(QList<ItemTransferencia>& itens, const QString& codigo,
    const QString& qtdeDigitada, ModoItem modo, const ContextoItens& contexto, const Decimal& vendido = {});

// A barcode read by the reading loop: the product and the quantity it stands for. A plain barcode takes
// the typed quantity as a whole number; a scale label (beginning with "2") its weight, or its value divided by
// the product's price 1 (3 places, half up; 0 when there is no price).
struct ProdutoLido {
    QString codigo;
    Decimal qtde;
};
std::optional<ProdutoLido> Produto_Do_Codigo_Barras(
    const QString& codigoBarras, const QString& qtdeDigitada, FalhaTransferencia& falha, const QString& tituloErro);

// The quantity a scale label stands for (see above).
Decimal Quantidade_Etiqueta_Balanca(const QString& etiqueta, const QString& codigoProduto);

// The destination's orders of the period, summed per product (ordered by group and name); only the settled
// ones when asked.
struct ItemVendido {
    QString codigo;
    Decimal qtde;
};
QList<ItemVendido> Itens_Vendidos_Periodo(int destino, const QDate& inicio, const QDate& fim, bool apenasQuitados);
// A period longer than 30 whole days is imported only after the user confirms.
bool Periodo_Pede_Confirmacao(const QDate& inicio, const QDate& fim);

// "Sim" in GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE lets a line take more than the origin holds.
bool Permite_Sem_Estoque();

} // namespace pellurix::estoque
