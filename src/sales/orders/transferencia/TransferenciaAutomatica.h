#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The automatic stock transfer between branches offered when an order is short in its stock branch. The
// proposal and the choice of origins happen before the save's unit of work (the form asks the user);
// the save then writes the transfers and moves the stock inside its own transaction, as increments of
// the columns, so that a concurrent sale's movement is never overwritten.
namespace pellurix {

struct TDescTransacao;
struct PedidoParaGravar;

struct LinhaTransferencia {
    int ordemItem = 0;
    QString codigo;
    QString nome;
    Decimal estoque; // available in the stock branch (plus the saved quantity of an order being edited)
    Decimal estoqueOriginal; // the stock branch's column when proposed
    Decimal vendida; // the product's quantity on the order (all its rows)
    Decimal transferir; // |estoque - vendida|
    int origem = 0; // 0: not chosen
    Decimal estoqueOrigem; // the origin's column; 0 when the origin is the stock branch
};

// PEDIDO-FILIAL_ESTOQUE, or the logged branch when empty.
int filialOrigemPreferida();

// One row per product short in the stock branch, with the preferred origin (or that of an earlier
// transfer of the product for this document, given as comma-separated keys).
QList<LinhaTransferencia> Monta_Proposta_Transferencia(
    const PedidoParaGravar& pedido, int origem, const QString& transferenciasAnteriores = {});

// The stock of the row's origin read again (Recalcula_Item_Transferencia).
void Recalcula_Item_Transferencia(LinhaTransferencia& linha, int destino);

// The confirmation's checks: empty when the proposal can be written, else the message to show.
QString Verifica_Proposta_Transferencia(const QList<LinhaTransferencia>& linhas);

// One TRF_BASIC per origin with its TRF_ITENS, an audit line per item, and the stock moved from the origin
// to the stock branch, inside the caller's transaction. Answers the new keys. Database errors raise.
QList<qint64> Grava_Transferencias(const QList<LinhaTransferencia>& linhas, int destino, TDescTransacao& transacao);

} // namespace pellurix
