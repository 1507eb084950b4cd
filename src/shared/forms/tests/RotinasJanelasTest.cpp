/*
 * Loads a real picture and then a file that is no picture into a label, and afterwards closes a
 * window found by its title. The closing part depends on the event loop: the window stays visible
 * until the posted events are processed.
 */
#include "shared/forms/RotinasJanelas.h"

#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

class RotinasJanelas : public AmbienteTeste { };

TEST_F(RotinasJanelas, ImagemEJanela)
{
    QFile f(pasta(t("x.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    f.close();
    QPixmap figura(3, 2);
    figura.fill(Qt::red);
    ASSERT_TRUE(figura.save(pasta(t("figura.png"))));
    QLabel imagem;
    imagem.resize(16, 16);
    Carrega_Imagem(&imagem, pasta(t("figura.png")));
    EXPECT_EQ(imagem.pixmap().size(), QSize(3, 2));
    // Not a picture: the application's icon instead.
    QPixmap icone(8, 8);
    icone.fill(Qt::blue);
    QApplication::setWindowIcon(QIcon(icone));
    Carrega_Imagem(&imagem, pasta(t("x.txt")));
    EXPECT_FALSE(imagem.pixmap().isNull());
    EXPECT_NE(imagem.pixmap().size(), QSize(3, 2));
    // The icon belongs to the whole application, so it is cleared once the fallback has been
    // checked.
    QApplication::setWindowIcon(QIcon());

    QWidget janela;
    janela.setWindowTitle(t("Janela de Teste"));
    janela.show();
    EXPECT_TRUE(Fecha_Janela(t("Janela de Teste")));
    EXPECT_TRUE(janela.isVisible()) << "the close request is posted";
    QCoreApplication::processEvents();
    EXPECT_FALSE(janela.isVisible());
    // No window here has this title and the answer is still true, so the result does not tell
    // whether anything was closed.
    EXPECT_TRUE(Fecha_Janela(t("Nenhuma")));
}

} // namespace
} // namespace pellurix
