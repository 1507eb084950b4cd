#include "nfce/forms/TfrmFilialNFCe.h"
#include "testsupport/AmbienteTeste.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace pellurix {
namespace {

class FilialNFCe : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (12, 'FILIAL DOZE', 'DOZE', 'S')" });
    }
    // Shows the chooser, runs `agir` on it once shown, and answers the dialog's result and branch.
    std::pair<int, int> escolher(const std::function<void(TfrmFilialNFCe&)>& agir)
    {
        TfrmFilialNFCe dialogo;
        dialogo.NumeroPedido = QStringLiteral("000123");
        QTimer::singleShot(0, &dialogo, [&] { agir(dialogo); });
        const int resultado = dialogo.exec();
        return { resultado, dialogo.FilialEscolhida };
    }
    static void tecla(TfrmFilialNFCe& janela, int codigo)
    {
        QKeyEvent evento(QEvent::KeyPress, codigo, Qt::NoModifier);
        janela.previsualizarTecla(&evento);
    }
};

TEST_F(FilialNFCe, EnterEscolhaEEsc)
{
    // Enter without opening the list: the logged branch.
    auto r = escolher([](TfrmFilialNFCe& j) { tecla(j, Qt::Key_Return); });
    EXPECT_EQ(r.first, QDialog::Accepted);
    EXPECT_EQ(r.second, 1);

    // Branch 12 picked from the list: its item begins with 012.
    r = escolher([](TfrmFilialNFCe& j) {
        EXPECT_TRUE(j.Label1()->text().startsWith(QStringLiteral("Filial: 001 - ")));
        const int i = j.cbFilial()->findText(QStringLiteral("012"), Qt::MatchStartsWith);
        ASSERT_GE(i, 0);
        j.cbFilial()->setCurrentIndex(i);
        tecla(j, Qt::Key_Return);
    });
    EXPECT_EQ(r.second, 12);

    // Esc: cancelled, no branch.
    r = escolher([](TfrmFilialNFCe& j) { tecla(j, Qt::Key_Escape); });
    EXPECT_EQ(r.first, QDialog::Rejected);
    EXPECT_EQ(r.second, 0);
}

} // namespace
} // namespace pellurix
