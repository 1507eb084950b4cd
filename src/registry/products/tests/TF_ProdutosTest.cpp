#include "registry/products/forms/TF_Produtos.h"

#include "registry/products/ComandosProduto.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/documentos/Gtin.h"
#include "shared/forms/Aparencia.h"
#include "shared/forms/TF_CalcPVe.h"
#include "shared/forms/TRealEdit.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace pellurix {
namespace {

class TelaProdutos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({ "UPDATE OR INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('96081000', 1, 'CANETAS') "
                      "MATCHING (COD_NCM)",
            "UPDATE PRODUTOS_TRIB SET ALIQ_ICMS_INTERNA = 18",
            // The state's internal rate, which the form shows as every product's.
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', "
            "'DF', 18) MATCHING (UF_ORIGEM, UF_DESTINO)" });
        ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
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
    EXPECT_EQ(tela.GridPrecos->item(0, TF_Produtos::ColVenda)->text(), QStringLiteral("143,00"));
    EXPECT_EQ(tela.GridPrecos->item(0, TF_Produtos::ColMargem)->text(), QStringLiteral("30,00"));
    EXPECT_EQ(tela.findChild<QLineEdit*>(QStringLiteral("C_Custo"))->text(), QStringLiteral("110,00"));
    ASSERT_EQ(tela.registro().custosFinais.size(), 1);
    EXPECT_EQ(tela.registro().custosFinais.front().Perc_Frete, Decimal(10));

    // A new cost reprices the rows that have a margin.
    tela.findChild<QLineEdit*>(QStringLiteral("C_Custo"))->setText(QStringLiteral("200"));
    mensagens().responder(RespSim);
    tela.C_CustoExit();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CUSTO ALTERADO"));
    EXPECT_EQ(tela.GridPrecos->item(0, TF_Produtos::ColVenda)->text(), QStringLiteral("260,00"));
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

    // The wheel over the screen walks the list while browsing.
    const auto girar = [&tela](int giro) {
        QWheelEvent roda(QPointF(5, 5), tela.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, giro), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&tela, &roda);
    };
    const QString primeiro = tela.C_Cod->text();
    girar(-120);
    EXPECT_EQ(tela.Grid_Produtos->currentIndex().row(), 1);
    EXPECT_NE(tela.C_Cod->text(), primeiro);
    girar(120);
    EXPECT_EQ(tela.C_Cod->text(), primeiro);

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
    // While a product is typed the wheel does nothing and says nothing; the buttons refuse with a message.
    const int registros = mensagens().registros().size();
    girar(-120);
    EXPECT_EQ(mensagens().registros().size(), registros);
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

// After "Reajuste de preços" the list and the product shown read the prices the adjustment stored (the list kept the
// old price until the program started again).
TEST_F(TelaProdutos, ListaLeOsPrecosDepoisDoReajuste)
{
    TF_Produtos tela;
    tela.show();
    ASSERT_GT(tela.Grid_Produtos->model()->rowCount(), 0);
    tela.navegar(-2); // the first product of the list, shown
    const QString codigo = tela.C_Cod->text().trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    const auto precoNaLista = [&tela] {
        const QModelIndex atual = tela.Grid_Produtos->currentIndex();
        return tela.Grid_Produtos->model()->index(atual.row(), 3).data().toString();
    };
    ASSERT_FALSE(precoNaLista().startsWith(QStringLiteral("777.5")));
    bool reajustou = false;
    // The adjustment window, as its "OK" leaves the table: group 1's price of the product changed.
    QTimer::singleShot(0, [&] {
        QWidget* janela = QApplication::activeModalWidget();
        ASSERT_NE(janela, nullptr);
        executarSql({ QStringLiteral("UPDATE PCO_PROD SET PRECO_VENDA = 777.5 WHERE GRUPO_DE_PRECO = 1 AND "
                                     "CODIGO_PRODUTO = '%1'")
                          .arg(codigo)
                          .toUtf8()
                          .constData() });
        reajustou = true;
        janela->close();
    });
    tela.CB_OutrasFuncoesSelect(0); // "01-Reajuste de preços"
    ASSERT_TRUE(reajustou);
    EXPECT_EQ(tela.C_Cod->text().trimmed(), codigo);
    EXPECT_TRUE(precoNaLista().startsWith(QStringLiteral("777.5"))) << precoNaLista().toStdString();
}

void capturar(QWidget& tela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QApplication::processEvents(); // boxes added to a shown panel show on the next pass of the event loop
    tela.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// Prices: a new row takes the branch scope and the group's name; a margin gives the price over the cost;
// group 1 cannot go. Composition: a code is upper-cased and named, one typed twice is taken out again.
// Both are written by the save; the stock panel shows the branches with stock.
TEST_F(TelaProdutos, PrecosEComposicaoNaTela)
{
    executarSql({ "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (3, 'ATACADO')",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME) VALUES ('S1', 'TINTA AZUL')",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME) VALUES ('S2', 'CARGA')",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('000000002.75', "
        "'S1', 1)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 12.5, PCO_CUSTO = 8 WHERE CODIGO = '000000002.75'" });
    TF_Produtos tela;
    tela.show();
    tela.carregar(QStringLiteral("000000002.75"));
    EXPECT_TRUE(tela.pnEstoques->isVisibleTo(&tela));
    auto* caixa = tela.pnEstoques->findChild<QLabel*>(QStringLiteral("lbFilial1"));
    ASSERT_TRUE(caixa);
    EXPECT_TRUE(caixa->text().startsWith(QStringLiteral("FILIAL "))) << caixa->text().toStdString();
    EXPECT_TRUE(caixa->text().endsWith(QStringLiteral("(01): 12,5")));
    capturar(tela, QStringLiteral("produtos-geral"));

    tela.BtnEditarClick();
    ASSERT_EQ(tela.sModoEdicao(), QStringLiteral("EDICAO"));
    tela.BtnIncluirGrupoClick();
    const int nova = tela.GridPrecos->rowCount() - 1;
    EXPECT_EQ(tela.GridPrecos->item(nova, TF_Produtos::ColFilial)->text(), QStringLiteral("PREÇO GERAL"));
    tela.GridPrecos->setItem(nova, TF_Produtos::ColGrupo, new QTableWidgetItem(QStringLiteral("3")));
    EXPECT_EQ(tela.GridPrecos->item(nova, TF_Produtos::ColNomeGrupo)->text(), QStringLiteral("ATACADO"));
    tela.GridPrecos->setItem(nova, TF_Produtos::ColMargem, new QTableWidgetItem(QStringLiteral("25")));
    EXPECT_EQ(tela.GridPrecos->item(nova, TF_Produtos::ColVenda)->text(), QStringLiteral("10,00"));
    tela.GridPrecos->setItem(nova, TF_Produtos::ColVenda, new QTableWidgetItem(QStringLiteral("12")));
    EXPECT_EQ(tela.GridPrecos->item(nova, TF_Produtos::ColMargem)->text(), QStringLiteral("50,00"));
    tela.GridPrecos->setCurrentCell(0, TF_Produtos::ColGrupo);
    mensagens().responder(RespOK);
    tela.BtnExcluirGrupoClick();
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O grupo de precos de código \"1\" não pode ser excluido."));

    tela.Btn_IncluirSubProdutoClick();
    tela.DBGrid_SubProduto->setItem(1, 0, new QTableWidgetItem(QStringLiteral("s2")));
    EXPECT_EQ(tela.DBGrid_SubProduto->item(1, 0)->text(), QStringLiteral("S2"));
    EXPECT_EQ(tela.DBGrid_SubProduto->item(1, 1)->text(), QStringLiteral("CARGA"));
    tela.DBGrid_SubProduto->setItem(1, 2, new QTableWidgetItem(QStringLiteral("0,5")));
    tela.Btn_IncluirSubProdutoClick();
    mensagens().responder(RespOK);
    tela.DBGrid_SubProduto->setItem(2, 0, new QTableWidgetItem(QStringLiteral("S1")));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO SUB-PRODUTO"));
    EXPECT_EQ(tela.DBGrid_SubProduto->rowCount(), 2);
    tela.Paginas->setTabVisible(3, true);
    tela.Paginas->setCurrentIndex(3);
    capturar(tela, QStringLiteral("produtos-subprodutos"));
    tela.Paginas->setCurrentIndex(0);

    tela.BtnGravarClick();
    EXPECT_TRUE(tela.sModoEdicao().isEmpty()) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT LIST(CODIGO_SUB_PRODUTO || '=' || QTDE_UTILIZADA, ' ') FROM "
                                                "(SELECT * FROM SUB_PRODUTO_ITENS WHERE CODIGO_PRODUTO = "
                                                "'000000002.75' ORDER BY 1, 2)"))
                  .toString(),
        QStringLiteral("S1=1.0000 S2=0.5000"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = "
                                                "'000000002.75' AND GRUPO_DE_PRECO = 3"))
                  .toString(),
        QStringLiteral("12"));

    // Every branch's prices are shown only while browsing.
    tela.btMostrarPrecosClick();
    EXPECT_EQ(tela.grupoPrecos->title(), QStringLiteral(" Preço de venda (F5) - Todas Filiais "));
    tela.BtnEditarClick();
    EXPECT_EQ(tela.grupoPrecos->title(), QStringLiteral(" Preço de venda (F5) - Desta Filial "));
    EXPECT_FALSE(tela.btMostrarPrecos->isEnabled());
    tela.BtnCancelarClick();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// A deleted product's sub-products that nothing else uses are offered for deletion, one by one.
TEST_F(TelaProdutos, ExcluirOfereceOsSubProdutosSemUso)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME) VALUES ('P9', 'P9', 'KIT')",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME) VALUES ('S9', 'CAIXA')",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('P9', 'S9', 1)" });
    TF_Produtos tela;
    tela.carregar(QStringLiteral("P9"));
    mensagens().responder({ RespSim, RespSim });
    tela.BtnExcluirClick();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Deseja excluir o sub-produto |S9 CAIXA?"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM SUB_PRODUTO WHERE CODIGO = 'S9'")).toInt(), 0);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The maintenance tools ask the maintenance password, typed masked; a wrong one ends the tool. The ICMS
// rate opens only after the technician's password; sizes are added and removed from the form.
TEST_F(TelaProdutos, FerramentasSenhasETamanhos)
{
    TF_Produtos tela;
    tela.carregar(QStringLiteral("000000002.75"));
    entradas().digitar(QStringLiteral("errada"));
    mensagens().responder(RespOK);
    tela.Button3Click();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Erro senha"));
    EXPECT_TRUE(tela.Memo1->isVisibleTo(&tela));

    bool concede = false;
    Define_Autorizacao_Tecnica([&concede](const QString&) { return concede; });
    tela.BtnEditarClick();
    QWidget* icms = tela.findChild<QLineEdit*>(QStringLiteral("RE_Aliq_ICMS_Interna"));
    EXPECT_FALSE(icms->isEnabled());
    tela.BtnAlterarICMSClick();
    EXPECT_FALSE(icms->isEnabled());
    concede = true;
    tela.BtnAlterarICMSClick();
    EXPECT_TRUE(icms->isEnabled());

    entradas().digitar(QStringLiteral("gg"));
    mensagens().responder({ RespSim, RespOK });
    tela.BtnInserir_TamanhoClick();
    auto* tamanhos = tela.findChild<QComboBox*>(QStringLiteral("CB_Tamanho"));
    EXPECT_GE(tamanhos->findText(QStringLiteral("GG   ")), 0);
    tamanhos->setCurrentIndex(tamanhos->findText(QStringLiteral("GG   ")));
    mensagens().responder({ RespSim, RespOK });
    tela.BtnExcluir_TamanhoClick();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("OK ! Tamanho excluído"));
    EXPECT_LT(tamanhos->findText(QStringLiteral("GG   ")), 0);
    tela.BtnCancelarClick();
    Define_Autorizacao_Tecnica({});
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Before the save's own checks: a seven-digit NCM stops at once; a zero ICMS rate offers the rate of a
// registered product; an NCM missing from the table is registered on the way, with the typed description.
TEST_F(TelaProdutos, ChecagensAntesDeGravar)
{
    TF_Produtos tela;
    tela.carregar(QStringLiteral("000000002.75"));
    tela.BtnEditarClick();
    auto* ncm = tela.findChild<QLineEdit*>(QStringLiteral("C_CodigoMercosul"));
    ncm->setText(QStringLiteral("9608100"));
    mensagens().responder(RespOK);
    tela.BtnGravarClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("VALIDAÇÃO DE NCM"));
    EXPECT_EQ(tela.sModoEdicao(), QStringLiteral("EDICAO"));

    executarSql({ "UPDATE PRODUTOS_TRIB SET ALIQ_ICMS_INTERNA = 0 WHERE CODIGO_PRODUTO = '000000002.75'" });
    ncm->setText(QStringLiteral("12345678"));
    tela.findChild<QLineEdit*>(QStringLiteral("RE_Aliq_ICMS_Interna"))->setText(QStringLiteral("0"));
    mensagens().responder({ RespNao, RespSim }); // "Usar 18,00%", then register the NCM
    entradas().digitar(QStringLiteral("canetas de teste"));
    tela.BtnGravarClick();
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Produto 000000003.52 - CADERNO UNIVERSITÁRIO 200 FOLH - Alíquota 18,00%")))
        << mensagens().registros().first().texto.toStdString();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT DESCRICAO FROM NCM WHERE COD_NCM = '12345678'")).toString(),
        QStringLiteral("CANETAS DE TESTE"));
    EXPECT_TRUE(tela.sModoEdicao().isEmpty());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT ALIQ_ICMS_INTERNA FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = "
                                                "'000000002.75' AND CODIGO_FILIAL = 1"))
                  .toString(),
        QStringLiteral("18"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The purchases tab lists the product's purchases of the branch chosen, with the invoice's expenses.
TEST_F(TelaProdutos, UltimasComprasDoProduto)
{
    executarSql({ "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, CODIGO_FORNECEDOR, FILIAL, FRETE) VALUES (7, "
                  "'2026-03-02', '4512', 1, 1, 12.5)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, CUSTO_UNITARIO, "
        "CUSTO_MEDIO) "
        "VALUES (7, 1, '000000002.75', 10, 0.8, 0.85, 0.82)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, CUSTO_UNITARIO, "
        "CUSTO_MEDIO) "
        "VALUES (7, 2, '000000002.75', 5, 0.8, 0.85, 0.82)" });
    TF_Produtos tela;
    tela.carregar(QStringLiteral("000000002.75"));
    tela.Paginas->setCurrentIndex(4);
    ASSERT_EQ(tela.gridCompras->rowCount(), 1);
    EXPECT_EQ(tela.gridCompras->item(0, 0)->text(), QStringLiteral("02/03/2026"));
    EXPECT_EQ(tela.gridCompras->item(0, 5)->text(), QStringLiteral("15,00"));
    EXPECT_EQ(tela.gridCompras->item(0, 7)->text(), QStringLiteral("0,85"));
    EXPECT_EQ(tela.findChild<QLineEdit*>(QStringLiteral("edFrete"))->text(), QStringLiteral("12,50"));
    capturar(tela, QStringLiteral("produtos-compras"));
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL 2', 'CENTRO', 'S')" });
    tela.cbFiliais->addItem(QStringLiteral("002 - FILIAL 2"), 2);
    tela.cbFiliais->setCurrentIndex(tela.cbFiliais->count() - 1);
    tela.Carrega_Compras_Produto();
    EXPECT_EQ(tela.gridCompras->rowCount(), 0);
    EXPECT_EQ(tela.lbComprasProduto->text(), QStringLiteral("Não há compras para este produto."));
}

// The FCP notice comes when the rate is entered while a product is typed or changed, not while it is
// only shown, and not when the focus comes back to the field from a closing box.
TEST_F(TelaProdutos, AvisoFcpAoEntrarNaAliquota)
{
    TF_Produtos tela;
    tela.carregar(QStringLiteral("000000002.75"));
    auto* fcp = tela.findChild<QLineEdit*>(QStringLiteral("C_Aliq_FCP"));
    const auto entrar = [fcp](Qt::FocusReason razao) {
        QFocusEvent foco(QEvent::FocusIn, razao);
        QCoreApplication::sendEvent(fcp, &foco);
    };
    entrar(Qt::TabFocusReason);
    EXPECT_TRUE(mensagens().registros().isEmpty()) << "browsing";
    tela.BtnEditarClick();
    mensagens().responder(RespOK);
    entrar(Qt::TabFocusReason);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Alíquota FCP"));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Alíquota FCP específica para o produto. Caso não possua alíquota FCP específica, deixar "
                       "\"0,00\", pois o sistema irá utilizar a alíquota FCP referente ao estado (UF)"));
    entrar(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(mensagens().registros().size(), 1) << "the box closing gives the focus back";
    tela.BtnCancelarClick();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The hidden maximum discount: a click on it or on its field tells it is still being built; its field
// refuses a scanned barcode as the weight does.
TEST_F(TelaProdutos, DescontoMaximoEmDesenvolvimento)
{
    TF_Produtos tela;
    EXPECT_FALSE(tela.GroupBox1->isVisibleTo(&tela));
    auto* desconto = tela.findChild<QLineEdit*>(QStringLiteral("C_DescontoMaximo"));
    ASSERT_TRUE(desconto);
    for (QWidget* alvo : { static_cast<QWidget*>(tela.GroupBox1), static_cast<QWidget*>(desconto) }) {
        mensagens().responder(RespOK);
        QMouseEvent clique(
            QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(alvo, &clique);
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Em Desenvolvimento"));
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral("Recurso em Desenvolvimento.|Será disponibilizado em breve."));
    }
    tela.carregar(QStringLiteral("000000002.75"));
    tela.BtnEditarClick();
    for (const char* campo : { "C_Peso", "C_DescontoMaximo" }) {
        auto* edit = tela.findChild<QLineEdit*>(QString::fromLatin1(campo));
        edit->setText(QStringLiteral("7891234567895"));
        mensagens().responder(RespOK);
        emit edit->editingFinished();
        EXPECT_EQ(edit->text(), QStringLiteral("0,00")) << campo;
    }
    const auto& r = mensagens().registros();
    ASSERT_GE(r.size(), 2);
    EXPECT_EQ(r[r.size() - 1].texto, r[r.size() - 2].texto) << "the weight's own message";
    tela.BtnCancelarClick();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Buscar imagem copies the chosen picture into ImagemProduto and keeps its bare name, which the save
// stores; Limpar imagem blanks it.
TEST_F(TelaProdutos, ImagemDoProdutoCopiadaPeloNome)
{
    QDir().mkpath(pasta(QStringLiteral("fotos")));
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    const QString escolhida = pasta(QStringLiteral("fotos/caneta azul.png"));
    ASSERT_TRUE(figura.save(escolhida));
    TF_Produtos tela;
    tela.escolherImagem = [escolhida] { return escolhida; };
    tela.carregar(QStringLiteral("000000002.75"));
    tela.BtnEditarClick();
    tela.Btn_BuscaImagemProdutoClick();
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("ImagemProduto/caneta azul.png"))));
    EXPECT_EQ(tela.ImagemProduto->toolTip(), QStringLiteral("caneta azul.png"));
    EXPECT_FALSE(tela.ImagemProduto->pixmap().isNull());
    tela.BtnGravarClick();
    ASSERT_TRUE(tela.sModoEdicao().isEmpty()) << mensagens().registros().value(0).texto.toStdString();
    const auto guardada = [] {
        return Consulta_Valor_SQL(QStringLiteral("SELECT IMAGEM_PRODUTO FROM PRODUTOS WHERE CODIGO = '000000002.75'"))
            .toString();
    };
    EXPECT_EQ(guardada(), QStringLiteral("caneta azul.png"));
    EXPECT_FALSE(tela.ImagemProduto->pixmap().isNull()) << "loaded again from the folder";

    tela.BtnEditarClick();
    tela.BtnLimparImagemClick();
    EXPECT_TRUE(tela.ImagemProduto->pixmap().isNull());
    tela.BtnGravarClick();
    EXPECT_TRUE(guardada().trimmed().isEmpty());
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// Typing a product offers the active units only, the first chosen; changing a product of a unit no
// longer active keeps that unit as the last item; browsing again lists every unit.
TEST_F(TelaProdutos, UnidadesAtivasAoDigitarTodasAoConsultar)
{
    executarSql({ "INSERT INTO MEDIDAS (MEDIDA, NOME, ATIVO) VALUES ('AA', 'ANTIGA', 'N')",
        "UPDATE PRODUTOS SET MEDIDA = 'AA' WHERE CODIGO = '000000002.75'" });
    const int todas = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS")).toInt();
    const int ativas = Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM MEDIDAS WHERE ATIVO = 'S'")).toInt();
    ASSERT_LT(ativas, todas);
    TF_Produtos tela;
    EXPECT_EQ(tela.C_Unidade->count(), todas);
    tela.carregar(QStringLiteral("000000002.75"));
    EXPECT_TRUE(tela.C_Unidade->currentText().startsWith(QStringLiteral("AA     - ANTIGA")));

    tela.BtnEditarClick();
    EXPECT_EQ(tela.C_Unidade->count(), ativas + 1);
    EXPECT_EQ(tela.C_Unidade->currentIndex(), ativas);
    EXPECT_EQ(tela.registro().unidade.left(6).trimmed(), QStringLiteral("AA"));
    tela.BtnCancelarClick();
    EXPECT_EQ(tela.C_Unidade->count(), todas);
    EXPECT_TRUE(tela.C_Unidade->currentText().startsWith(QStringLiteral("AA")));

    tela.BtnDuplicarProdClick();
    EXPECT_EQ(tela.C_Unidade->count(), ativas);
    EXPECT_EQ(tela.C_Unidade->currentIndex(), -1) << "a clone chooses an active unit";
    tela.BtnCancelarClick();

    tela.BtnNovoClick();
    EXPECT_EQ(tela.C_Unidade->count(), ativas);
    EXPECT_EQ(tela.C_Unidade->currentIndex(), 0);
    EXPECT_EQ(tela.C_Unidade->findText(QStringLiteral("AA     - ANTIGA")), -1);
    tela.BtnCancelarClick();
    EXPECT_EQ(tela.C_Unidade->count(), todas);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// With the workstation's skin the tabs and their pages take the skin's face colour; without it the
// platform's look stays.
TEST_F(TelaProdutos, AbasNaCorDoSkin)
{
    const QColor face(200, 30, 30);
    const QColor antes = corFaceSkin();
    definirCorFaceSkin(face);
    for (const char* skin : { "S", "N" }) {
        sessao().ConfigLocalMaq.sEvXPStyle = QString::fromLatin1(skin);
        TF_Produtos tela;
        tela.show();
        tela.Paginas->setCurrentIndex(2);
        QApplication::processEvents();
        const QImage abas = tela.Paginas->tabBar()->grab().toImage();
        const QRect aba = tela.Paginas->tabBar()->tabRect(0);
        const QColor fundo = abas.pixelColor(aba.left() + 2, aba.bottom() - 2);
        const QColor pagina = tela.Paginas->currentWidget()->grab().toImage().pixelColor(1, 1);
        if (*skin == 'S') {
            EXPECT_EQ(fundo, face);
            EXPECT_EQ(pagina, face);
        } else {
            EXPECT_NE(fundo, face);
            EXPECT_NE(pagina, face);
        }
        capturar(tela, QStringLiteral("produtos-impostos-skin-") + QString::fromLatin1(skin));
        tela.Paginas->setCurrentIndex(0);
        capturar(tela, QStringLiteral("produtos-geral-skin-") + QString::fromLatin1(skin));
    }
    definirCorFaceSkin(antes);
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

// The barcode answered at Novo, for one test.
class LeituraNoNovo {
public:
    explicit LeituraNoNovo(const QString& barras)
    {
        definirDialogoCodigoBarras([barras] { return std::optional<QString>(barras); });
    }
    ~LeituraNoNovo() { definirDialogoCodigoBarras({}); }
    LeituraNoNovo(const LeituraNoNovo&) = delete;
    LeituraNoNovo& operator=(const LeituraNoNovo&) = delete;
};

QWidget* controle(TF_Produtos& tela, const char* nome)
{
    return tela.findChild<QWidget*>(QString::fromLatin1(nome));
}

QString textoDe(TF_Produtos& tela, const char* nome)
{
    QWidget* w = controle(tela, nome);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return static_cast<QComboBox*>(w)->currentText();
}

bool marcado(TF_Produtos& tela, const char* nome)
{
    return static_cast<QCheckBox*>(controle(tela, nome))->isChecked();
}

} // namespace

// Novo starts from the defaults (type, CFOPs, tax situations, classification 1 with its names, the
// state's ICMS rate, a group-1 price row) with the barcode read first; the FCP box keeps its state and
// the service-fee box follows the waiter-service setting.
TEST_F(TelaProdutos, NovoComValoresPadraoECodigoDeBarrasLido)
{
    executarSql({ "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) "
                  "VALUES ('DF', 'DF', 17)" });
    ConfigGrava(QStringLiteral("Empresa-UF"), QStringLiteral("DF"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("NENHUM"), QStringLiteral("N"));
    TF_Produtos tela;
    static_cast<QCheckBox*>(controle(tela, "chkIncideFCP"))->setChecked(false);
    const LeituraNoNovo leitura(QStringLiteral("7891234567895"));
    tela.BtnNovoClick();
    EXPECT_EQ(tela.sModoEdicao(), QStringLiteral("INSERCAO"));
    EXPECT_EQ(textoDe(tela, "C_CodBarra"), QStringLiteral("7891234567895"));
    EXPECT_EQ(textoDe(tela, "C_Tipo"), QStringLiteral("PRODUTO"));
    EXPECT_EQ(textoDe(tela, "C_CFOP_Para_Dentro"), QStringLiteral("5,102"));
    EXPECT_EQ(textoDe(tela, "C_CFOP_Para_Fora"), QStringLiteral("6,102"));
    EXPECT_EQ(textoDe(tela, "C_CFOP_Para_Exterior"), QStringLiteral("7,102"));
    EXPECT_EQ(textoDe(tela, "CB_CST_PARA_DENTRO"), QStringLiteral("000 - Tributada integralmente"));
    EXPECT_EQ(textoDe(tela, "CB_CSOSN_PARA_FORA"),
        QStringLiteral("102 - Tributada pelo Simples Nacional sem permissão de crédito"));
    for (const auto& [codigo, nome] : { std::pair { "C_Grupo", "C_NomeGrupo" }, { "C_SubG", "C_NomeSubGrup" },
             { "C_GrComissao", "C_Descr_Comissao" }, { "C_Forn", "C_Nome_for" } }) {
        EXPECT_EQ(textoDe(tela, codigo), QStringLiteral("1"));
        EXPECT_FALSE(textoDe(tela, nome).isEmpty()) << nome;
    }
    EXPECT_EQ(textoDe(tela, "RE_Aliq_ICMS_Interna"), QStringLiteral("17,00"));
    ASSERT_EQ(tela.GridPrecos->rowCount(), 1);
    EXPECT_EQ(tela.GridPrecos->item(0, TF_Produtos::ColGrupo)->text(), QStringLiteral("1"));
    EXPECT_FALSE(tela.GridPrecos->item(0, TF_Produtos::ColNomeGrupo)->text().isEmpty());
    EXPECT_FALSE(marcado(tela, "chkIncideFCP")) << "clearing keeps the FCP box";
    EXPECT_FALSE(marcado(tela, "C_PossuiTaxaDeServico"));
    EXPECT_TRUE(marcado(tela, "CB_Enviar_CodBar_Sefaz"));
    capturar(tela, QStringLiteral("produtos-novo"));

    tela.BtnCancelarClick();
    ConfigGrava(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("SERV"), QStringLiteral("N"));
    tela.BtnNovoClick();
    EXPECT_TRUE(marcado(tela, "C_PossuiTaxaDeServico"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// A barcode already registered shows that product; the code may be locked or given from the sequence,
// at Novo and at Clonar alike.
TEST_F(TelaProdutos, NovoComCodigoDeBarrasCadastradoESequencial)
{
    executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895' WHERE CODIGO = '000000002.75'" });
    TF_Produtos tela;
    {
        const LeituraNoNovo leitura(QStringLiteral("7891234567895"));
        tela.BtnNovoClick();
    }
    EXPECT_EQ(tela.C_Cod->text().trimmed(), QStringLiteral("000000002.75"));
    EXPECT_TRUE(tela.sModoEdicao().isEmpty());

    ConfigGrava(QStringLiteral("Produtos-NaoPermitirAlterarCodigo"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("PRODUTOS-USARSEQUENCIAL"), QStringLiteral("S"), QStringLiteral("N"));
    const QString proximo = Gera_Proximo_Codigo_Sequencial();
    tela.BtnNovoClick();
    EXPECT_EQ(tela.sModoEdicao(), QStringLiteral("INSERCAO"));
    EXPECT_EQ(tela.C_Cod->text(), proximo);
    EXPECT_TRUE(tela.C_Cod->isReadOnly());
    tela.BtnCancelarClick();

    tela.carregar(QStringLiteral("000000002.75"));
    tela.BtnDuplicarProdClick();
    EXPECT_EQ(tela.C_Cod->text(), proximo);
    EXPECT_TRUE(tela.C_Cod->isReadOnly());
}

// Consultar opens the product look-up and shows the product chosen; cancelled, the product shown stays.
TEST_F(TelaProdutos, ConsultarPelaConsultaDeProdutos)
{
    TF_Produtos tela;
    tela.carregar(kProdutoPadrao);
    consultas().cancelar();
    tela.BtnConsultarClick();
    EXPECT_EQ(tela.C_Cod->text().trimmed(), kProdutoPadrao);
    consultas().escolher({ { QStringLiteral("TabProdutosConsCODIGO"), QStringLiteral("000000002.75") } });
    tela.BtnConsultarClick();
    ASSERT_EQ(consultas().registros().size(), 2);
    EXPECT_EQ(consultas().registros().last().pedido.formulario, QStringLiteral("TF_Cons_Produtos_PC"));
    EXPECT_EQ(tela.C_Cod->text().trimmed(), QStringLiteral("000000002.75"));
    EXPECT_EQ(textoDe(tela, "C_Nome"), Carrega_Produto(QStringLiteral("000000002.75"))->nome);
    EXPECT_TRUE(tela.sModoEdicao().isEmpty());
    EXPECT_EQ(tela.Grid_Produtos->currentIndex().data().toString().trimmed(), QStringLiteral("000000002.75"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// A user with the right to change products (not a principal one) may change them; the commission group
// stays locked without its own right. The regime shows the CST or the CSOSN lists and opens the
// single-phase box for the Simples Nacional only.
TEST_F(TelaProdutos, DireitosERegimeNaAlteracao)
{
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (7, 'MARIA APARECIDA', 1)",
        "INSERT INTO ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) VALUES (9001, 7, 'PRO_EDIT', 1)" });
    const int usuario = sessao().iCodigoUsuario;
    sessao().iCodigoUsuario = 7;
    for (const char* crt : { "3", "1" }) {
        ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QString::fromLatin1(crt), QStringLiteral("N"));
        const bool simples = QLatin1String(crt) == QLatin1String("1");
        TF_Produtos tela;
        tela.show();
        tela.Paginas->setCurrentIndex(2);
        tela.carregar(QStringLiteral("000000002.75"));
        tela.BtnEditarClick();
        EXPECT_EQ(tela.sModoEdicao(), QStringLiteral("EDICAO")) << crt;
        EXPECT_TRUE(controle(tela, "C_Grupo")->isEnabled());
        EXPECT_FALSE(controle(tela, "C_GrComissao")->isEnabled());
        EXPECT_FALSE(controle(tela, "Btn_ConsGrupoComiss")->isEnabled());
        EXPECT_EQ(controle(tela, "CB_CST_PARA_DENTRO")->isVisible(), !simples) << crt;
        EXPECT_EQ(controle(tela, "CB_CSOSN_PARA_DENTRO")->isVisible(), simples) << crt;
        EXPECT_EQ(controle(tela, "chkMonofasico")->isEnabled(), simples) << crt;
        tela.BtnCancelarClick();
    }
    sessao().iCodigoUsuario = usuario;
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// The classification look-up buttons: a code chosen that is gone from its table is told with the
// field's own message.
TEST_F(TelaProdutos, ConsultaDeClassificacaoCodigoInexistente)
{
    TF_Produtos tela;
    tela.BtnNovoClick();
    consultas().escolher({ { QStringLiteral("TabGr_ProdConsCODIGO"), 9999 } });
    mensagens().responder(RespOK);
    static_cast<QToolButton*>(controle(tela, "Btn_ConsGrupoProd"))->click();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRUPO DE PRODUTOS"));
    EXPECT_EQ(textoDe(tela, "C_Grupo"), QStringLiteral("9999"));
    EXPECT_EQ(static_cast<QLineEdit*>(controle(tela, "C_Forn"))->maxLength(), 6);
    EXPECT_EQ(static_cast<QLineEdit*>(controle(tela, "C_SubG"))->maxLength(), 4);
}

} // namespace pellurix
