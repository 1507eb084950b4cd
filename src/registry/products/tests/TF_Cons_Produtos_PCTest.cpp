#include "registry/products/forms/TF_Cons_Produtos_PC.h"

#include "shared/consultas/ConsultaProdutosMantida.h"
#include "shared/core/Decimal.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <functional>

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

// The grid's column titled so.
int colunaDoTitulo(const TF_Cons_Produtos_PC& tela, const QString& titulo)
{
    const QAbstractItemModel* modelo = tela.DBGridConsultar->model();
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
        if (!tela.DBGridConsultar->isColumnHidden(coluna)
            && modelo->headerData(coluna, Qt::Horizontal).toString() == titulo)
            return coluna;
    return -1;
}

// Acts on the look-up once it is open modally; a look-up left open is cancelled, so that a failing step
// cannot hang the test.
void naConsultaAberta(std::function<void(TF_Cons_Produtos_PC&)> passos)
{
    QTimer::singleShot(0, [passos = std::move(passos)] {
        auto* tela = qobject_cast<TF_Cons_Produtos_PC*>(QApplication::activeModalWidget());
        ASSERT_NE(tela, nullptr);
        passos(*tela);
        if (tela->isVisible())
            tela->reject();
    });
}

QString codigosDaLista(const TF_Cons_Produtos_PC& tela)
{
    const QAbstractItemModel* modelo = tela.DBGridConsultar->model();
    const int coluna = colunaDoTitulo(tela, QStringLiteral("Código"));
    QStringList codigos;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        codigos << modelo->index(linha, coluna).data().toString();
    return codigos.join(QLatin1Char(' '));
}

// Kept between items (the order screen's "Manter"): shown again, the window has its search, option and row,
// with OK enabled; the products taken stay marked, through a reordering by a column title too, except those
// deleted from the order meanwhile, whose list is then emptied. A new search starts without marks. With
// PELLURIX_CAPTURAS set, the marked list is saved there as a picture to be looked at.
TEST_F(TelaConsultaProdutos, MantidaGuardaBuscaPosicaoEMarcas)
{
    const QString caderno = QStringLiteral("000000003.52"), caneta = QStringLiteral("000000002.75"),
                  servico = QStringLiteral("000000001.98");
    QStringList retirados;
    TF_Cons_Produtos_PC tela;
    tela.Tag = 99;
    tela.bMantemConsulta = true;
    tela.lstProdutosRetirados = &retirados;
    tela.show();
    tela.definirOpcao(OpcaoConsultaProduto::Nome);
    tela.Edit_Consultar_Grid->setText(QStringLiteral("O"));
    tela.Filtra_Produtos(true);
    ASSERT_EQ(codigosDaLista(tela), caderno + QLatin1Char(' ') + caneta + QLatin1Char(' ') + servico);
    tela.DBGridConsultar->selectRow(2);
    tela.marcarProduto(caderno);
    tela.marcarProduto(caneta);
    tela.marcarProduto(QStringLiteral("FORA_DA_LISTA"));
    if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty()) {
        QDir().mkpath(capturas);
        tela.grab().save(capturas + QStringLiteral("/produto_consulta_marcados.png"));
    }

    tela.DBGridConsultarTitleClick(colunaDoTitulo(tela, QStringLiteral("Pço Ven1")));
    EXPECT_EQ(codigosDaLista(tela), servico + QLatin1Char(' ') + caneta + QLatin1Char(' ') + caderno)
        << "by price, then by name";
    EXPECT_EQ(tela.campoProduto(QStringLiteral("CODIGO")).toString(), servico) << "the row stays the chosen one";
    EXPECT_TRUE(tela.produtoMarcado(caderno) && tela.produtoMarcado(caneta));

    tela.hide();
    retirados << QLatin1Char('|') + caderno + QLatin1Char('|');
    tela.show();
    EXPECT_EQ(tela.Edit_Consultar_Grid->text(), QStringLiteral("O"));
    EXPECT_TRUE(tela.findChildren<QRadioButton*>().at(1)->isChecked()) << "the option Nome stays";
    EXPECT_EQ(tela.campoProduto(QStringLiteral("CODIGO")).toString(), servico);
    EXPECT_TRUE(tela.BtnOk->isEnabled());
    EXPECT_FALSE(tela.produtoMarcado(caderno)) << "deleted from the order";
    EXPECT_TRUE(tela.produtoMarcado(caneta));
    EXPECT_TRUE(retirados.isEmpty());

    tela.Filtra_Produtos(true);
    EXPECT_FALSE(tela.produtoMarcado(caneta)) << "a new search lists rows without marks";
    EXPECT_EQ(codigosDaLista(tela), servico + QLatin1Char(' ') + caneta + QLatin1Char(' ') + caderno)
        << "the order chosen by the title holds for the next searches";
}

// The look-up the order screen keeps, as it reaches it through the shared seam: opened in the order mode, it
// answers the product and, chosen from the price list, that price row; shown again it stands where it was.
TEST_F(TelaConsultaProdutos, PedidoLeOPrecoEscolhidoNaConsultaMantida)
{
    executarSql({ "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (91, '000000003.52', 2, "
        "19.5)" });
    registrarConsultaProdutos();
    QStringList retirados;
    const std::unique_ptr<ConsultaProdutosMantida> consulta = Cria_Consulta_Produtos_Mantida(retirados);
    ASSERT_TRUE(consulta);
    consulta->ajustar({ { QStringLiteral("Tag"), 99 }, { QStringLiteral("bMantemConsulta"), true } });

    // The price list of the first product (CADERNO, by name), its second row chosen.
    naConsultaAberta([](TF_Cons_Produtos_PC& tela) {
        tela.AtualizaPreco();
        tela.DBGridPreco->selectRow(1);
        tela.BtnOkClick();
    });
    ASSERT_EQ(consulta->executar(), ResultadoOK);
    EXPECT_EQ(consulta->campo(QStringLiteral("TabProdutosConsCODIGO")).toString(), QStringLiteral("000000003.52"));
    ASSERT_TRUE(consulta->precosVisiveis());
    EXPECT_EQ(consulta->campo(QStringLiteral("TabPrecoGRUPO_DE_PRECO")).toInt(), 2);
    EXPECT_EQ(Decimal::parse(consulta->campo(QStringLiteral("TabPrecoPRECO_VENDA")).toString()),
        Decimal::fromString(u"19.5"));

    QString codigoAoMostrar;
    naConsultaAberta([&codigoAoMostrar](TF_Cons_Produtos_PC& tela) {
        codigoAoMostrar = tela.campoProduto(QStringLiteral("CODIGO")).toString();
        tela.DBGridConsultar->selectRow(1);
        tela.BtnOkClick();
    });
    ASSERT_EQ(consulta->executar(), ResultadoOK);
    EXPECT_EQ(codigoAoMostrar, QStringLiteral("000000003.52")) << "shown again on the row it was closed on";
    EXPECT_FALSE(consulta->precosVisiveis()) << "a plain OK: the item takes price group 1";
    EXPECT_EQ(consulta->campo(QStringLiteral("TabProdutosConsCODIGO")).toString(), QStringLiteral("000000002.75"));
    EXPECT_TRUE(consulta->temLinhas());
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
