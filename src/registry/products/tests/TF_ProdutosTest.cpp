#include "registry/products/forms/TF_Produtos.h"

#include "registry/products/ComandosProduto.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/forms/TF_CalcPVe.h"
#include "shared/forms/TRealEdit.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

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
    EXPECT_EQ(tela.lbClon->text(),
        QStringLiteral("CLONADO DE: ") + Gera_Codigo_ComDigito(4) + QStringLiteral(" - BORRACHA BRANCA"));
    EXPECT_TRUE(tela.C_Cod->text().isEmpty());
    digitar(tela, "C_Nome", "BORRACHA AZUL");
    tela.BtnGravarClick();
    EXPECT_EQ(tela.C_Cod->text(), Gera_Codigo_ComDigito(5));

    mensagens().responder(RespSim);
    tela.BtnExcluirClick();
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NOME LIKE 'BORRACHA%'")).toString(),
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

// Calc. Preço asks for a price in reais or in dollars, then takes the calculator's price into the current
// price row and its purchase total and unit cost into the form; the list confirmed goes to the save.
TEST_F(TelaProdutos, CalcPrecoLevaOsValoresDaCalculadora)
{
    TF_Produtos tela;
    mensagens().responder(RespOK);
    tela.BtnCalcClick();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Primeiro você tem que clicar em alterar"));

    tela.BtnNovoClick();
    RegistroProduto produto = *Carrega_Produto(QStringLiteral("000000002.75"));
    produto.codigo.clear();
    produto.precoCompra = Decimal(100);
    produto.precoCompraDolar = Decimal(3);
    produto.precos = { { QStringLiteral("1"), Decimal(1), {} } };
    tela.mostrar(produto);
    mensagens().responder(RespOK);
    tela.BtnCalcClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO PREÇO DE COMPRA"));

    produto.precoCompraDolar = {};
    tela.mostrar(produto);
    QTimer::singleShot(0, [] {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* calc = qobject_cast<TF_CalcPVe*>(janela)) {
                ModeloCustoFinal& m = calc->modelo();
                m.setData(m.index(0, ModeloCustoFinal::PcoCompra), QStringLiteral("100"));
                m.setData(m.index(0, ModeloCustoFinal::PercFrete), QStringLiteral("10"));
                calc->C_Alucrar1->setText(QStringLiteral("30"));
                calc->Calcula_Preco_Final();
                calc->BtnOKClick();
            }
        }
    });
    tela.GridPrecos->setCurrentCell(0, 0);
    tela.BtnCalcClick();
    EXPECT_EQ(tela.GridPrecos->item(0, 1)->text(), QStringLiteral("143,00"));
    EXPECT_EQ(tela.GridPrecos->item(0, 2)->text(), QStringLiteral("30,00"));
    EXPECT_EQ(tela.findChild<QLineEdit*>(QStringLiteral("C_Custo"))->text(), QStringLiteral("110,00"));
    ASSERT_EQ(tela.registro().custosFinais.size(), 1);
    EXPECT_EQ(tela.registro().custosFinais.front().Perc_Frete, Decimal(10));

    // A new cost reprices the rows that have a margin.
    tela.findChild<QLineEdit*>(QStringLiteral("C_Custo"))->setText(QStringLiteral("200"));
    mensagens().responder(RespSim);
    tela.C_CustoExit();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CUSTO ALTERADO"));
    EXPECT_EQ(tela.GridPrecos->item(0, 1)->text(), QStringLiteral("260,00"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The list under the tabs: the quick search finds by barcode or words, moving in it shows the product,
// and no move is made while a product is typed.
TEST_F(TelaProdutos, ListaBuscaRapidaENavegacao)
{
    TF_Produtos tela;
    tela.show();
    const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        tela.grab().save(pasta + QStringLiteral("/produtos-lista.png"));
    }
    ASSERT_GT(tela.Grid_Produtos->model()->rowCount(), 1);
    tela.navegar(2);
    const QString ultimo = tela.C_Cod->text();
    tela.navegar(-2);
    EXPECT_FALSE(tela.C_Cod->text().isEmpty());
    EXPECT_NE(tela.C_Cod->text(), ultimo);

    tela.C_ConsultarRapido->setText(tela.findChild<QLineEdit*>(QStringLiteral("C_Nome"))->text());
    EXPECT_GE(tela.Grid_Produtos->model()->rowCount(), 1);

    tela.BtnNovoClick();
    // A classification code shows its name beside it; a code that is none shows nothing.
    auto* grupo = tela.findChild<QLineEdit*>(QStringLiteral("C_Grupo"));
    auto* nomeGrupo = tela.findChild<QLineEdit*>(QStringLiteral("C_NomeGrupo"));
    grupo->setText(QStringLiteral("1"));
    EXPECT_FALSE(nomeGrupo->text().isEmpty());
    grupo->setText(QStringLiteral("99"));
    EXPECT_TRUE(nomeGrupo->text().isEmpty());
    mensagens().responder(RespOK);
    tela.navegar(1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO AO NAVEGAR"));
    // Nor does it close while a product is typed.
    mensagens().responder(RespOK);
    tela.reject();
    EXPECT_TRUE(tela.isVisible());
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(QStringLiteral("Existem dados não gravados")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix
