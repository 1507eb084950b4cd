/*
 * Turns a product's stored picture name into a file path and a status that tells a product without
 * a picture name from one whose file is missing.
 */
#include "registry/products/IlustracaoProduto.h"

#include "registry/products/CopiaImagemProduto.h"

#include <QDir>
#include <QFileInfo>

namespace pellurix {

namespace {
// Refuses separators, the drive colon and control characters; "." and ".." contain none of these
// but name a folder, so they are refused by themselves.
bool nomeSimples(const QString& nome)
{
    static const QString separadores = QStringLiteral("/\\:");
    for (const QChar c : nome)
        if (separadores.contains(c) || c.category() == QChar::Other_Control)
            return false;
    return nome != QLatin1String(".") && nome != QLatin1String("..");
}
} // namespace

ArquivoIlustracao Localiza_Ilustracao_Produto(const QString& nome)
{
    ArquivoIlustracao arquivo;
    arquivo.nome = nome.trimmed();
    if (arquivo.nome.isEmpty())
        return arquivo;
    arquivo.situacao = SituacaoIlustracao::NaoEncontrada;
    if (!nomeSimples(arquivo.nome))
        return arquivo;
    const QString caminho = QDir(Pasta_Imagem_Produto()).filePath(arquivo.nome);
    if (QFileInfo(caminho).isFile()) {
        arquivo.situacao = SituacaoIlustracao::Encontrada;
        arquivo.caminho = caminho;
    }
    return arquivo;
}

} // namespace pellurix
