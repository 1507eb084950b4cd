#include "registry/products/forms/TF_Produtos.h"

#include "registry/products/ComandosProduto.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "testsupport/AmbienteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace pellurix {
namespace {

class TelaProdutos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({ "INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (7.102, 'SAÍDA', 'EXTERIOR')" });
    }
    void digitar(TF_Produtos& tela, const char* campo, const char* texto)
    {
        tela.findChild<QLineEdit*>(QString::fromLatin1(campo))->setText(QString::fromUtf8(texto));
    }
};

TEST_F(TelaProdutos, NovoGravarClonarEExcluir)
{
    TF_Produtos tela;
    tela.BtnNovoClick();
    EXPECT_EQ(tela.sModoEdicao(), QStringLiteral("INSERCAO"));
    // Loaded from a demo product, then changed: the quickest way to fill every field.
    RegistroProduto produto = *Carrega_Produto(QStringLiteral("000000002.75"));
    produto.codigo.clear();
    produto.nome = QStringLiteral("BORRACHA BRANCA");
    produto.cfopExterior = QStringLiteral("7,102");
    tela.mostrar(produto);
    tela.BtnGravarClick();
    EXPECT_TRUE(tela.sModoEdicao().isEmpty());
    EXPECT_EQ(tela.C_Cod->text(), Gera_Codigo_ComDigito(4));

    tela.BtnDuplicarProdClick();
    EXPECT_EQ(tela.lbClon->text(), QStringLiteral("CLONADO DE: ") + Gera_Codigo_ComDigito(4) + QStringLiteral(" - BORRACHA BRANCA"));
    EXPECT_TRUE(tela.C_Cod->text().isEmpty());
    digitar(tela, "C_Nome", "BORRACHA AZUL");
    tela.BtnGravarClick();
    EXPECT_EQ(tela.C_Cod->text(), Gera_Codigo_ComDigito(5));

    mensagens().responder(RespSim);
    tela.BtnExcluirClick();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NOME LIKE 'BORRACHA%'")).toString(),
        QStringLiteral("1"));
}

TEST_F(TelaProdutos, RecusaMostraAMensagemNaAbaDoCampo)
{
    TF_Produtos tela;
    tela.BtnNovoClick();
    RegistroProduto produto = *Carrega_Produto(QStringLiteral("000000002.75"));
    produto.codigo.clear();
    produto.nome = QStringLiteral("LAPIS");
    produto.cfopDentro = QStringLiteral("6,102");
    produto.cfopExterior = QStringLiteral("7,102");
    tela.mostrar(produto);
    mensagens().responder(RespOK);
    tela.BtnGravarClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CFOP INVÁLIDO"));
    EXPECT_EQ(tela.Paginas->currentIndex(), 2);
    EXPECT_EQ(tela.sModoEdicao(), QStringLiteral("INSERCAO")) << "still typing";

    tela.BtnCancelarClick();
    tela.carregar(kProdutoPadrao);
    mensagens().responder(RespOK);
    tela.btnExcluirDefinitivoClick();
    EXPECT_EQ(mensagens().registros().last().texto, Mensagem_Produto_Padrao());
}

} // namespace
} // namespace pellurix
