#include "app/JanelaEmFrente.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// A second start brings the running copy's window in front, never back one the user closed: a main window closed at
// "Sair" stays closed (its session logged on) and nothing else is shown in its place.
TEST(JanelaEmFrente, SoTrazOQueEstaNaTela)
{
    QWidget principal;
    principal.show();
    trazerParaFrente(&principal);
    EXPECT_TRUE(principal.isVisible());

    principal.close();
    trazerParaFrente(&principal);
    EXPECT_FALSE(principal.isVisible()) << "a second start showed the closed main window";

    // Before the main window exists (the logon), the window on screen comes forward.
    QWidget logon;
    logon.show();
    trazerParaFrente(nullptr);
    EXPECT_TRUE(logon.isVisible());
    EXPECT_FALSE(principal.isVisible());
}

} // namespace
} // namespace pellurix
