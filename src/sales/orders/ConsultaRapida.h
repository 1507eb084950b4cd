#pragma once

#include "sales/orders/DocumentoPedido.h"

#include <QList>
#include <QString>

// The quick product search that drops down under the code field while the salesperson types: first
// the products whose code, barcode or manufacturer's code is the text, then those whose name holds its
// words in that order. The typed text travels bound; its blanks are the only wildcards added.
namespace pellurix {

// The search shows from three characters on.
bool Consulta_Rapida_Mostra(const QString& texto);
// Rows for the text, with the stock of the selling branch (1 to 20).
QList<ProdutoConsultado> Consulta_Rapida_Produtos(const QString& texto, int filialVenda);

} // namespace pellurix
