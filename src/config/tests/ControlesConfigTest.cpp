#include "config/forms/ControlesConfig.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The company's texts go upper case as they are typed and the caret stays right after what was typed,
// wherever in the text it was; the declared length still bounds them.
TEST(ControlesConfigMaiusculas, DigitarNoMeioOuNoFimGuardaOCursor)
{
    const struct {
        const char* controle;
        const char* inicial;
        int cursor;
        const char* digitado;
        const char* esperado;
        int cursorEsperado;
    } casos[] = {
        { "C_Endereco", "", 0, "rua das flores", "RUA DAS FLORES", 14 },
        { "C_Endereco", "RUA B", 4, "x", "RUA XB", 5 },
        { "C_Endereco", "RUA B", 4, "7 ", "RUA 7 B", 6 },
        { "C_Bairro", "", 0, "ação", "AÇÃO", 4 },
        { "C_Numero", "", 0, "12a456", "12A45", 5 },
    };
    QTabWidget pagina;
    ControlesConfig controles;
    controles.construir(&pagina, {}, {});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle);
        auto* edit = controles.controle<QLineEdit>(QString::fromLatin1(c.controle));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromUtf8(c.inicial));
        edit->setCursorPosition(c.cursor);
        // One key a character, accented ones included (keyClicks takes ASCII only).
        for (const QChar letra : QString::fromUtf8(c.digitado))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(letra), Qt::NoModifier);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.esperado));
        EXPECT_EQ(edit->cursorPosition(), c.cursorEsperado);
    }
}

} // namespace
} // namespace pellurix
