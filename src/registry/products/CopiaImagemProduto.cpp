#include "registry/products/CopiaImagemProduto.h"

#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace pellurix {

namespace {
// Drive and folders removed, with either separator (a name may come from a Windows workstation).
QString nomeSimples(const QString& caminho)
{
    const QString nome = caminho.trimmed();
    qsizetype fim = -1;
    for (const QChar separador : { QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':') })
        fim = std::max(fim, nome.lastIndexOf(separador));
    const QString simples = nome.mid(fim + 1);
    return simples == QLatin1String(".") || simples == QLatin1String("..") ? QString() : simples;
}
} // namespace

QString Pasta_Imagem_Produto()
{
    return QDir(plataforma::pastaInstalacao()).filePath(QStringLiteral("ImagemProduto"));
}

QString Copia_Imagem_Produto(const QString& arquivoEscolhido)
{
    const QFileInfo origem(arquivoEscolhido);
    const QString nome = nomeSimples(arquivoEscolhido);
    if (nome.isEmpty())
        return {};
    const QDir pasta(Pasta_Imagem_Produto());
    pasta.mkpath(QStringLiteral("."));
    const QString destino = pasta.filePath(nome);
    // A picture chosen from the folder itself is already in place: removing "the old copy" would lose it.
    if (QFileInfo(destino).canonicalFilePath() == origem.canonicalFilePath() && origem.exists())
        return nome;
    QFile::remove(destino);
    QFile::copy(origem.absoluteFilePath(), destino);
    return nome;
}

QString Arquivo_Imagem_Produto(const QString& nome)
{
    const QString simples = nomeSimples(nome);
    if (simples.isEmpty())
        return {};
    return QDir(Pasta_Imagem_Produto()).filePath(simples);
}

} // namespace pellurix
