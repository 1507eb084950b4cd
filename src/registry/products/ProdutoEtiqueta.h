#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// What every label reads of a product, and the small texts the label files share.
namespace pellurix {

struct ProdutoEtiqueta {
    bool encontrado = false;
    QString nome;
    QString barras;
    QString medida;
    Decimal preco; // sale price of price group 1; 0 when it has none
};
// By CODIGO; a code not in the register gives empty texts and price 0.
ProdutoEtiqueta Le_Produto_Etiqueta(const QString& codigo);
Decimal Preco_Etiqueta_Produto(const QString& codigo);

// 1234.5 -> "1.234,50" (the fixed layouts) and "1234,50" (the templates).
QString Preco_Etiqueta_Com_Milhar(const Decimal& preco);
QString Preco_Etiqueta_Sem_Milhar(const Decimal& preco);

// A piece of a file name taken from data (a model code, a user's name): letters without accents, digits,
// "-" and "_" only, so it can name no other folder and match no other file.
QString Parte_Nome_Arquivo_Etiqueta(const QString& texto);

} // namespace pellurix
