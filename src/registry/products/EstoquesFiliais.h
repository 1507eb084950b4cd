#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

// The per-branch stock panel of the product form: the branches where the product has stock and the
// caption of each box, shortened when the boxes do not fit.
namespace pellurix {

struct EstoqueFilial {
    int filial = 0;
    QString apelido; // FILIAIS.APELIDO
    Decimal estoque;
};

inline constexpr int kFiliaisEstoque = 20;

// Branches 1 to 20 whose stock column of the product is above 0, in branch order.
QList<EstoqueFilial> Estoques_Filiais(const QString& codigoProduto);

// "FILIAL LOJA(01): 12,5"; at a compaction level above 0 the prefix and the name shrink ("F. LO(01): 3").
QString Texto_Estoque_Filial(const QString& nome, int filial, const Decimal& estoque, int nivel);

} // namespace pellurix
