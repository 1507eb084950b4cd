/*
 * Drives the sales consultation window against a test database, calling its widgets and click
 * handlers directly. The fixture fixes the clock and stores thirty orders dated that same day;
 * each test then shows the window, acts on it and compares the rows, the labels or the shared
 * choice in escolhaDocumento(). The session user, the marked keys and the queued message answers
 * live outside the window, so a test sets them before the step that reads them. The picture test
 * at the end saves images only when a folder is named.
 */
#include "platform/Relogio.h"
#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/Componentes.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "testsupport/AmbienteTeste.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

const QDate kHojeTela(2026, 12, 13);

// The expected numbers in the tests follow from how the orders are built. Order i has key i,
// number PED01-i, net total i and the time 08:00 plus i minutes, so order 30 is the latest at
// 08:30. Odd orders belong to salesperson 1 and even ones to 7. Order 3 is cancelled, and order 12
// is the one whose client is not named CLIENTE.
class TelaConsultaVendas : public BancoTeste {
protected:
    void SetUp() override
    {
        // A fatal assertion leaves just the function it stands in, so a failed base setup must be
        // asked about here before more SQL runs.
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The clock must stand on the day written in the orders below; with the real date they
        // would not be today's sales.
        plataforma::fixarRelogio(QDateTime(kHojeTela, QTime(10, 0)));
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (7, 'MARIA APARECIDA', 1)",
            "INSERT INTO ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) VALUES (9001, 7, 'PED_CONS_PED_P', 1)",
        });
        // Orders 1 to 30 of today, of salespeople 1 and 7, and one quote.
        for (int i = 1; i <= 30; ++i)
            executarSql({ QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, "
                                         "DATA_EMISSAO, HORA, CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO, STATUS, CANCELADO) "
                                         "VALUES (%1, 'PED', 'PED01-%1', 1, '2026-12-13', '%2', %3, %1, 'F', '%4')")
                              .arg(i)
                              .arg(QTime(8, 0).addSecs(i * 60).toString(QStringLiteral("hh:mm:ss")))
                              .arg(i % 2 ? 1 : 7)
                              .arg(i == 3 ? QStringLiteral("S") : QStringLiteral("N"))
                              .toUtf8()
                              .constData(),
                QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE) VALUES (%1, '%2')")
                    .arg(i)
                    .arg(i == 12 ? QStringLiteral("ZULEIDE COSTA") : QStringLiteral("CLIENTE %1").arg(i))
                    .toUtf8()
                    .constData() });
    }
    static QStringList numeros(const TF_Cons_VenOrca& tela)
    {
        QStringList n;
        for (int i = 0; i < tela.lista().quantidade(); ++i)
            n << tela.lista().linha(i).numero;
        return n;
    }
};

TEST_F(TelaConsultaVendas, AbreComALinhaMaisRecenteETotal)
{
    TF_Cons_VenOrca tela;
    tela.show();
    ASSERT_EQ(tela.lista().quantidade(), 30);
    EXPECT_EQ(tela.lista().linha(tela.linhaAtual()).numero, QStringLiteral("PED01-30")) << "the last row is current";
    // 1 + ... + 30 less the cancelled order 3.
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("R$ 462,00"));
    EXPECT_EQ(tela.lblStatusPedido->text(), QStringLiteral("NORMAL"));
    // Rows count from zero, so row 2 is order 3, the one stored with CANCELADO 'S'. Its STATUS is
    // 'F' like the others, which is why the payment label still reads as not settled.
    tela.irParaLinha(2);
    EXPECT_EQ(tela.lblStatusPedido->text(), QStringLiteral("CANCELADO"));
    EXPECT_EQ(tela.LB_Status->text(), QStringLiteral("Não Quitado"));
    tela.close();
}

TEST_F(TelaConsultaVendas, SomenteOsProprios)
{
    sessao().iCodigoUsuario = 7; // may consult his own orders only
    TF_Cons_VenOrca tela;
    tela.show();
    // Half of the thirty orders, the even ones, carry salesperson 7.
    ASSERT_EQ(tela.lista().quantidade(), 15);
    for (int i = 0; i < tela.lista().quantidade(); ++i)
        EXPECT_EQ(tela.lista().linha(i).codigoVendedor, 7);
    tela.tiposDoc->button(6)->click(); // every document of the period
    // Salesperson 1's clients are all named CLIENTE plus a number, so his orders would come in
    // here if the search dropped the restriction to the user's own.
    tela.Edit_Consultar_Grid->setText(QStringLiteral("CLIENTE"));
    for (int i = 0; i < tela.lista().quantidade(); ++i)
        EXPECT_EQ(tela.lista().linha(i).codigoVendedor, 7);
    tela.close();
}

TEST_F(TelaConsultaVendas, DigitosLocalizamNomeConsulta)
{
    TF_Cons_VenOrca tela;
    tela.show();
    // Digits: the order of the logged branch is found among the rows read, none left out.
    tela.Edit_Consultar_Grid->setText(QStringLiteral("12"));
    // Still thirty rows: digits move the current row to the match instead of narrowing the list.
    EXPECT_EQ(tela.lista().quantidade(), 30);
    EXPECT_EQ(tela.lista().linha(tela.linhaAtual()).numero, QStringLiteral("PED01-12"));
    // A name asks the database with the number or client condition, sorted by client.
    tela.Edit_Consultar_Grid->setText(QStringLiteral("ZULEIDE"));
    EXPECT_EQ(numeros(tela), QStringList { QStringLiteral("PED01-12") });
    EXPECT_TRUE(tela.lista().porCliente());
    // A number not among the rows is asked of the database too.
    tela.Edit_Consultar_Grid->setText(QStringLiteral("PED01-7"));
    // The name search left order 12 alone in the list, so order 7 can only appear through a new
    // read.
    EXPECT_EQ(numeros(tela), QStringList { QStringLiteral("PED01-7") });
    tela.close();
}

TEST_F(TelaConsultaVendas, MarcasSobrevivemAoFiltroEEscolha)
{
    escolhaDocumento().aChavesMarcadas = { 555 };
    TF_Cons_VenOrca tela;
    EXPECT_EQ(escolhaDocumento().aChavesMarcadas, QList<int> { 0 }) << "marks of a previous consultation are removed";
    tela.show();
    // Row 4 is order 5, worth 5.00. Once a row is marked, the total label shows the sum of the
    // marked rows in place of the sum of the whole list.
    tela.irParaLinha(4);
    tela.BotMarcarClick();
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("5,00"));
    tela.BtnFiltrarClick();
    // The row is asked for again after filtering, because the list has been read anew; the key,
    // not the position, tells that it is the same order.
    const int linha = tela.linhaAtual();
    EXPECT_EQ(tela.lista().linha(linha).chave, 5) << "the row in hand is kept";
    EXPECT_EQ(tela.lista().data(tela.lista().index(linha, 0)).toString(), QStringLiteral("X"));
    tela.B_OkClick();
    EXPECT_TRUE(escolhaDocumento().bDocumentoEscolhido);
    EXPECT_EQ(escolhaDocumento().iChaveDocEscolhido, 5);
    EXPECT_EQ(tela.campo(QStringLiteral("TabVen_BasicConsNR_PED_ORC_OS")).toString(), QStringLiteral("PED01-5"));
    // The 0 put there by the constructor stays as the first entry, and marked keys follow it.
    EXPECT_EQ(escolhaDocumento().aChavesMarcadas, (QList<int> { 0, 5 }));
}

TEST_F(TelaConsultaVendas, FiltrosVoltamNaProximaVez)
{
    {
        TF_Cons_VenOrca tela;
        tela.show();
        // Button ids are the document types; the fixture stores just 'PED' rows, so type 1 leaves
        // the list empty.
        tela.tiposDoc->button(1)->click();
        EXPECT_EQ(tela.lista().quantidade(), 0) << "no quotes";
        tela.close();
    }
    // A second window, built after the first was closed and destroyed, so the type it shows cannot
    // come from the first object's own state.
    TF_Cons_VenOrca tela;
    tela.show();
    EXPECT_EQ(tela.tiposDoc->checkedId(), 1);
    EXPECT_TRUE(tela.Btn_MostrarFormasPgto->isEnabled());
    // The answer is queued before the click, since the message comes up inside the handler.
    mensagens().responder(RespOK);
    tela.Btn_MostrarFormasPgtoClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não será possível mostrar detalhes")));
    tela.close();
}

// Pictures of the screen for a person to look at: PELLURIX_CAPTURAS names the folder (run under Xvfb).
TEST_F(TelaConsultaVendas, Capturas)
{
    const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "PELLURIX_CAPTURAS not set";
    // Order 30 gets payments of 10 and 20 and one item of 2 x 15, both agreeing with its total of
    // 30. Orders 5 and 6 become settled, and orders 28 to 30 each get a linked NFC with a
    // different status, so that the pictures show varied rows.
    executarSql({
        "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (91, 'DINHEIRO', 'DINHEIRO', 'DIN')",
        "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA, ABREVIATURA) VALUES (92, 'BOLETO', 'BOLETO', 'BOL')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (30, 1, 91, "
        "'2026-12-13', 10)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (30, 2, 92, "
        "'2027-01-13', 20)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, DESATIVADO) VALUES ('P100', 'PRODUTO CEM', 'UN', 'N')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (30, "
        "1, 'P100', 2, 15, 30)",
        "UPDATE VEN_BASIC SET STATUS = 'Q', DATA_QUITACAO = '2026-12-13' WHERE CHAVE_TABELA IN (5, 6)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC) VALUES (1030, 'NFC', 1, "
        "'PED01-30', 'NFC01-301')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (1030, '100')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC) VALUES (1029, 'NFC', 1, "
        "'PED01-29', 'NFC01-300')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (1029, '-50')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, ORIGEM_DOC, VINCULO_DOC) VALUES (1028, 'NFC', 1, "
        "'PED01-28', 'NFC01-299')",
        "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (1028, '539')",
    });
    TF_Cons_VenOrca tela;
    tela.show();
    // Lets the pending show and layout events run, so the grab does not catch a half-built window.
    QCoreApplication::processEvents();
    tela.irParaLinha(4);
    tela.BotMarcarClick();
    // Back to order 30, the one with payments and an item to show in the details.
    tela.irParaLinha(tela.lista().quantidade() - 1);
    QCoreApplication::processEvents();
    // Saving does not create the folder, so a missing one fails the test here.
    ASSERT_TRUE(tela.grab().save(pasta + QStringLiteral("/consulta.png")));
    tela.Btn_MostrarFormasPgtoClick();
    QCoreApplication::processEvents();
    ASSERT_TRUE(tela.grab().save(pasta + QStringLiteral("/consulta_resumo.png")));
    tela.close();
}

} // namespace
} // namespace pellurix
