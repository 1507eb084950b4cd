#pragma once

#include <QString>

// Where a product's picture is: a file in the folder "ImagemProduto" under the program folder, named by
// the product's IMAGEM_PRODUTO.
namespace pellurix {

enum class SituacaoIlustracao { Encontrada, NaoEncontrada, SemNome };

struct ArquivoIlustracao {
    SituacaoIlustracao situacao = SituacaoIlustracao::SemNome;
    QString nome; // as stored, trimmed
    QString caminho; // the file, when found
};

// The name comes from the database: only a bare file name is looked for, so that no stored name can
// reach a file outside the pictures' folder; a name with a folder in it is not found there.
ArquivoIlustracao Localiza_Ilustracao_Produto(const QString& nome);

} // namespace pellurix
