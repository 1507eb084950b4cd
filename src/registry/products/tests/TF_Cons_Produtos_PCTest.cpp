#include "registry/products/forms/TF_Cons_Produtos_PC.h"

#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace pellurix {
namespace {

class TelaConsultaProdutos : public BancoTeste { };

TEST_F(TelaConsultaProdutos, ListaAoAbrirPrecoEscolhidoEModoPedido)
{
    executarSql(
        { "INSERT INTO PRODUTOS (CODIGO, NOME, DESATIVADO, COD_TAMANHO) VALUES ('SEMTRIB', 'SEM TRIBUTOS', 'N', 1)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (90, 'SEMTRIB', 1, 1)",
            "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (91, '000000003.52', 2, "
            "19.5)" });
    TF_Cons_Produtos_PC tela;
    tela.show();
    EXPECT_EQ(tela.campoProduto(QStringLiteral("CODIGO")).toString(), QStringLiteral("000000003.52"))
        << "few products: the branch's list at once, by name";

    tela.AtualizaPreco();
    ASSERT_TRUE(tela.precosVisiveis());
    EXPECT_EQ(tela.campoPreco(QStringLiteral("NOME")).toString(), QStringLiteral("PREÇO DE VENDA"));
    tela.BtnCancelarClick();
    EXPECT_FALSE(tela.precosVisiveis()) << "Esc first hides the prices";

    tela.Tag = 99;
    tela.definirOpcao(OpcaoConsultaProduto::Codigo);
    tela.Edit_Consultar_Grid->setText(QStringLiteral("SEMTRIB"));
    tela.Filtra_Produtos(false);
    mensagens().responder(RespOK);
    tela.BtnOkClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("PRODUTO SEM TRIBUTAÇÃO"));
    EXPECT_TRUE(tela.isVisible()) << "the window stays open";
}

// Nothing found with the initials on: the warning blinks at about a quarter second, pauses 1.2 s and then
// stands; a search that finds stops it and gives the hint back.
TEST_F(TelaConsultaProdutos, AvisoDasIniciaisPisca)
{
    TF_Cons_Produtos_PC tela;
    tela.show();
    if (!tela.cbIniciais->isChecked()) {
        mensagens().responder(RespOK); // what the initials do
        tela.cbIniciais->setChecked(true);
    }
    tela.definirOpcao(OpcaoConsultaProduto::Nome);
    tela.Edit_Consultar_Grid->setText(QStringLiteral("XYZ NADA"));
    tela.Filtra_Produtos(true);
    ASSERT_TRUE(tela.tLabel->isActive());
    int trocas = 0;
    bool visivel = tela.Label1Consultar->isVisible();
    for (int tique = 0; tique < 11; ++tique) { // 260 ms, then 1 ms less each tick down to 250
        tela.tLabelTimer();
        trocas += tela.Label1Consultar->isVisible() != visivel;
        visivel = tela.Label1Consultar->isVisible();
    }
    EXPECT_EQ(trocas, 11);
    EXPECT_EQ(tela.tLabel->interval(), 1200);
    tela.tLabelTimer();
    EXPECT_FALSE(tela.tLabel->isActive());
    EXPECT_TRUE(tela.Label1Consultar->isVisible());
    EXPECT_TRUE(tela.Label1Consultar->text().startsWith(QStringLiteral("ATENÇÃO")));

    tela.Filtra_Produtos(true); // blinking again
    tela.tLabelTimer();
    tela.Edit_Consultar_Grid->setText(QStringLiteral("CANETA"));
    tela.Filtra_Produtos(true);
    tela.tLabelTimer();
    EXPECT_FALSE(tela.tLabel->isActive());
    EXPECT_TRUE(tela.Label1Consultar->isVisible());
    EXPECT_FALSE(tela.Label1Consultar->text().startsWith(QStringLiteral("ATENÇÃO")));
}

} // namespace
} // namespace pellurix
