/*
 * Drives the print dialogs by key presses and checks the result code they close with, then checks
 * how the order form turns a document number into one document. Modal dialogs are run through a
 * helper that schedules the key before exec() blocks. The form test needs rows in the database,
 * the dialog tests do not.
 */
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/consultation/forms/TF_NFC120_Modo_Impressao_Pedido.h"
#include "sales/consultation/forms/TF_OpcaoImpressaoPedido.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The dialog's result after a key pressed while it is shown (-1 when the key did not close it).
int resultadoDaTecla(FormularioBase& dialogo, int tecla)
{
    int resultado = -1;
    // exec() blocks in its own event loop, so the key has to be scheduled beforehand; the zero
    // timer fires once that loop runs.
    QTimer::singleShot(0, &dialogo, [&dialogo, tecla] {
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        dialogo.previsualizarTecla(&evento);
        // A key that does not close the dialog would leave exec() waiting without end. Ending it
        // with -1 works as a marker as long as no tested dialog uses -1 as a result of its own.
        if (dialogo.isVisible())
            dialogo.done(-1);
    });
    resultado = dialogo.exec();
    return resultado;
}

TEST(DialogosImpressao, OpcaoDeImpressaoPorTeclas)
{
    // One dialog object is run five times, so a result left from one run must not leak into the
    // next, and the disabled button stays disabled throughout.
    TF_OpcaoImpressaoPedido opcao;
    opcao.btnNFCe->setEnabled(false);
    EXPECT_EQ(resultadoDaTecla(opcao, Qt::Key_2), -1); // "2- NFC-e" disabled: nothing
    EXPECT_EQ(resultadoDaTecla(opcao, Qt::Key_3), TF_OpcaoImpressaoPedido::NFe);
    EXPECT_EQ(resultadoDaTecla(opcao, Qt::Key_1), TF_OpcaoImpressaoPedido::Pedido);
    EXPECT_EQ(resultadoDaTecla(opcao, Qt::Key_4), -1); // no shortcut for the service order
    EXPECT_EQ(resultadoDaTecla(opcao, Qt::Key_Escape), TF_OpcaoImpressaoPedido::Fechar);
}

TEST(DialogosImpressao, ModoMeiaPaginaFechadoImprimePaginaInteira)
{
    TF_NFC120_Modo_Impressao_Pedido modo;
    EXPECT_EQ(resultadoDaTecla(modo, Qt::Key_Return), 1);
    EXPECT_EQ(resultadoDaTecla(modo, Qt::Key_F9), 2);
    EXPECT_EQ(resultadoDaTecla(modo, Qt::Key_1), 1);
    EXPECT_EQ(resultadoDaTecla(modo, Qt::Key_Escape), -1); // no key of its own
    // Closing the window with its button: the full page.
    QTimer::singleShot(0, &modo, [&modo] { modo.close(); });
    // Closing through the window gives 2, not the 0 with which a plain QDialog is rejected.
    EXPECT_EQ(modo.exec(), 2);
}

class FormularioPedido : public BancoTeste { };

TEST_F(FormularioPedido, NumeroRepetidoAbreAListaDosDocumentos)
{
    // Three documents of different types share the number PED01-51, while PED01-52 belongs to 9504
    // alone.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9501, 'PED', 'PED01-51', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9502, 'ORC', 'PED01-51', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9503, 'ECF', 'PED01-51', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (9504, 'PED', 'PED01-52', 1)",
    });
    TF_DI_VenOrca form;
    // The form must be shown, since a child such as DBGrid1 reports itself visible only when its
    // parents are.
    form.show();
    // Found by key, but the field receives the document number; Identifica_Documento then leads
    // back from that number to key 9504.
    ASSERT_TRUE(form.Posiciona_Documento(9504));
    EXPECT_EQ(form.C_Chave->text(), QStringLiteral("PED01-52"));
    EXPECT_EQ(form.Identifica_Documento().CHAVE_TABELA, QStringLiteral("9504"));

    form.C_Chave->setText(QStringLiteral("PED01-51"));
    mensagens().responder(RespOK);
    // With three candidates the call returns an empty identification and opens the list instead of
    // picking one.
    EXPECT_TRUE(form.Identifica_Documento().NR_PED_ORC_OS.isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Selecione o documento a ser Visualizado/Impresso.")));
    ASSERT_TRUE(form.DBGrid1->isVisible());
    EXPECT_EQ(form.DBGrid1->rowCount(), 3);
    // Rows count from 0, so this is the second document, 9502. Calling Identifica_Documento again
    // now returns the selected row.
    form.DBGrid1->setCurrentCell(1, 0);
    const TIDDocVenda escolhido = form.Identifica_Documento();
    EXPECT_EQ(escolhido.TIPO_DOC, QStringLiteral("ORC"));
    EXPECT_EQ(escolhido.CHAVE_TABELA, QStringLiteral("9502"));
    EXPECT_FALSE(form.Posiciona_Documento(123456));
}

} // namespace
} // namespace pellurix
