/*
 * Drives the product registration window by filling its fields and calling its handlers directly.
 * Answers to message boxes are queued before the step that opens them, so their order must follow
 * the order of the boxes. The first test saves with a product look-up attached; the second reads
 * the record through produto() without saving.
 */
#include "registry/products/forms/TF_Produto_Expresso.h"

#include "registry/products/ProdutoExpresso.h"
#include "registry/products/forms/TF_Cons_Produtos_PC.h"
#include "shared/forms/TComboBox.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace pellurix {
namespace {

class TelaProdutoExpresso : public BancoTeste { };

// A code already stored is replaced on "Sim" and the second save goes through; the open product look-up
// then lists the new product by its code.
TEST_F(TelaProdutoExpresso, CodigoRepetidoTrocadoEConsultaAtualizada)
{
    // Declared before the form that receives its address, so that it is destroyed after it.
    TF_Cons_Produtos_PC consulta;
    consulta.show();
    TF_Produto_Expresso tela(&consulta);
    tela.show();
    tela.btnMaisCamposClick();
    EXPECT_TRUE(tela.gbMaisCampos->isVisible());
    EXPECT_EQ(tela.C_Unidade->currentText().left(2), QStringLiteral("UN"));
    EXPECT_EQ(tela.C_CFOP_Para_Dentro->text(), QStringLiteral("5,102"));
    tela.C_Nome->setText(QStringLiteral("CANETA AZUL"));
    tela.C_Custo->setText(QStringLiteral("2,75"));
    tela.C_CodigoMercosul->setText(QStringLiteral("96081000"));
    EXPECT_FALSE(tela.C_Cod->text().isEmpty()) << "a code proposed at opening";
    tela.C_Cod->setText(QStringLiteral("000000002.75")); // a demo product's code
    const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        tela.grab().save(pasta + QStringLiteral("/produto-expresso.png"));
    }
    mensagens().responder(RespSim);
    tela.BtnGravarClick();
    // Read between the two saves: the first only replaced the code, and this is the one the second
    // stores.
    const QString novo = tela.C_Cod->text();
    EXPECT_FALSE(novo.isEmpty());
    EXPECT_NE(novo, QStringLiteral("000000002.75"));
    mensagens().responder(RespOK);
    tela.BtnGravarClick();
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi cadastrado com sucesso")));
    // The look-up was opened before the product existed, so standing on its code shows that the
    // save refreshed it.
    EXPECT_EQ(consulta.campoProduto(QStringLiteral("CODIGO")).toString(), novo);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(TelaProdutoExpresso, CodigoDeBarrasNoPrecoEServicoComPadroes)
{
    TF_Produto_Expresso tela;
    tela.C_Custo->setText(QStringLiteral("7891234567890"));
    mensagens().responder(RespOK);
    // Called directly because the window is never shown, so no focus change would trigger it. The
    // 13-digit barcode must be cleared, not kept as a price.
    tela.C_CustoExit();
    EXPECT_TRUE(tela.C_Custo->text().isEmpty());
    // Queued before the option changes, since the question is asked while switching to a service.
    mensagens().responder(RespSim);
    tela.rbServico->setChecked(true);
    tela.rgTipoClick(true);
    const ProdutoExpresso p = tela.produto();
    EXPECT_TRUE(p.servico);
    // Only the three-digit code is compared, leaving out whatever text follows it.
    EXPECT_EQ(p.cst.left(3), QStringLiteral("090"));
    EXPECT_EQ(p.csosn.left(3), QStringLiteral("500"));
    // The CFOP is held as a decimal with the point after its first digit, so 5933 is 5.933.
    EXPECT_EQ(p.cfopDentro, Decimal::fromString(u"5.933"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix
