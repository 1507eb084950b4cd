/*
 * Saves a text field with the count 2 and compares the raw bytes of the file: "um" and "dois",
 * each ended by CR LF, while "três" and the empty last line stay out.
 */
#include "shared/forms/Memos.h"

#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

class Memos : public AmbienteTeste { };

TEST_F(Memos, OMemoGravaSuasLinhasSemALinhaVaziaDoFim)
{
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("um\ndois\ntrês\n"));
    const QString caminho = pasta(QStringLiteral("memo.txt"));
    ASSERT_TRUE(Grava_Memo_Arquivo(caminho, memo, 2));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("um\r\ndois\r\n"));
}

} // namespace
} // namespace pellurix
