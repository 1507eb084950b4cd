/*
 * Drives the purchase screen from end to end against a test database and checks both what the
 * screen shows and what reaches the tables. The fixture seeds a supplier and two products, fixes
 * the clock and opens the window on first use. Answers to message boxes, choosers and the look-up
 * are queued beforehand, so a queueing call has to come before the click that consumes it. One
 * test types its purchase through the shared helper, two insert their documents by SQL, and the
 * last works on report data alone, without a window.
 */
#include "platform/Relogio.h"
#include "purchases/forms/EspelhoCompraRelatorio.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TRealEdit.h"
#include "shared/impressao/ui/ExportaRelatorio.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace pellurix::compras {
namespace {

// A purchase saved, loaded, deleted, an order converted and the mirror, all through the screen.
class TelaComprasGravacao : public BancoTeste {
protected:
    // The base set-up runs before the inserts. CAF starts with 10 in stock and a price of 16 in
    // group 1, ACU with no stock and no price row; the stock sums and the mirror test below depend
    // on these values.
    void SetUp() override
    {
        BancoTeste::SetUp();
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        // UPDATE OR INSERT with MATCHING overwrites a row that already has the code, so the
        // operation nature and the cost centre can be seeded whether or not the database brings
        // them.
        executarSql({
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO, CGC_CPF) VALUES (7, 'ATACADO BOM PRECO', 'BOM', "
            "'SP', '12345678000199')",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO, "
            "ESTOQUE_ATUAL_FILIAL1) VALUES ('CAF', 'CAF', 'CAFE 500G', 'UN', '09012100', 8, 10)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900, 'CAF', 1, 16)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, PCO_CUSTO, "
            "ESTOQUE_ATUAL_FILIAL1) VALUES ('ACU', 'ACU', 'ACUCAR 1KG', 'UN', '17019900', 3, 0)",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (1.102, 'ENTRADA', 'COMPRA') "
            "MATCHING (CODIGO_NATUREZA)",
            "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('09012100', 1, 'CAFE')",
            "UPDATE OR INSERT INTO CCUSTOS (CODIGO, NOME) VALUES (2, 'COMPRAS') MATCHING (CODIGO)",
        });
    }
    void TearDown() override
    {
        // The state goes back to Inativo first: the window refuses to close while inserting or
        // editing, and a test that stopped halfway may have left it so.
        if (m_tela) {
            m_tela->definirEstado(EstadoTela::Inativo);
            m_tela->close();
        }
        // Closing only schedules the window's deletion. No event loop runs here to carry it out,
        // so the deferred deletes are delivered by hand, before the base tears down its
        // environment.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    // Opens the window on the first call and hands back the same one afterwards; if it has been
    // destroyed, a new one is made. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    TF_Compras_novo* tela()
    {
        if (!m_tela) {
            m_tela = new TF_Compras_novo();
            EXPECT_TRUE(mostrarAtiva(*m_tela));
        }
        return m_tela;
    }
    // Results are compared as text, so a count is expected as "1" or "0".
    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toString(); }
    // Reads the table and not the screen, so it shows what was really posted.
    static Decimal estoqueCafe()
    {
        return decimalDoValor(
            Consulta_Valor_SQL(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'CAF'")));
    }
    // The key is queued under the name of the look-up's field before the click, because the
    // look-up takes it while click() is still running.
    void consultar(qint64 chave)
    {
        consultas().escolher({ { QStringLiteral("TabCom_BasicConsCHAVE_COMPRA"), chave } });
        tela()->BtnConsultar->click();
    }

    // A purchase of 3 coffees at 8,00 typed through the item panel and paid by one payable, saved.
    qint64 compraPelaTela()
    {
        TF_Compras_novo* t = tela();
        // Entry 1 is a purchase; 0 would start an order.
        entradas().escolher(1);
        t->BtnNovoPedido->click();
        t->C_Cod_Forn->setText(QStringLiteral("7"));
        t->C_Cod_Forn->setFocus();
        // Return stands for the user confirming the code, which setText by itself does not do.
        QTest::keyClick(t->C_Cod_Forn, Qt::Key_Return);
        t->C_TipoDoc->setCurrentIndex(0);
        t->C_TipoPag->setCurrentIndex(2);
        t->C_NumeroDoc->setText(QStringLiteral("1234"));
        t->C_Chave_NF_e->setText(QStringLiteral("53240311222333000181550010000012341000000010"));
        t->btn_IncluirItemClick();
        QLineEdit* codigo = t->campoItem(CampoItem::Codigo);
        codigo->setText(QStringLiteral("CAF"));
        codigo->setFocus();
        QTest::keyClick(codigo, Qt::Key_Return);
        // 3 at 8,00 gives the total of 24 and the 3 units of stock that the caller checks.
        for (const auto& [campo, texto] :
            { std::pair { CampoItem::Qtde, "3" }, std::pair { CampoItem::Unitario, "8" } }) {
            QLineEdit* e = t->campoItem(campo);
            e->setFocus();
            e->setText(QString::fromLatin1(texto));
            // setText does not emit editingFinished, so the signal is raised by hand for the panel
            // to take the value.
            emit e->editingFinished();
        }
        t->btnGravaItemClick();
        // Storing a line leaves the panel open for the next one, so it is closed before moving on.
        t->btnCancelaEdicaoItemClick();
        // Moves to the closing tab, where one payable is prepared; the call after it fills that
        // row's amount and due date with their defaults.
        t->BtnProsseguirClick();
        t->Enter_Na_Grade_Duplicatas();
        mensagens().responder({ RespSim, RespNao });
        entradas().escolher(3); // the after-save chooser: nothing to show
        t->Btn_Gravar->click();
        // The text of a message box that was not expected goes into the failure output, which
        // tells which step went astray.
        EXPECT_TRUE(mensagens().inesperadas().isEmpty())
            << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        // The fixture starts without purchases, so the highest key is the one just saved. If
        // nothing was saved, the null becomes an empty text and then 0, which the caller's
        // ASSERT_GT rejects.
        return valor("SELECT MAX(CHAVE_COMPRA) FROM COM_BASIC").toLongLong();
    }

    // The window deletes itself after closing. The QPointer then turns null, so tela() and
    // TearDown do not touch a destroyed window.
    QPointer<TF_Compras_novo> m_tela;
};

// Saved from the screen, found again by the look-up, shown read-only, then deleted: the stock comes and goes,
// and the screen keeps nothing of the deleted purchase.
TEST_F(TelaComprasGravacao, GravarConsultarExcluir)
{
    const qint64 chave = compraPelaTela();
    ASSERT_GT(chave, 0);
    TF_Compras_novo* t = tela();
    EXPECT_EQ(t->estado(), EstadoTela::Inativo);
    EXPECT_EQ(t->C_NrCompra->text(), QStringLiteral("?"));
    // The 10 seeded plus the 3 bought.
    EXPECT_EQ(estoqueCafe(), Decimal(13));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DUP_PAG WHERE NUMERO_COMPRA = (SELECT MAX(CHAVE_COMPRA) FROM COM_BASIC)"),
        QStringLiteral("1"));

    // Saving has cleared the screen, so the values expected below must come from the database.
    consultar(chave);
    EXPECT_EQ(t->estado(), EstadoTela::Browser);
    EXPECT_EQ(t->C_NrCompra->text(), QString::number(chave));
    EXPECT_EQ(t->C_NomeForn->text(), QStringLiteral("ATACADO BOM PRECO"));
    EXPECT_EQ(t->C_NumeroDoc->text(), QStringLiteral("1234"));
    EXPECT_EQ(t->C_TipoPag->currentIndex(), 2);
    EXPECT_EQ(t->C_VrTotalNF->Value(), Decimal(24));
    ASSERT_EQ(t->documento().itens.size(), 1);
    ASSERT_EQ(t->documento().duplicatas.size(), 1);
    EXPECT_TRUE(t->lblTipoRegistro->text().endsWith(QStringLiteral("COMPRA")));
    EXPECT_FALSE(t->btnEfetivarOC->isEnabled());

    // Yes confirms the deletion, OK dismisses the notice of success.
    mensagens().responder({ RespSim, RespOK });
    t->BtnExcluir->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Compra excluída com sucesso.")));
    // 13 less the 3 of the deleted purchase is the seeded 10 again.
    EXPECT_EQ(estoqueCafe(), Decimal(10));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COM_BASIC"), QStringLiteral("0"));
    // With the key at 0, both buttons off and the list of loaded lines empty, no later action can
    // reach the deleted purchase.
    EXPECT_EQ(t->chaveCompra(), 0);
    EXPECT_FALSE(t->BtnExcluir->isEnabled());
    EXPECT_FALSE(t->BtnEditar->isEnabled());
    EXPECT_TRUE(t->documento().itensCarregados.isEmpty());
}

// An order converted: declined, nothing changes; accepted, the saved document is a purchase and its full
// quantities reach the stock once.
TEST_F(TelaComprasGravacao, OrdemConvertidaPostaUmaVez)
{
    // Inserted straight into the tables, the order moves no stock: CAF stays at 10. Its total is
    // 2.5 x 8 = 20.
    executarSql({
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, FILIAL_ESTOQUE, TIPO, TIPO_DOC, TIPO_PGTO, "
        "CODIGO_FORNECEDOR, VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF) VALUES (40, '2024-03-01', '', 1, 1, 'OC', 'PED', 'F', "
        "7, "
        "20, 20)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF, "
        "CUSTO_UNITARIO, CFOP_ITEM, SITUACAO_TRIB, NCM) VALUES (40, 1, 'PF', 'CAF', '1', 2.5, 8, 8, 1.102, '000', "
        "'09012100')",
    });
    consultar(40);
    TF_Compras_novo* t = tela();
    EXPECT_TRUE(t->lblTipoRegistro->text().endsWith(QStringLiteral("ORDEM DE COMPRA")));
    ASSERT_TRUE(t->btnEfetivarOC->isEnabled());
    // After a No the screen is still browsing, the button can be pressed again and the row is
    // still 'OC'.
    mensagens().responder(RespNao);
    t->btnEfetivarOC->click();
    EXPECT_EQ(t->estado(), EstadoTela::Browser);
    EXPECT_TRUE(t->btnEfetivarOC->isEnabled());
    EXPECT_EQ(valor("SELECT TIPO FROM COM_BASIC WHERE CHAVE_COMPRA = 40"), QStringLiteral("OC"));

    mensagens().responder({ RespSim, RespOK });
    t->btnEfetivarOC->click();
    EXPECT_EQ(t->estado(), EstadoTela::Edicao);
    EXPECT_TRUE(t->lblTipoRegistro->text().endsWith(QStringLiteral("COMPRA")));
    t->C_TipoDoc->setCurrentIndex(0);
    // The order was stored with an empty number, so the number and the key of the purchase are
    // typed before saving.
    t->C_NumeroDoc->setText(QStringLiteral("555"));
    t->C_Chave_NF_e->setText(QStringLiteral("35240311222333000181550010000001001000000013"));
    mensagens().responder({ RespSim, RespNao });
    entradas().escolher(3);
    t->Btn_Gravar->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor("SELECT TIPO FROM COM_BASIC WHERE CHAVE_COMPRA = 40"), QStringLiteral("NF"));
    // 10 + 2.5; a second posting would give 15.
    EXPECT_EQ(estoqueCafe(), Decimal::fromString(u"12.5"));
}

// The mirror written as a PDF shows the lines with a price of group 1; a purchase whose only product has none
// is refused; six payables and more make the payables region grow.
TEST_F(TelaComprasGravacao, EspelhoEmPDF)
{
    // Five payables need no extra room, the sixth adds 4 and the seventh 7 more, 11 in all.
    EXPECT_EQ(Crescimento_Regiao_Duplicatas(5), 0);
    EXPECT_EQ(Crescimento_Regiao_Duplicatas(6), 4);
    EXPECT_EQ(Crescimento_Regiao_Duplicatas(7), 11);

    // Purchase 50 mixes a product with a price and one without; purchase 51 has only the one
    // without.
    executarSql({
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, TIPO_DOC, TIPO_PGTO, CODIGO_FORNECEDOR, "
        "VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF) VALUES (50, '2024-03-01', '9876', 1, 'NF', 'NF', 'P', 7, 24, 24)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF, "
        "PCO_VENDA1, ESTOQ_ANTERIOR, ESTOQ_ATUAL) VALUES (50, 1, 'PF', 'CAF', '1', 3, 8, 16, 10, 13)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF) "
        "VALUES (50, 2, 'PF', 'ACU', '1', 1, 3)",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_COMPRA, NUMERO_DOC, VALOR, DATA_VENCIMENTO) VALUES (1, 50, "
        "'9876/01', 24, '2024-04-01')",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, NUMERO_DOC, FILIAL, TIPO, CODIGO_FORNECEDOR) VALUES (51, "
        "'2024-03-01', '1', 1, 'NF', 7)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, VR_UNITARIO_NF) "
        "VALUES (51, 1, 'PF', 'ACU', '1', 1, 3)",
    });
    consultar(51);
    mensagens().responder(RespOK);
    tela()->BtnExpPDF->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum registro encontrato para compra nr 51")));

    // The same report the export writes, here straight to a file (the export then opens the e-mail screen).
    const std::optional<DadosEspelho> dados = Dados_Espelho_Compra(50);
    // An ASSERT, because the optional is dereferenced below.
    ASSERT_TRUE(dados);
    const QString arquivo = sessao().sPastaSistema + QStringLiteral("EspelhoCompras.pdf");
    ASSERT_TRUE(Exporta_Relatorio(Relatorio_Espelho_Compra(*dados), FormatoExportacao::PDF, arquivo));
    ASSERT_TRUE(QFile::exists(arquivo));
    QProcess texto;
    // The tool must be on the PATH. "-layout" keeps the columns of the page and the last "-" sends
    // the text to standard output. If it cannot start, waitForFinished returns false and the test
    // stops there.
    texto.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), arquivo, QStringLiteral("-") });
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Espelho de Compra Nr. 50 NF: 9876"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("CAFE 500G")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("16,00")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("ACUCAR"))); // no price of group 1
    EXPECT_TRUE(pdf.contains(QStringLiteral("9876/01")));
}

// A purchase and an order each take their own layout of the catalogue, both laid out by the mirror's routine.
TEST_F(TelaComprasGravacao, EspelhoPeloCatalogo)
{
    // The layouts have to be registered before the catalogue is asked for them.
    Registra_Layouts_Espelho();
    EXPECT_EQ(relatorios::Layouts_Do_Prefixo(QStringLiteral("Espelho_")),
        (QStringList { QStringLiteral("Espelho_De_Compras"), QStringLiteral("Espelho_Ordem_De_Compras") }));
    DadosEspelho dados;
    dados.chave = 50;
    dados.numeroNF = QStringLiteral("9876");
    for (const auto& [ordem, layout, titulo] :
        { std::tuple { false, "Espelho_De_Compras", "Espelho de Compra Nr. 50 NF: 9876" },
            std::tuple { true, "Espelho_Ordem_De_Compras", "Ordem de Compra Nr. 50" } }) {
        // Only this flag changes between the passes. The number 9876 stays set in both, yet the
        // order's title leaves it out.
        dados.ordem = ordem;
        EXPECT_EQ(Layout_Espelho(dados), QString::fromLatin1(layout));
        EXPECT_EQ(relatorios::Monta_Layout_Documento(Layout_Espelho(dados), dados).titulo, QString::fromLatin1(titulo));
    }
}

} // namespace
} // namespace pellurix::compras
