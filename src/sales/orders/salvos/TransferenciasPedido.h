#pragma once

#include <QList>
#include <QString>

// The automatic stock transfers between branches made for a saved order.
namespace pellurix {

// The open transfers of the sale (TRF_BASIC with CHAVE_VENDA = key, not cancelled), in key order.
QList<qint64> Transferencias_Abertas_Pedido(int chave);
// Carrega_Transferencias_Pedido: the same keys joined by "," (empty when none).
QString Carrega_Transferencias_Pedido(int chave);

// A transfer confirmed for the order but not yet linked to it (VEN_BASIC.TRANSF_AUTO) is linked now and the
// mark cleared, both in one unit of work. A failure is told and leaves both as they were.
void Vincula_Transferencias_Pendentes(int chave);

} // namespace pellurix
