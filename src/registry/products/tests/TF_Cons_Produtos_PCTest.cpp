#include "registry/products/forms/TF_Cons_Produtos_PC.h"

#include "testsupport/AmbienteTeste.h"

#include <QGroupBox>
#include <QLineEdit>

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

} // namespace
} // namespace pellurix
