// The barcode reading dialog, with the serial scanner on a pseudo-terminal mapped to COM3.
#include "devices/forms/TF_Leitor.h"
#include "shared/core/Sessao.h"
#include "shared/documentos/LeitorSerial.h"
#include "shared/forms/TRealEdit.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/TerminalSerial.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace pellurix {
namespace {

class DialogoLeitor : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_terminal.aberto());
        Esquece_Leitor_Serial();
        sessao().ConfigLocalMaq.sPortaLeitor = QStringLiteral("COM3");
        ASSERT_TRUE(Abre_Leitor_Serial());
    }
    void TearDown() override
    {
        Esquece_Leitor_Serial();
        sessao().ConfigLocalMaq.iTipoLeitor = 0;
        BancoTeste::TearDown();
    }
    TerminalSerial m_terminal { 3 };
};

// A serial scanner's code confirms the dialog by itself; with a keyboard scanner the dialog waits and the
// port is not read.
TEST_F(DialogoLeitor, ConfirmaSozinhoSoComLeitorSerial)
{
    sessao().ConfigLocalMaq.iTipoLeitor = 1;
    {
        TF_Leitor dialogo(true);
        EXPECT_EQ(dialogo.Timer1->interval(), 500);
        ASSERT_TRUE(m_terminal.enviar("789-1234 567890\r\n"));
        QElapsedTimer relogio;
        relogio.start();
        while (dialogo.result() != QDialog::Accepted && relogio.elapsed() < 3000)
            dialogo.lerLeitorSerial();
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
        EXPECT_EQ(dialogo.C_CodigoBarras->text(), QStringLiteral("7891234567890"));
    }

    sessao().ConfigLocalMaq.iTipoLeitor = 0;
    TF_Leitor teclado(false);
    EXPECT_FALSE(teclado.C_Outra_quant->isEnabled());
    EXPECT_FALSE(teclado.LabelQuantidade->isEnabled());
    ASSERT_TRUE(m_terminal.enviar("7891234567890\r\n"));
    teclado.lerLeitorSerial();
    EXPECT_TRUE(teclado.C_CodigoBarras->text().isEmpty());
    teclado.C_CodigoBarras->setText(QStringLiteral("7891234567890"));
    EXPECT_NE(teclado.result(), QDialog::Accepted);
}

// A whole quantity shows no decimals, a fraction three while typed and the order mask once left.
TEST_F(DialogoLeitor, FormatosDaQuantidade)
{
    TF_Leitor dialogo(true);
    EXPECT_EQ(dialogo.C_Outra_quant->text(), QStringLiteral("1"));
    dialogo.C_Outra_quant->setText(QStringLiteral("2"));
    EXPECT_EQ(dialogo.C_Outra_quant->DisplayFormat(), QStringLiteral("10.0"));
    dialogo.C_Outra_quant->setText(QStringLiteral("2,5"));
    EXPECT_EQ(dialogo.C_Outra_quant->DisplayFormat(), QStringLiteral("10.3"));
    QFocusEvent saida(QEvent::FocusOut);
    QCoreApplication::sendEvent(dialogo.C_Outra_quant, &saida);
    EXPECT_EQ(dialogo.C_Outra_quant->text(),
        formatarComMascara(Decimal::fromString(u"2.5"), Mascara_Qtde_Documento(QStringLiteral("PED"))));
}

} // namespace
} // namespace pellurix
