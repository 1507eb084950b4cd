/*
 * Drives the tables window, the order window and the fraction dialog through their real widgets,
 * by key presses, clicks and emitted cell signals, then compares the screen with what the database
 * holds. The fixture gives a map of five tables with 02 and 05 open, and the cases address table
 * 02 as row 1. Message boxes take their answers from a queue, so an answer has to be queued before
 * the action that raises its box. The closing and fraction cases first register the functions
 * through which one screen opens another.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/FracaoItem.h"
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/salvos/VeioDaMesa.h"
#include "sales/orders/salvos/forms/TelaPedidoAberta.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/forms/DialogosMesa.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "sales/tables/forms/TelasMesas.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/Formularios.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

class TelaMesas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it is tested here
        // before anything is written to the database.
        if (HasFatalFailure())
            return;
        // Product X carries no service-charge flag, which the "10%" case relies on, and its price
        // of 45.9 is what the entry line must load as 45,90.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, ESTOQUE_ATUAL_FILIAL1) VALUES ('X', "
            "'PRATO X', 'UN', 1, 'N', 100)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (201, 'X', 1, 45.9)",
        });
        ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-NUMEROMESAS"), QStringLiteral("5"), QStringLiteral("N")));
        // The order of these two calls matters: table 02 gets document 1 and table 05 document 2,
        // the numbers expected in the map and in the closing question "Nr 1".
        ASSERT_TRUE(Abre_Mesa({ QStringLiteral("2"), QStringLiteral("1") }, 1));
        ASSERT_TRUE(Abre_Mesa({ QStringLiteral("5"), QStringLiteral("1") }, 1));
    }
};

// The map in its colours, a click on an occupied table, an item typed with the keyboard.
TEST_F(TelaMesas, MapaCliqueEItemDigitado)
{
    TF_Ped020_Mesa tela;
    tela.show();
    tela.BtnAtualizarClick();
    QTableWidget* mapa = tela.DBGridConsultar;
    ASSERT_EQ(mapa->rowCount(), 5);
    QStringList linhas;
    // Columns 2, 0, 1 and 3 are joined in that order and the text colour is put last: "02 1
    // --/--/-- 0,00 vermelha" is table 02 with document 1 and a total of 0,00. Any colour but pure
    // red reads as "verde".
    for (int i = 0; i < 5; ++i)
        linhas << mapa->item(i, 2)->text() + QLatin1Char(' ') + mapa->item(i, 0)->text() + QLatin1Char(' ')
                + mapa->item(i, 1)->text() + QLatin1Char(' ') + mapa->item(i, 3)->text()
                + (mapa->item(i, 0)->foreground().color() == QColor(Qt::red) ? QStringLiteral(" vermelha")
                                                                             : QStringLiteral(" verde"));
    EXPECT_EQ(linhas,
        QStringList({ QStringLiteral("01 ------ -------- --- verde"), QStringLiteral("02 1 --/--/-- 0,00 vermelha"),
            QStringLiteral("03 ------ -------- --- verde"), QStringLiteral("04 ------ -------- --- verde"),
            QStringLiteral("05 2 --/--/-- 0,00 vermelha") }));

    // F9 before a table was clicked: told to click one first.
    mensagens().responder(RespOK);
    QTest::keyClick(&tela, Qt::Key_F9);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Para excluir ítens, você tem que primeiro clicar")));

    // Moving the current cell does not emit cellClicked, so the signal is sent by hand; it is what
    // puts the screen in ALTERANDO and fills in table 02.
    mapa->setCurrentCell(1, 0);
    emit mapa->cellClicked(1, 0);
    EXPECT_EQ(tela.MODO->text(), QStringLiteral("ALTERANDO"));
    EXPECT_EQ(tela.C_MesaDisplay->text(), QStringLiteral("02"));

    // The code is typed in lower case on purpose: it must still find product X.
    QTest::keyClicks(tela.C_CodigoItem, QStringLiteral("x"));
    QTest::keyClick(tela.C_CodigoItem, Qt::Key_Return);
    EXPECT_EQ(tela.C_quantidade_Item->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Valor_Unitario_Item->text(), QStringLiteral("45,90"));
    QTest::keyClick(tela.C_quantidade_Item, Qt::Key_Return);
    QTest::keyClick(tela.C_Valor_Unitario_Item, Qt::Key_Return);
    ASSERT_EQ(tela.Grid_Itens->rowCount(), 1);
    EXPECT_EQ(tela.Grid_Itens->item(0, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(tela.Grid_Itens->item(0, 6)->text(), QStringLiteral("45,90"));
    // The map must follow the insertion without a refresh by the test: 1 x 45,90 becomes the total
    // of table 02, and the entry line is emptied for the next code.
    EXPECT_EQ(mapa->item(1, 3)->text(), QStringLiteral("45,90"));
    EXPECT_TRUE(tela.C_CodigoItem->text().isEmpty());
}

// A code followed by Tab loads the item as Enter does (the quantity and the price were left blank and "+" then
// refused the line as incomplete); Enter on the price inserts it.
TEST_F(TelaMesas, CodigoETabCarregaQuantidadeEPreco)
{
    TF_Ped020_Mesa tela;
    tela.show();
    tela.BtnAtualizarClick();
    tela.DBGridConsultar->setCurrentCell(1, 0);
    emit tela.DBGridConsultar->cellClicked(1, 0);
    ASSERT_EQ(tela.C_MesaDisplay->text(), QStringLiteral("02"));
    tela.C_CodigoItem->setFocus();
    QTest::keyClicks(tela.C_CodigoItem, QStringLiteral("x"));
    QTest::keyClick(tela.C_CodigoItem, Qt::Key_Tab);
    EXPECT_EQ(tela.C_quantidade_Item->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Valor_Unitario_Item->text(), QStringLiteral("45,90"));
    // Enter goes straight to the price field, so the inserted line uses the quantity 1 that Tab
    // loaded, and its total is 45,90.
    QTest::keyClick(tela.C_Valor_Unitario_Item, Qt::Key_Return);
    ASSERT_EQ(tela.Grid_Itens->rowCount(), 1);
    EXPECT_EQ(tela.Grid_Itens->item(0, 6)->text(), QStringLiteral("45,90"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// "10%" where no line's product takes the service charge (the demo's products take none): both screens say so and add
// nothing, so no 0,00 line can reach the note.
TEST_F(TelaMesas, GorjetaSemItemComTaxaNadaAcrescenta)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, TIPO) VALUES ('SERV', "
                  "'SERVIÇO', 'UN', 1, 'N', 'S')" });
    // The charge has its own product configured, so the notice expected below comes from the lines
    // having no base for it and not from a missing charge product.
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("SERV"), QStringLiteral("N")));
    const int chave
        = Consulta_Valor_SQL(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where MESA = '02'")).toInt();
    // The price is passed explicitly as 45, not taken from the price table's 45.9, hence the 45,00
    // expected in the map at the end.
    Insere_Item_Mesa(chave, QStringLiteral("X"), Decimal(1), Decimal(45));

    TF_Ped020_Mesa mesas;
    mesas.show();
    mesas.BtnAtualizarClick();
    mesas.DBGridConsultar->setCurrentCell(1, 0);
    emit mesas.DBGridConsultar->cellClicked(1, 0);
    ASSERT_TRUE(mesas.btnInsereGorjeta->isEnabled());
    // Two answers, used in order: yes to the question about adding the charge, then OK to the
    // notice that nothing can take it.
    mensagens().responder({ RespSim, RespOK });
    QTest::mouseClick(mesas.btnInsereGorjeta, Qt::LeftButton);
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto, Aviso_Gorjeta_Sem_Base());
    EXPECT_EQ(Itens_Mesa(chave).size(), 1);
    EXPECT_EQ(mesas.Grid_Itens->rowCount(), 1);
    EXPECT_EQ(mesas.DBGridConsultar->item(1, 3)->text(), QStringLiteral("45,00"));

    // The order screen's "10% Ctrl+G" on a line of the same product.
    TF_Ped010_Dados_Entra pedido;
    pedido.resize(1100, 800);
    pedido.show();
    QApplication::processEvents();
    QTest::keyClicks(pedido.C_CodigoItem, QStringLiteral("X"));
    QTest::keyClick(pedido.C_CodigoItem, Qt::Key_Return);
    // Each Enter goes to whichever field has the focus at that moment, so the entry's own focus
    // moves carry it through quantity and price until the line is in the order.
    QTest::keyClick(pedido.focusWidget(), Qt::Key_Return);
    QTest::keyClick(pedido.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(pedido.documento().TabItens.size(), 1);
    // Both screens show the same notice; without clearing the record, the text left by the tables
    // screen would satisfy the check on the order screen.
    mensagens().limpar();
    mensagens().responder(RespOK);
    QTest::mouseClick(pedido.Btn_InsereGorjeta, Qt::LeftButton);
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto, Aviso_Gorjeta_Sem_Base());
    EXPECT_EQ(pedido.documento().TabItens.size(), 1);
    pedido.documentoParaCarga().TabItens.clear();
    mensagens().responder(RespSim);
    pedido.close();
}

// F12 hands the table's order to the order screen at its client step and hides the tables; the table stays open
// until that sale is concluded: the order screen left without it finds the table open with its lines.
TEST_F(TelaMesas, FecharMesaLevaOPedidoParaATelaDePedidos)
{
    registrarTelaPedidoSalvo();
    registrarTelasMesas();
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("N"), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("N"), QStringLiteral("N")));
    // With no layout named, the concluded sale ends in the notice about direct printing that is
    // expected further down.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), QString(), QStringLiteral("N")));
    const int chave
        = Consulta_Valor_SQL(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where MESA = '02'")).toInt();
    Insere_Item_Mesa(chave, QStringLiteral("X"), Decimal(2), Decimal(10));
    // Status, settlement date and number of "QUITOU" audit entries in one string: an open table
    // reads "--0", a settled one starts with Q and ends with 1. The coalesce calls are needed
    // because a null operand would make the whole concatenation null.
    const QString situacao = QStringLiteral("select coalesce(STATUS, '-') || coalesce(DATA_QUITACAO, '-') || (select "
                                            "count(*) from AUDITOR where HISTORICO starting with 'QUITOU') from "
                                            "VEN_BASIC where CHAVE_TABELA = ?");
    Mostrar_Mesas();
    TF_Ped020_Mesa* tela = detalhe::formularioAberto<TF_Ped020_Mesa>();
    ASSERT_TRUE(tela);
    // Used for both closings. It selects the row without a click, since F12 works from the current
    // row, and it uses EXPECT because ASSERT cannot return from a lambda that yields a value;
    // callers therefore check the returned pointer.
    const auto fechar = [&] {
        tela->DBGridConsultar->setCurrentCell(1, 0);
        mensagens().responder(RespSim);
        QTest::keyClick(tela, Qt::Key_F12);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja efetuar a quitação do documento Nr 1 ?")));
        EXPECT_FALSE(tela->isVisible());
        EXPECT_TRUE(Veio_Da_Mesa());
        TF_Ped010_Dados_Entra* pedido = detalhe::formularioAberto<TF_Ped010_Dados_Entra>();
        EXPECT_TRUE(pedido && pedido->documentoParaCarga().ChaveTab_EM_EDICAO == QString::number(chave));
        return pedido;
    };
    TF_Ped010_Dados_Entra* pedido = fechar();
    ASSERT_TRUE(pedido);
    EXPECT_EQ(Consulta_Valor_SQL(situacao, { chave }).toString(), QStringLiteral("--0")) << "closed, not paid";

    // The order screen left without the sale ("cancelar alterações"): the table is open with its lines.
    mensagens().responder(RespSim);
    pedido->close();
    EXPECT_EQ(Consulta_Valor_SQL(situacao, { chave }).toString(), QStringLiteral("--0"));
    // Shows the existing window again rather than a new one, so the pointer taken earlier stays
    // valid. The total of 20,00 is the 2 x 10 line, untouched by the abandoned sale.
    Mostrar_Mesas();
    EXPECT_EQ(tela->DBGridConsultar->item(1, 3)->text(), QStringLiteral("20,00"));
    EXPECT_EQ(Itens_Mesa(chave).size(), 1);

    // Closed again and paid in cash: settled by the sale, and the tables come back without table 02.
    pedido = fechar();
    ASSERT_TRUE(pedido);
    // This is a reference to the document inside the order window, so that window must stay open
    // until the sale is concluded.
    DocumentoPedido& venda = pedido->documentoParaCarga();
    ASSERT_TRUE(PagamentoUmClique(venda, TipoPagamento::Dinheiro, plataforma::hoje()));
    mensagens().responder(RespOK); // no layout for the direct print: the sale is saved and the user told
    ASSERT_GT(BtnConcluirClick(venda).chave, 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("nenhum leiaute padrão para impressão direta está configurado")));
    EXPECT_EQ(Consulta_Valor_SQL(situacao, { chave }).toString().left(1), QStringLiteral("Q"));
    // One audit entry after two closings: the abandoned one left no trace of a settlement.
    EXPECT_TRUE(Consulta_Valor_SQL(situacao, { chave }).toString().endsWith(QLatin1Char('1')));
    // The test does not call Mostrar_Mesas here: concluding the sale itself brings the tables
    // back, clears the "came from a table" mark and frees row 1.
    EXPECT_TRUE(tela->isVisible());
    EXPECT_FALSE(Veio_Da_Mesa());
    EXPECT_EQ(tela->DBGridConsultar->item(1, 0)->text(), QStringLiteral("------"));
    pedido->close();
    tela->close();
}

// The fraction dialog reads "Pizzaria.Ini" each time it opens: the installation's halves, thirds and quarters,
// the user's own list once edited, and a notice where the entries go when there are none.
TEST_F(TelaMesas, DialogoDeFracoesLeOArquivoACadaAbertura)
{
    registrarTelasMesas();
    ASSERT_TRUE(Cria_Pizzaria_Ini_Padrao(sessao().sPastaSistema));
    const auto entradas = [](TFFracaoProduto& d) {
        QStringList e;
        for (int i = 0; i < d.GridItens->rowCount(); ++i)
            e << d.GridItens->item(i, 0)->text();
        return e;
    };
    QStringList vistas;
    // The steps are handed over before Escolhe_Fracao is called, because the dialog's exec blocks
    // until it is closed; they run while it is open.
    naTelaModal<TFFracaoProduto>([&](TFFracaoProduto& d) {
        vistas = entradas(d);
        EXPECT_FALSE(d.lbSemFracoes->isVisibleTo(&d));
        // Row 1 is "3 - TERÇO (1/3)", so accepting it must return 3, the number in front of the
        // dash.
        d.GridItens->setCurrentCell(1, 0);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(Escolhe_Fracao(QStringLiteral("PIZZA")), 3);
    EXPECT_EQ(vistas,
        QStringList({ QStringLiteral("2 - MEIA (1/2)"), QStringLiteral("3 - TERÇO (1/3)"),
            QStringLiteral("4 - QUARTO (1/4)") }));

    // The file is rewritten on disk with nothing registered again, so only a fresh read can show
    // the new list. The entries are split at "|", and row 1 is now "8 - OITAVOS", which returns 8.
    ArquivoIni ini(Arquivo_Pizzaria());
    ini.gravar(QStringLiteral("PIZZARIA"), QStringLiteral("Fracao"), QStringLiteral("2 - MEIA|8 - OITAVOS"));
    ASSERT_TRUE(ini.salvar());
    naTelaModal<TFFracaoProduto>([&](TFFracaoProduto& d) {
        vistas = entradas(d);
        d.GridItens->setCurrentCell(1, 0);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(Escolhe_Fracao(QStringLiteral("PIZZA")), 8);
    EXPECT_EQ(vistas, QStringList({ QStringLiteral("2 - MEIA"), QStringLiteral("8 - OITAVOS") }));

    // QFile needs the path in its local form, which caminhoLocal supplies.
    ASSERT_TRUE(QFile::remove(plataforma::caminhoLocal(Arquivo_Pizzaria())));
    naTelaModal<TFFracaoProduto>([&](TFFracaoProduto& d) {
        EXPECT_EQ(d.GridItens->rowCount(), 0);
        EXPECT_TRUE(d.lbSemFracoes->isVisibleTo(&d));
        EXPECT_TRUE(d.lbSemFracoes->text().contains(QStringLiteral("Pizzaria.Ini")));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    // Enter is still an acceptance when the list is empty and gives 1, whereas the registered
    // function answers 0 for a dialog that was not accepted.
    EXPECT_EQ(Escolhe_Fracao(QStringLiteral("PIZZA")), 1) << "Enter takes the whole";
}

} // namespace
} // namespace pellurix
