#include "registry/products/CopiaImagemProduto.h"

#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QFile>

namespace pellurix {
namespace {

class CopiaImagemProduto : public AmbienteTeste {
protected:
    QString escrever(const QString& caminho, const QByteArray& conteudo)
    {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile arquivo(caminho);
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write(conteudo);
        return caminho;
    }
    static QByteArray ler(const QString& caminho)
    {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }
};

// The chosen file lands in ImagemProduto (created when missing) by its bare name; a later choice of
// the same name replaces the copy; a picture chosen from the folder itself stays as it was.
TEST_F(CopiaImagemProduto, CopiaPeloNomeSimplesESubstituiACopia)
{
    const QString copia = pasta(QStringLiteral("ImagemProduto/caneta.png"));
    EXPECT_EQ(Copia_Imagem_Produto(escrever(pasta(QStringLiteral("fotos/a/caneta.png")), "azul")),
        QStringLiteral("caneta.png"));
    EXPECT_EQ(ler(copia), QByteArray("azul"));
    EXPECT_EQ(Copia_Imagem_Produto(escrever(pasta(QStringLiteral("fotos/b/caneta.png")), "vermelha")),
        QStringLiteral("caneta.png"));
    EXPECT_EQ(ler(copia), QByteArray("vermelha"));
    EXPECT_EQ(Copia_Imagem_Produto(copia), QStringLiteral("caneta.png"));
    EXPECT_EQ(ler(copia), QByteArray("vermelha")) << "chosen from the folder itself: not lost";
}

// A stored name reaches only the pictures' folder, whatever folders it was stored with.
TEST_F(CopiaImagemProduto, NomeGuardadoSoAlcancaAPasta)
{
    const QString pastaImagens = QDir(pasta(QStringLiteral("ImagemProduto"))).filePath(QStringLiteral("x.jpg"));
    for (const char* nome : { "x.jpg", " x.jpg ", "C:\\Fotos\\x.jpg", "../../x.jpg", "..\\x.jpg" })
        EXPECT_EQ(Arquivo_Imagem_Produto(QString::fromLatin1(nome)), pastaImagens) << nome;
    for (const char* nome : { "", " ", "..", "fotos/" })
        EXPECT_TRUE(Arquivo_Imagem_Produto(QString::fromLatin1(nome)).isEmpty()) << nome;
}

} // namespace
} // namespace pellurix
