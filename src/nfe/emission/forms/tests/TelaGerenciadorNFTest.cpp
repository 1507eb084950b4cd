/*
 * Checks what the NF manager answers to its caller and how the correction-letter form fills and
 * empties its fields. The fixture freezes the clock and stores two NFs, so the listed period and
 * the row order are the same on each run. The manager's answer is one string carrying the row key
 * and the operation, which the tests compare whole.
 */
#include "nfe/emission/tests/ApoioEmissaoNF.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfe/emission/forms/TF_NF999_CCe_Envia.h"
#include "shared/config/Configuracao.h"

#include <QComboBox>
#include <QPlainTextEdit>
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
        // Fixed before anything is listed, so that the stored NFs and the period shown do not
        // depend on the day of the run.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        // The first test counts on this order: 1001 is listed in row 0 and 1002 in the last row.
        inserirNF(nf(1001, 56, 1, QStringLiteral("102"), {}, QStringLiteral("JOSE DA SILVA")));
        inserirNF(nf(1002, 57, 1, QStringLiteral("135"), {}, QStringLiteral("MARIA")));
    }
    void TearDown() override
    {
        // An empty date and time lifts the freeze for the tests that follow.
        plataforma::fixarRelogio({});
        BaseEmissaoNF::TearDown();
    }
};

TEST_F(TelaGerenciadorNF, EscRespondeSemOperacaoEAlterarInutilizada)
{
    {
        // The inner scope destroys this screen before the second one opens.
        TF_Cons_VenNF f;
        f.show();
        QCoreApplication::processEvents();
        f.botao(QStringLiteral("BtnFechar"))->click();
        EXPECT_EQ(f.grade()->rowCount(), 2);
        // C_Operacao in the operation's place is the answer when none was chosen; the key is still
        // filled in, here from the last row.
        EXPECT_EQ(f.resposta(), QStringLiteral("|CHAVE_TAB=1002=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|"));
    }
    TF_Cons_VenNF f;
    f.show();
    QCoreApplication::processEvents();
    // Moves from the last row to the first, so the answer must carry 1001.
    f.grade()->setCurrentCell(0, 0);
    f.botao(QStringLiteral("BtnAlterarNFe"))->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.resposta(), QStringLiteral("|CHAVE_TAB=1001=CHAVE_TAB| |OPERACAO=ALTERAR_NF=OPERACAO|"));
}

// The letter form: a new letter on showing; Enter in the empty key field opens the NF-e picker, whose XML
// fills key and number; after "Consultar" the send stops at the state until "Nova CC-e".
TEST_F(TelaGerenciadorNF, CartaEnterNaChaveVaziaAbreOSeletor)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Empresa-UF"), QStringLiteral("SP"), QStringLiteral("N")));
    // The 44 digits carry the number as 000000056, matching the nNF of 56 in the XML below; the
    // form then shows it padded to eight digits, 00000056.
    const QString chave = QStringLiteral("35261211222333000181550010000000561000000561");
    const QString xml = gravarXml(1, chave + QStringLiteral("-nfe.xml"),
        QStringLiteral("<nfeProc><NFe><infNFe><ide><nNF>56</nNF></ide></infNFe></NFe><protNFe><infProt><chNFe>") + chave
            + QStringLiteral("</chNFe></infProt></protNFe></nfeProc>"));
    QStringList pedidos;
    // Stands in for the file picker: it records each title asked for and gives the XML only to the
    // expected one, an empty path to others.
    definirEscolhaArquivo([&](const PedidoEscolhaArquivo& p) {
        pedidos << p.titulo;
        return p.titulo == QStringLiteral("Selecione a NFe") ? xml : QString();
    });
    TF_NF999_CCe_Envia f;
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.campoCorrecao()->toPlainText(), kExemploCCe);
    f.campoChave()->setFocus();
    QTest::keyClick(f.campoChave(), Qt::Key_Return);
    EXPECT_EQ(pedidos, QStringList { QStringLiteral("Selecione a NFe") });
    EXPECT_EQ(f.campoChave()->text(), chave);
    EXPECT_EQ(f.carta().numero, QStringLiteral("00000056"));

    f.Btn_Consulta_CCe_AnterioresClick();
    // Consulting leaves the list of states empty, which is what stops the send below.
    EXPECT_TRUE(f.carta().ufs.isEmpty());
    // Key and number are filled in again so that the state is what the send finds missing.
    f.campoChave()->setText(chave);
    f.carta().numero = QStringLiteral("56");
    f.mostrar();
    f.campoChave()->setText(chave);
    mensagens().responder(RespOK);
    f.Btn_EnviarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF do emitente da NFe tem que ser preenchida.")));
    f.Btn_Nova_CCeClick();
    // A new letter fills the list of states again.
    EXPECT_EQ(f.carta().ufs.size(), 28);
    // The picker refers to local variables of this test, so it must not outlive them.
    definirEscolhaArquivo({});
}

} // namespace
} // namespace pellurix::nfe
