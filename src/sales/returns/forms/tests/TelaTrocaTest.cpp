/*
 * Tests returns of goods on a database, at three levels: the TF_Troca screen driven by keys and
 * button methods, the save and print functions called directly, and the look-up by number or
 * client name. The cases mostly start from sale 500 of client 1, whose single line holds 3 units
 * at 9,00. Answers to message boxes are set before the action that opens them, and the shown texts
 * are checked afterwards. Receipts are followed by recorded number, by captured report, or by
 * exporting a PDF and reading its text back.
 */
#include "reports/frame/forms/CatalogoLayouts.h"
#include "sales/returns/forms/LayoutTroca.h"
#include "sales/returns/forms/TF_Cons_Troca.h"
#include "sales/returns/forms/TF_Troca.h"
#include "sales/returns/tests/ApoioTroca.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/ExportaRelatorio.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace pellurix::trocas::teste {
namespace {

// Runs pdftotext with "-" as output file, so the text arrives on standard output and no second
// file is written. A start failure, a run over 30 seconds or a non-zero exit code gives an empty
// string, which then fails the caller's text checks.
QString trocaTextoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Decoded as UTF-8 because the searched texts hold characters outside ASCII, such as the º in
    // "Troca Nº".
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture for the screen tests. GoogleTest builds a new one for each test, so previstos starts
// empty every time.
class TelaTroca : public BaseTroca {
protected:
    void tecla(TF_Troca& tela, int k)
    {
        // The event goes straight to the form and not through the focused widget, so a test that
        // depends on the focus has to set it itself.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        tela.previsualizarTecla(&e);
    }
    // A new return of client 1 with sale 500 loaded.
    void comecaComVenda(TF_Troca& tela)
    {
        // Replaces the preview before anything can be saved, so a save only adds its number to
        // previstos. The lambda keeps a pointer to the fixture, which outlives the screen because
        // the screen is local to the test body.
        tela.previsualizar = [this](qint64 chave) { previstos << chave; };
        tela.BtnNovoClick();
        tela.C_Cliente->setText(QStringLiteral("1"));
        tela.carregaVenda(500);
    }
    void devolveLinha(TF_Troca& tela, const char* qtde)
    {
        // Row 0 is the sale's only line. The row is selected before F9, and the quantity is typed
        // after F9 and before the button method that takes it.
        tela.GridItensVendidos->selectRow(0);
        tecla(tela, Qt::Key_F9);
        tela.C_Qtde->setText(QString::fromLatin1(qtde));
        tela.BtnDevolverItemClick();
    }
    QList<qint64> previstos;
};

// The screen's rules, one after the other on one return, then the save and its receipt.
TEST_F(TelaTroca, RegrasDaTelaEGravacao)
{
    TF_Troca tela;
    EXPECT_FALSE(tela.btnConfirmar->isEnabled());
    comecaComVenda(tela);
    // Only the first six characters are compared: the branch number padded to three digits and the
    // separator. The name after them is free to change.
    EXPECT_EQ(tela.edNomeFilial->text().left(6), QStringLiteral("001 - "));
    ASSERT_EQ(tela.GridItensVendidos->rowCount(), 1);
    devolveLinha(tela, "1");
    EXPECT_EQ(tela.gridItens_a_devolver->rowCount(), 1);
    EXPECT_EQ(tela.c_Total->text(), QStringLiteral("9,00"));
    EXPECT_TRUE(tela.edCodProd->isEnabled());

    // One refused action with the answer for its box and the text expected in it. The actions
    // share one screen, so they run in table order on the return line already entered.
    struct Caso {
        const char* nome;
        std::function<void()> acao;
        const char* mensagem;
    };
    const Caso casos[] = {
        { "mesmo produto duas vezes", [&] { devolveLinha(tela, "1"); }, "Este produto já foi adicionado." },
        { "devolvido nao entra na troca",
            [&] {
                tela.edCodProd->setText(QStringLiteral("R1"));
                tela.edQtde->setText(QStringLiteral("1"));
                tela.edtValor->setText(QStringLiteral("5,00"));
                tela.BtnGravaItemClick();
            },
            "Este produto já está sendo devolvido" },
        { "fechar com dados", [&] { tela.close(); }, "Existem dados não gravados" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the earlier messages, so that a text shown by the previous case cannot satisfy
        // this one.
        mensagens().limpar();
        mensagens().responder(RespOK);
        c.acao();
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem)));
    }

    // An exchange worth more than the return: the credit stays at 0.
    tela.edCodProd->setText(QStringLiteral("R2"));
    tela.edQtde->setText(QStringLiteral("1"));
    tela.edtValor->setText(QStringLiteral("50,00"));
    tela.BtnGravaItemClick();
    // One row also proves that the refused R1 was not added by the earlier case.
    EXPECT_EQ(tela.gridTroca->rowCount(), 1);
    // 9,00 returned less 50,00 taken would be -41,00, and the field shows 0,00.
    EXPECT_EQ(tela.edTotalHaver->text(), QStringLiteral("0,00"));

    // Delete typed in a field of page F3 edits the field: the exchange line stays.
    tecla(tela, Qt::Key_F3);
    tela.edQtde->setFocus();
    tecla(tela, Qt::Key_Delete);
    EXPECT_EQ(tela.gridTroca->rowCount(), 1);

    // Removing the last returned row empties the exchanges too.
    tecla(tela, Qt::Key_F2);
    tela.gridItens_a_devolver->selectRow(0);
    mensagens().responder(RespSim);
    tecla(tela, Qt::Key_Delete);
    EXPECT_EQ(tela.gridItens_a_devolver->rowCount(), 0);
    EXPECT_EQ(tela.gridTroca->rowCount(), 0);
    // With nothing returned, the sold row shows its full quantity of 3.
    EXPECT_EQ(tela.GridItensVendidos->item(0, 3)->text(), QStringLiteral("3"));

    // Saved: the credit box and the success box after the commit, then the receipt of that number.
    devolveLinha(tela, "1");
    mensagens().responder(RespOK);
    mensagens().responder(RespOK);
    tecla(tela, Qt::Key_F12);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Devolução de mercadoria realizada com sucesso.")));
    // Stops the test if no receipt was recorded, since the next line reads previstos[0].
    ASSERT_EQ(previstos.size(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TROCA where CHAVE_TROCA = ?"), { previstos[0] }), "1");
    EXPECT_TRUE(tela.BtnNovo->isEnabled());
    EXPECT_EQ(tela.gridItens_a_devolver->rowCount(), 0);
}

// A failure inside the save: the error box, nothing written, no receipt, the lists kept.
TEST_F(TelaTroca, FalhaNaGravacaoMantemListas)
{
    TF_Troca tela;
    comecaComVenda(tela);
    devolveLinha(tela, "1");
    // Changed only after the sale is loaded and a line returned, so those steps succeed and the
    // save is the one that fails.
    tela.C_Cliente->setText(QStringLiteral("999999"));
    mensagens().responder(RespOK);
    tela.btnConfirmarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Transação será cancelada")));
    EXPECT_TRUE(previstos.isEmpty());
    // The table is counted whole: a header row left behind by the failed save would show here.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TROCA")), "0");
    EXPECT_EQ(tela.gridItens_a_devolver->rowCount(), 1);
}

// Which sales the screen refuses or asks about before loading.
TEST_F(TelaTroca, VendasRecusadas)
{
    struct Caso {
        const char* nome;
        const char* ajuste;
        int resposta;
        const char* mensagem;
    };
    const Caso casos[] = {
        { "cancelada", "update VEN_BASIC set CANCELADO = 'S'", RespOK, "Pedido cancelado" },
        { "orcamento", "update VEN_BASIC set TIPO_DOC = 'ORC'", RespOK, "Orçamento" },
        { "cupom fiscal, nao confirmado", "update VEN_BASIC set VINCULO_TIPO_DOC = 'ECF'", RespNao,
            "Já foi emitido cupom fiscal" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts all three columns back before applying the case's own change. Without this, the 'S'
        // of the cancelled case would still be there for the cases after it.
        executarSql({ "update VEN_BASIC set CANCELADO = 'N', TIPO_DOC = 'PED', VINCULO_TIPO_DOC = null", c.ajuste });
        // A new screen for each case, so the empty sold grid checked below comes from this refusal
        // alone.
        TF_Troca tela;
        tela.BtnNovoClick();
        tela.C_Cliente->setText(QStringLiteral("1"));
        mensagens().responder(c.resposta);
        tela.carregaVenda(500);
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem)));
        EXPECT_EQ(tela.GridItensVendidos->rowCount(), 0);
    }
}

TEST_F(TelaTroca, ComprovanteEmPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    Devolucao d = devolucaoDaVenda();
    // Devolve_Item and Grava_Item_Troca return an empty optional when they accept the item, so a
    // value here means a refusal.
    ASSERT_FALSE(Devolve_Item(d, 0, D("2")).has_value());
    ASSERT_FALSE(Grava_Item_Troca(d, { QStringLiteral("R2"), QStringLiteral("BERMUDA"), D("1"), D("4") }).has_value());
    // Calling Grava_Troca directly takes one prepared answer, while the save through the screen
    // above takes two.
    mensagens().responder(RespOK);
    const TrocaGravada g = Grava_Troca(d);
    const QString pdf = pasta(QStringLiteral("troca.pdf"));
    // The optional is dereferenced unchecked because the number was just saved. An unknown number
    // gives an empty one, as the last check of this test shows.
    ASSERT_TRUE(Exporta_Relatorio(Pedido_Devolucao(*Abre_Dados_Impressao(g.chaveTroca)), FormatoExportacao::PDF, pdf));
    const QString texto = trocaTextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Troca Nº: %1").arg(g.chaveTroca))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Pedido Nº: PD01-77")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CONSUMIDOR FINAL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CAMISA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Trocados"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA MODELO"))); // the branch's company line
    EXPECT_TRUE(texto.contains(QStringLiteral("BERMUDA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("14,00"))); // credit: 18,00 returned, 4,00 exchanged
    EXPECT_TRUE(texto.contains(QStringLiteral("SEM EFEITO FISCAL")));

    // A return whose items were all deleted still prints its header once.
    executarSql({ "insert into TROCA (CHAVE_TROCA, DATA, CODIGO_CLIENTE, FILIAL) values (7001, '2026-03-10', 1, 1)",
        "insert into TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) values (7001, 7001, 500)" });
    ASSERT_TRUE(Exporta_Relatorio(Pedido_Devolucao(*Abre_Dados_Impressao(7001)), FormatoExportacao::PDF, pdf));
    EXPECT_EQ(trocaTextoDoPdf(pdf).count(QStringLiteral("Troca Nº: 7001")), 1);
    EXPECT_FALSE(Abre_Dados_Impressao(987654).has_value());
}

// Stands in for the report output and keeps a copy of each previewed report. Printing returns
// false and records nothing, so a report sent to the printer would leave the list empty.
class TrocaSaidaGravada : public SaidaRelatorioGrafico {
public:
    explicit TrocaSaidaGravada(QList<RelatorioBandas>& vistos) : m_vistos(vistos) { }
    void visualizar(const RelatorioBandas& relatorio) override { m_vistos << relatorio; }
    bool imprimir(const RelatorioBandas&) override { return false; }

private:
    // A reference to the test's own list, which must outlive this object.
    QList<RelatorioBandas>& m_vistos;
};

// The screen previews the stored return on the catalogue's "Pedido_Devolucao" layout.
TEST_F(TelaTroca, ComprovantePeloCatalogo)
{
    Devolucao d = devolucaoDaVenda();
    ASSERT_FALSE(Devolve_Item(d, 0, D("2")).has_value());
    mensagens().responder(RespOK);
    const TrocaGravada g = Grava_Troca(d);
    QList<RelatorioBandas> vistos;
    definirSaidaRelatorioGrafico(std::make_unique<TrocaSaidaGravada>(vistos));
    TF_Troca tela;
    tela.Imprime_Troca(g.chaveTroca);
    // Removes the recorder before the assertions, because a failed ASSERT leaves the test at once
    // and destroys the list the recorder refers to.
    definirSaidaRelatorioGrafico(nullptr);
    EXPECT_NE(relatorios::Layout_Registrado(QStringLiteral("Pedido_Devolucao")), nullptr);
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].titulo, QStringLiteral("Troca %1").arg(g.chaveTroca));
    // Two units of one product make one line: items are counted, not quantities.
    EXPECT_EQ(vistos[0].linhas, 1);
}

// The look-up: "1" with "Consulta parcial" finds every number holding 1; a search text with "%" or "'" finds
// only its own match.
TEST_F(TelaTroca, ConsultaPorNumeroENomeLiteral)
{
    // The names are chosen in pairs with the searches: if "%" acted as a wildcard, "50%" would
    // also find 'ANA 500'. The doubled quote stores D'AVILA.
    executarSql({
        "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME) values (61, 1, 'ANA 50% OFF')",
        "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME) values (62, 1, 'ANA 500')",
        "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME) values (63, 1, 'JOAO D''AVILA')",
    });
    // Read together with clientes by index: return 1 belongs to client 61, 10 to 62, 21 to 63, and
    // 100 and 5 to client 1.
    const int numeros[] = { 1, 10, 21, 100, 5 };
    const int clientes[] = { 61, 62, 63, 1, 1 };
    // The pointers from constData() stay valid only until the executarSql call ends, because the
    // byte arrays behind them are temporaries.
    for (int i = 0; i < 5; ++i)
        executarSql({ QStringLiteral("insert into TROCA (CHAVE_TROCA, DATA, CODIGO_CLIENTE, FILIAL, "
                                     "VALOR_TOTAL_DEVOLVIDO) values (%1, '2026-03-10', %2, 1, 9)")
                          .arg(numeros[i])
                          .arg(clientes[i])
                          .toLatin1()
                          .constData(),
            QStringLiteral("insert into TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) values (%1, %1, 500)")
                .arg(numeros[i])
                .toLatin1()
                .constData() });
    const auto numerosAchados = [](const QString& texto, CampoConsultaTroca campo, bool parcial) {
        QList<qint64> n;
        for (const LinhaConsultaTroca& l : Select_Clientes(texto, campo, parcial))
            n << l.chaveTroca;
        return n;
    };
    EXPECT_EQ(numerosAchados(QStringLiteral("1"), CampoConsultaTroca::NumeroTroca, true), (QList<qint64> { 1, 10, 21, 100 }));
    // Without the partial option the number must begin with the text, so 21 drops out while 10 and
    // 100 stay. The lists are compared in order, so ascending numbers are expected too.
    EXPECT_EQ(numerosAchados(QStringLiteral("1"), CampoConsultaTroca::NumeroTroca, false), (QList<qint64> { 1, 10, 100 }));
    EXPECT_EQ(numerosAchados(QStringLiteral("50%"), CampoConsultaTroca::Cliente, true), (QList<qint64> { 1 }));
    // Lower-case text finds D'AVILA, so the name search ignores case.
    EXPECT_EQ(numerosAchados(QStringLiteral("d'a"), CampoConsultaTroca::Cliente, true), (QList<qint64> { 21 }));
    // An empty text filters nothing and returns all five.
    EXPECT_EQ(numerosAchados(QString(), CampoConsultaTroca::Cliente, true).size(), 5);

    // Through the window: filtered by number, the last row current, OK closes with it.
    TF_Cons_Troca consulta;
    consulta.rbNumero->setChecked(true);
    // Of the five numbers only 21 holds a 2, so exactly one row is left to be the current one.
    consulta.Edit_Consultar_Grid->setText(QStringLiteral("2"));
    consulta.Select_Clientes();
    ASSERT_EQ(consulta.grid->rowCount(), 1);
    ASSERT_TRUE(consulta.escolhida().has_value());
    EXPECT_EQ(consulta.escolhida()->chaveTroca, 21);
}

} // namespace
} // namespace pellurix::trocas::teste
