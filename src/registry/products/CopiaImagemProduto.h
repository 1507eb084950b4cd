#pragma once

#include <QString>

// Pictures of products: files in the folder "ImagemProduto" under the program folder; the product keeps
// only the bare file name (IMAGEM_PRODUTO).
namespace pellurix {

QString Pasta_Imagem_Produto();

// Copies the chosen file into the pictures' folder (created when missing) under its bare name, replacing
// an earlier copy of that name, and answers the bare name. Failures are not reported: the name is
// answered all the same, as the screen keeps it even when the copy could not be made.
QString Copia_Imagem_Produto(const QString& arquivoEscolhido);

// The file of a stored picture name; only its bare name is used, so a stored name never reaches a file
// outside the pictures' folder. Empty for an empty name.
QString Arquivo_Imagem_Produto(const QString& nome);

} // namespace pellurix
