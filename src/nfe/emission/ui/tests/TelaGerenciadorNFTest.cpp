/*
 * Opens the manager's screen over two inserted NFs, with the clock pinned to 15 December 2026, and
 * reads the row count, dialog result and answer string it leaves. The fixture pins the clock
 * before inserting the NFs, and the screen is driven through its own buttons.
 */
#include "nfe/emission/tests/ApoioEmissaoNF.h"
#include "nfe/emission/ui/TF_Cons_VenNF.h"
#include "platform/Relogio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The manager's screen: the period listed on showing, Esc answers no operation with the last row's key, a
// voided NF answers its alteration.
namespace pellurix::nfe {
namespace {

class TelaGerenciadorNF : public BaseEmissaoNF {
protected:
    void SetUp() override
    {
        BaseEmissaoNF::SetUp();
        plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        inserirNF(nf(1001, 56, 1, QStringLiteral("102"), {}, QStringLiteral("JOSE DA SILVA")));
        inserirNF(nf(1002, 57, 1, QStringLiteral("135"), {}, QStringLiteral("MARIA")));
    }
    void TearDown() override
    {
        // Replaces the pinned date with an empty QDateTime so that it does not carry over into
        // later tests.
        plataforma::fixarRelogio({});
        BaseEmissaoNF::TearDown();
    }
};

TEST_F(TelaGerenciadorNF, EscRespondeSemOperacaoEAlterarInutilizada)
{
    {
        // Lives in its own block, so this screen is destroyed before the second one opens and
        // reads the table anew.
        TF_Cons_VenNF f;
        f.show();
        QCoreApplication::processEvents();
        f.botao(QStringLiteral("BtnFechar"))->click();
        EXPECT_EQ(f.grade()->rowCount(), 2);
        EXPECT_EQ(f.resposta(), QStringLiteral("|CHAVE_TAB=1002=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|"));
    }
    TF_Cons_VenNF f;
    f.show();
    QCoreApplication::processEvents();
    // Row 0 holds NF 1001; without this selection the screen answered with 1002 above.
    f.grade()->setCurrentCell(0, 0);
    f.botao(QStringLiteral("BtnAlterarNFe"))->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.resposta(), QStringLiteral("|CHAVE_TAB=1001=CHAVE_TAB| |OPERACAO=ALTERAR_NF=OPERACAO|"));
}

} // namespace
} // namespace pellurix::nfe
