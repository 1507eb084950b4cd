/*
 * Drives the label printing screen and the label template screen through their real widgets and
 * handlers, against the data the base fixture sets up. Hooks installed in SetUp replace file
 * opening and email sending, so each request lands in a list the tests inspect. Message boxes are
 * handled by giving the reply before the action that raises the message, then reading the recorded
 * title or text. Steps within a test build on each other: a file has to be generated before it can
 * be opened, mailed or removed on closing.
 */
#include "email/RelatorioEmail.h"
#include "registry/products/forms/TF_Etiquetas.h"
#include "registry/products/forms/TF_Produtos_CodigoBarras.h"
#include "registry/products/tests/EtiquetasTeste.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/AbreArquivo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

// Extends the database fixture with recorders for the two outward actions of the screens. The base
// SetUp runs first and the base TearDown last, so the hooks exist only while the base environment
// does.
class TelaEtiquetas : public EtiquetasBanco {
protected:
    void SetUp() override
    {
        EtiquetasBanco::SetUp();
        // Returning true tells the caller that the file was opened, although only its path is
        // recorded and no external program starts.
        definirAberturaArquivo([this](const QString& arquivo) {
            abertos << arquivo;
            return true;
        });
        TF_Produtos_CodigoBarras::definirAberturaEmail(
            [this](const email::PedidoEmailRelatorio& p) { emails << p; });
    }
    void TearDown() override
    {
        // Both hooks are set outside this object and their lambdas capture this. GoogleTest
        // destroys the fixture after each test, so leaving them installed would let a later call
        // write into dead lists.
        definirAberturaArquivo({});
        TF_Produtos_CodigoBarras::definirAberturaEmail({});
        EtiquetasBanco::TearDown();
    }
    static void capturar(QWidget& janela, const char* nome)
    {
        // Screenshots are optional: with the variable unset or empty nothing is written, and the
        // tests do not depend on the images.
        const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
        if (pasta.isEmpty())
            return;
        QDir().mkpath(pasta);
        janela.grab().save(pasta + QLatin1Char('/') + QString::fromLatin1(nome) + QStringLiteral(".png"));
    }
    static void digitar(TF_Produtos_CodigoBarras& tela, int linha, int carreira, const char* codigo)
    {
        // Each label column takes two grid columns, the code and then its description, so carreira
        // 1 maps to grid column 2 with the description in 3. The cell is made current first, as
        // when a user types there. The item must already exist, because item() returns null for a
        // cell without one.
        tela.Grid->setCurrentCell(linha, carreira * 2);
        tela.Grid->item(linha, carreira * 2)->setText(QString::fromLatin1(codigo));
    }

    QStringList abertos;
    QList<email::PedidoEmailRelatorio> emails;
};

// Typing codes, the boxes below, a row added by moving down, the generation with the empty columns filled,
// then "Abrir Arquivo" and "Enviar Email" on the file; closing asks, then the layout files go.
TEST_F(TelaEtiquetas, GeraAbreEnviaEFecha)
{
    // The form deletes itself on close, so it lives on the heap, and QPointer turns null once that
    // happens, which the end of the test checks.
    QPointer<TF_Produtos_CodigoBarras> tela = new TF_Produtos_CodigoBarras();
    tela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    ASSERT_EQ(tela->Grid->rowCount(), 1);
    EXPECT_EQ(tela->ED_Qtde->value(), 1);
    EXPECT_TRUE(tela->CK_ImprimirPreco->isChecked());
    EXPECT_EQ(tela->ED_CaminhoImpressora->text(), QStringLiteral("etiqueta"));

    mensagens().responder(RespOK); // ETQSEM has no barcode
    digitar(*tela, 0, 1, "etqsem");
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("PRODUTO SEM CÓDIGO DE BARRAS"));
    digitar(*tela, 0, 1, "etq1");
    EXPECT_EQ(tela->linhas()[0].codigo[1], QStringLiteral("ETQ1"));
    EXPECT_EQ(tela->Grid->item(0, 3)->text(), QStringLiteral("CAMISA POLO MASCULINA AZUL MARINHO GG"));
    EXPECT_EQ(tela->C_Barra[1]->text(), QStringLiteral("7891234567895"));
    // The price is padded on the left to a fixed width, so the leading spaces are part of the
    // expected text.
    EXPECT_EQ(tela->C_Preco[1]->text(), QStringLiteral("        1.234,50"));

    tela->Grid->setFocus();
    QTest::keyClick(tela->Grid, Qt::Key_Down);
    ASSERT_EQ(tela->Grid->rowCount(), 2);
    // Only the third label column of the new row gets a code, leaving the first two empty for the
    // generation to fill.
    digitar(*tela, 1, 2, "ETQ2");
    tela->CB_ModeloEtiqueta->setCurrentIndex(0);
    tela->CB_ModeloImpressora->setCurrentIndex(0);
    capturar(*tela, "etiquetas-impressao");

    mensagens().responder({ RespOK, RespOK });
    // The key event goes straight to the handler, so this step does not depend on which widget has
    // the focus.
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    tela->previsualizarTecla(&f12);
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Etiqueta gerada."));
    EXPECT_EQ(tela->arquivoAtual(), dados(QStringLiteral("Etiq_TLP2844_01.prn")));
    // ETQ2 was typed at grid column 4 (2 * 2) and now also stands in column 0; its own description
    // is in column 5 (2 * 2 + 1).
    EXPECT_EQ(tela->Grid->item(1, 0)->text(), QStringLiteral("ETQ2"));
    EXPECT_EQ(tela->Grid->item(1, 5)->text(), QStringLiteral("CALÇA JEANS FEMININ A 42"));

    mensagens().responder(RespOK);
    tela->Btn_Abrir_ArqTextoClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("CÓDIGO DE BARRAS"));
    EXPECT_EQ(abertos, QStringList { tela->arquivoAtual() });

    tela->btnEnviarEmailClick();
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(emails[0].arquivo, tela->arquivoAtual());
    EXPECT_EQ(emails[0].assunto, QStringLiteral("Envio de Etiquetas - PELLURIX DEMONSTRAÇÃO LTDA"));
    EXPECT_EQ(emails[0].corpo, QStringLiteral("Segue em anexo o arquivo para impressão de etiquetas."));

    // Answering No must keep the window open; only the Yes that follows lets it close.
    mensagens().responder(RespNao);
    tela->close();
    EXPECT_TRUE(tela->isVisible());
    mensagens().responder(RespSim);
    tela->close();
    // Deletion on close is deferred to the event loop, which is not running here, so the pending
    // delete is delivered by hand. The form must not be dereferenced after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tela.isNull());
    EXPECT_FALSE(QFile::exists(dados(QStringLiteral("Etiq_TLP2844_01.prn"))));
}

// With nothing typed or generated, printing, mailing and exporting each give one message and no
// email request; with one code typed, the export goes through.
TEST_F(TelaEtiquetas, SemArquivoEExportacao)
{
    TF_Produtos_CodigoBarras tela;
    // This form is on the stack, so Qt must not delete it when it closes.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    mensagens().responder({ RespOK, RespOK, RespOK });
    tela.BtnImprimirClick();
    tela.btnEnviarEmailClick();
    tela.BtnExportExcelClick();
    // The exact count also protects the indexed reads below, which rely on messages being recorded
    // in the order of the calls.
    ASSERT_EQ(mensagens().registros().size(), 3);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("IMPRIMIR"));
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("Enviar E-Mail"));
    EXPECT_EQ(mensagens().registros()[2].titulo, QStringLiteral("EXPORTAÇÃO DE DADOS"));
    EXPECT_TRUE(emails.isEmpty());

    digitar(tela, 0, 0, "ETQ1");
    mensagens().responder(RespNao); // not opened now
    tela.BtnExportExcelClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Exportar"));
    ASSERT_EQ(emails.size(), 1);
    // After the No, the exported sheet is handed to the email hook with an empty subject, unlike
    // the label file, whose subject carries the company name.
    EXPECT_EQ(emails[0].arquivo, pasta(QStringLiteral("Etiquetas/Etiqueta.xls")));
    EXPECT_TRUE(emails[0].assunto.isEmpty());
    mensagens().responder(RespSim);
}

// The template screen: base templates are not listed; the field's groups follow its type; positions of
// columns the template does not have are closed; an edit saved reaches the database, one not saved is
// dropped when another template is chosen; "Teste" writes the test file and opens it.
TEST_F(TelaEtiquetas, ModelosDeEtiqueta)
{
    TF_Etiquetas tela;
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    ASSERT_GT(tela.GridModelos->rowCount(), 0);
    // Fatal checks come before the pointers are used, since a null here would crash the whole run
    // instead of failing one test.
    ASSERT_NE(tela.modeloAtual(), nullptr);
    EXPECT_EQ(tela.modeloAtual()->codigo, 101);
    EXPECT_EQ(tela.CB_ModeloBase->currentText().left(3), QStringLiteral("01-"));
    EXPECT_EQ(tela.CB_Impressora->currentText(), QStringLiteral("ZD220T"));
    EXPECT_TRUE(tela.GB_Carreira[2]->isEnabled());
    ASSERT_NE(tela.campoAtual(), nullptr);
    EXPECT_EQ(tela.GridCampos->item(0, 0)->text(), QStringLiteral("TEXTO_01"));
    EXPECT_TRUE(tela.GB_TextoFixo->isEnabled());
    EXPECT_FALSE(tela.GB_Barras->isEnabled());
    EXPECT_FALSE(tela.ED_MaxChar->isEnabled());
    // Moving the current cell is what selects a field, and the groups are enabled again according
    // to the type of the new one.
    tela.GridCampos->setCurrentCell(3, 0); // BARRAS_01
    EXPECT_EQ(tela.campoAtual()->tipo, QStringLiteral("BARRAS"));
    EXPECT_TRUE(tela.GB_Barras->isEnabled());
    EXPECT_FALSE(tela.GB_TextoGeral->isEnabled());
    EXPECT_FALSE(tela.GB_TextoFixo->isEnabled());
    tela.GridCampos->setCurrentCell(2, 0); // PRODUTO_01
    EXPECT_TRUE(tela.ED_MaxChar->isEnabled());
    capturar(tela, "etiquetas-modelos");

    // The array index counts from zero while the database columns count from one, so
    // ED_Horizontal[1] is stored in C2_HORIZONTAL.
    tela.ED_Horizontal[1]->setValue(301);
    tela.BtnSalvarClick();
    const int campo = tela.campoAtual()->codigo;
    // Reading the row back by SQL proves that the value was written, which the spin box alone
    // could not show.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select C2_HORIZONTAL from ETIQUETA_CAMPOS where CODIGO = ?"), { campo })
                  .toInt(),
        301);

    tela.ED_Horizontal[1]->setValue(999);
    tela.GridModelos->setCurrentCell(1, 0); // another template: the unsaved edit goes
    EXPECT_EQ(tela.modeloAtual()->codigo, 102);
    EXPECT_EQ(tela.CB_Carreiras->currentText(), QStringLiteral("1"));
    // Template 102 has a single column, so index 1, the second position, is closed.
    EXPECT_FALSE(tela.GB_Carreira[1]->isEnabled());
    tela.GridModelos->setCurrentCell(0, 0);
    // The field has to be selected again because the position boxes show the current field.
    // Getting 301 rather than 999 shows that the saved value was reloaded.
    tela.GridCampos->setCurrentCell(2, 0);
    EXPECT_EQ(tela.ED_Horizontal[1]->value(), 301);

    tela.ED_CodigoProduto->setText(QStringLiteral("ETQ1"));
    tela.BtnTesteClick();
    ASSERT_EQ(abertos.size(), 1);
    // The recorded path points to a file really written to disk, so its content can be checked
    // even though opening it was only simulated.
    const QByteArray teste = ler(abertos[0]);
    // The prefix matches the base "01-" of template 101, which is selected again at this point.
    EXPECT_TRUE(QFileInfo(abertos[0]).fileName().startsWith(QStringLiteral("01_")));
    EXPECT_EQ(teste.count("\"7891234567895\""), 6); // two barcodes on each of three columns
    // The leading line break in the pattern makes sure P1 stands on a line of its own as the last
    // command.
    EXPECT_TRUE(teste.endsWith("\r\nP1\r\n"));
}

} // namespace
} // namespace pellurix
