#include "registry/products/forms/TF_ProdutoImg.h"

#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

// The product's picture, from the folder "ImagemProduto" of the installation. With PELLURIX_CAPTURAS set,
// the window is saved there as a picture to be looked at.
class IlustracaoDoProduto : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("ImagemProduto"))));
        QImage figura(160, 120, QImage::Format_RGB32);
        figura.fill(QColor(30, 90, 160));
        ASSERT_TRUE(figura.save(pasta(QStringLiteral("ImagemProduto/caneta.png"))));
        // A picture outside the folder that a stored name must not reach.
        ASSERT_TRUE(figura.save(pasta(QStringLiteral("segredo.png"))));
    }

    // Shows the picture of the name; answers whether the window opened (it is closed with F12).
    bool janelaAbriu(const QString& nome)
    {
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TF_ProdutoImg*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            abriu = true;
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Ilustração"));
            EXPECT_FALSE(janela->ImagemProduto->pixmap().isNull());
            if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty()) {
                QDir().mkpath(capturas);
                janela->grab().save(capturas + QStringLiteral("/produto_ilustracao.png"));
            }
            QTest::keyClick(janela, Qt::Key_F12);
        });
        Mostra_Ilustracao_Produto(nome);
        // A window that did not open leaves the timer to find nothing.
        QApplication::processEvents();
        return abriu;
    }
};

TEST_F(IlustracaoDoProduto, ArquivoAchadoFaltandoOuSemNome)
{
    EXPECT_TRUE(janelaAbriu(QStringLiteral("caneta.png")));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    const struct {
        const char* nome;
        int tipo;
        const char* texto;
    } casos[] = {
        { "lapis.png", MsgErro, "Arquivo de ilustração do produto nao foi encontrado.|Nome do arquivo: lapis.png" },
        { "   ", MsgAviso, "Ilustração do produto não foi definido no cadastro." },
        // A name with a folder in it is not looked for outside the pictures' folder, nor inside.
        { "../segredo.png", MsgErro,
            "Arquivo de ilustração do produto nao foi encontrado.|Nome do arquivo: ../segredo.png" },
        { "..\\segredo.png", MsgErro,
            "Arquivo de ilustração do produto nao foi encontrado.|Nome do arquivo: ..\\segredo.png" },
        { "../ImagemProduto/caneta.png", MsgErro,
            "Arquivo de ilustração do produto nao foi encontrado.|Nome do arquivo: ../ImagemProduto/caneta.png" },
    };
    for (const auto& caso : casos) {
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(janelaAbriu(QString::fromUtf8(caso.nome))) << caso.nome;
        ASSERT_EQ(mensagens().registros().size(), 1) << caso.nome;
        EXPECT_EQ(mensagens().registros().front().tipo, caso.tipo) << caso.nome;
        EXPECT_EQ(mensagens().registros().front().titulo, QStringLiteral("ILUSTRAÇÃO DO PRODUTO"));
        EXPECT_EQ(mensagens().registros().front().texto, QString::fromUtf8(caso.texto));
    }

    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(janelaAbriu(pasta(QStringLiteral("segredo.png")))) << "a full path is refused too";
    EXPECT_EQ(mensagens().registros().size(), 1);
}

} // namespace
} // namespace pellurix
