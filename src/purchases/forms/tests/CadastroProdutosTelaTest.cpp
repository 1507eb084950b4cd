/*
 * Drives two import dialogs through their own widgets, with a test database behind them and the
 * answers to messages and prompts queued beforehand. The registration tests feed invoice items
 * through a small double of the import and read back the products it was told to link. The edit
 * test works on one dialog from typing to conclusion, so each step starts from the field values
 * the previous one left.
 */
#include "purchases/forms/TF_CadastrarProdutosAutomatico.h"
#include "purchases/forms/TF_ImportXml_Edit.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The registration of an imported invoice's unmatched items and the edit of one imported item, through their
// windows.
namespace pellurix::compras {
namespace {

// Stands in for the import screen: it supplies the items and keeps the last list of registered
// products handed back, so an empty list shows that nothing was linked.
class telaImportacaoFixture : public ItensNFeImportada {
public:
    QList<ItemNFeImportada> itens;
    QList<ProdutoCadastradoNFe> conciliados;
    QList<ItemNFeImportada> itensNFe() const override { return itens; }
    void conciliaItensCadastrados(const QList<ProdutoCadastradoNFe>& c) override { conciliados = c; }
};

// An empty internal code makes the item unmatched. The other values are equal for all items, so
// tests differ only in number and codes.
ItemNFeImportada telaItem(int item, const char* interno, const char* codigo)
{
    ItemNFeImportada i;
    i.item = item;
    i.codigoInterno = QString::fromLatin1(interno);
    i.codigoFornecedor = QString::fromLatin1(codigo);
    i.nomeProduto = QStringLiteral("ITEM ") + QString::number(item);
    i.unidade = QStringLiteral("UN");
    i.cfop = QStringLiteral("5102");
    i.ncm = QStringLiteral("09012100");
    i.valorUnitario = QStringLiteral("10,00");
    return i;
}

class TelaCadastroImportados : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // telaItem puts this NCM on its items, so it gets a row in the table before any test runs.
        executarSql({ "INSERT INTO NCM (COD_NCM, SEQUENCIA, DESCRICAO) VALUES ('09012100', 1, 'CAFE TORRADO')" });
    }
};

TEST_F(TelaCadastroImportados, TodosJaCadastradosNaoAbreATela)
{
    telaImportacaoFixture importacao;
    importacao.itens = { telaItem(1, "CAF", "F1"), telaItem(2, "ACU", "F2") };
    // The answer is queued first because the message is shown, and answered, inside the call that
    // follows.
    mensagens().responder(RespOK);
    Abre_Cadastro_Produtos_Automatico(importacao);
    EXPECT_TRUE(mensagens().exibiu(
        QStringLiteral("Todos os itens presentes nesta Nota Fiscal já estão cadastrados no sistema.")));
    EXPECT_TRUE(importacao.conciliados.isEmpty());
}

TEST_F(TelaCadastroImportados, LucroCodigoECadastroPelaTela)
{
    telaImportacaoFixture importacao;
    // Item 2 already has an internal code and gets no row, so the second row belongs to item 3.
    // This keeps row position and item number apart in the checks below.
    importacao.itens = { telaItem(1, "", "F1"), telaItem(2, "CAF", "F2"), telaItem(3, "", "AB 12") };
    TF_CadastrarProdutosAutomatico tela(importacao);
    tela.show();
    // The references below index the first two rows, so a wrong count must stop the test here.
    ASSERT_EQ(tela.linhas().size(), 2);
    const auto& primeira = tela.linhas()[0];
    const auto& segunda = tela.linhas()[1];
    EXPECT_EQ(primeira.C_Seq->text(), QStringLiteral("1"));
    EXPECT_EQ(segunda.C_Seq->text(), QStringLiteral("3"));
    EXPECT_EQ(primeira.C_CST->currentIndex(), 1);
    // The second row starts with no CST chosen, which is why one is picked before registering.
    EXPECT_EQ(segunda.C_CST->currentIndex(), -1);
    EXPECT_EQ(primeira.C_CFOPInter->text(), QStringLiteral("5,102"));

    entradas().digitar(QStringLiteral("30"));
    tela.btnLucro->click();
    // The typed margin of 30 is added to the unit value: 10,00 plus 30% gives 13,00.
    EXPECT_EQ(primeira.C_PrecoVenda->text(), QStringLiteral("13,00"));

    // A code with a blank: refused by the check before anything is written.
    segunda.C_CST->setCurrentIndex(0);
    mensagens().responder(RespOK);
    tela.btnCadTodos->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("- Código do Produto, Itens: 3|")));
    EXPECT_TRUE(tela.C_Log->toPlainText().contains(QStringLiteral("[ERRO] - Item 3")));
    // The first row had a usable code, yet it was not written either: one refused row holds back
    // the whole batch.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'F1'")).toInt(), 0);

    // Codes left to the system, then every row registered: the screen closes and the import links them.
    tela.btnCodAuto->click();
    EXPECT_TRUE(segunda.C_CodProduto->text().isEmpty());
    // Answers are used in order: yes to all for the registration, then OK for the closing count.
    mensagens().responder({ RespSimTodos, RespOK });
    tela.btnCadTodos->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Quantidade de produtos cadastrados com sucesso: 2")));
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    ASSERT_EQ(importacao.conciliados.size(), 2);
    EXPECT_EQ(importacao.conciliados[1].item, 3);
    // The field was left empty, so this code of 12 characters was generated. It must be the same
    // in the list handed back and in the row on screen.
    EXPECT_EQ(importacao.conciliados[1].codigo.size(), 12);
    EXPECT_EQ(segunda.C_CodProduto->text(), importacao.conciliados[1].codigo);
}

// Up and Down keep the column and go round the rows; a list field moves the focus instead of its choice.
TEST_F(TelaCadastroImportados, SetasMudamDeLinhaNaMesmaColuna)
{
    telaImportacaoFixture importacao;
    importacao.itens = { telaItem(1, "", "F1"), telaItem(2, "", "F2"), telaItem(3, "", "F3") };
    TF_CadastrarProdutosAutomatico tela(importacao);
    tela.show();
    // focusWidget() only gives the field of an active window, so the window is activated before
    // any key is sent.
    QApplication::setActiveWindow(&tela);
    const auto& l = tela.linhas();
    ASSERT_EQ(l.size(), 3);
    l[0].C_PrecoVenda->setFocus();
    // Starting on row 0, Down visits 1 and 2 and wraps to 0, then Up wraps to 2 and goes on to 1,
    // where the next step begins.
    for (const auto& [tecla, linha] : { std::pair { Qt::Key_Down, 1 }, std::pair { Qt::Key_Down, 2 },
             std::pair { Qt::Key_Down, 0 }, std::pair { Qt::Key_Up, 2 }, std::pair { Qt::Key_Up, 1 } }) {
        QTest::keyClick(QApplication::focusWidget(), tecla);
        EXPECT_EQ(QApplication::focusWidget(), l[linha].C_PrecoVenda) << "linha esperada " << linha;
    }
    // A row whose field takes no focus (registered already) is passed over.
    l[2].C_PrecoVenda->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), l[0].C_PrecoVenda);
    const int escolha = l[0].C_CST->currentIndex();
    l[0].C_CST->setFocus();
    // Up from row 0 wraps to row 2 even though the price field there is disabled: rows are passed
    // over by the field of the column in use, not as a whole.
    QTest::keyClick(l[0].C_CST, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), l[2].C_CST);
    EXPECT_EQ(l[0].C_CST->currentIndex(), escolha);
    // The item number is no field of the columns: the keys are left to the form.
    EXPECT_FALSE(tela.Navega_Linhas(l[0].C_Seq, 1));
}

TEST_F(TelaCadastroImportados, EdicaoDoItemImportado)
{
    TF_ImportXml_Edit dialogo;
    dialogo.Operacao = QStringLiteral("EDITAR");
    dialogo.edtNomeProdutoNFE->setText(QStringLiteral("CAFE 500G"));
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    dialogo.edtQtdConciliacao->setFocus();
    // The point typed is turned into the decimal comma, and 1,5 times the 2 typed next gives the
    // total of 3,00.
    QTest::keyClicks(dialogo.edtQtdConciliacao, QStringLiteral("1.5"));
    EXPECT_EQ(dialogo.edtQtdConciliacao->text(), QStringLiteral("1,5"));
    QTest::keyClicks(dialogo.edtVrUnitConciliacao, QStringLiteral("2"));
    EXPECT_EQ(dialogo.edtVrTotConciliacao->text(), QStringLiteral("3,00"));

    dialogo.edtQtdConciliacao->setText(QStringLiteral("2,123456"));
    // Queued before the focus moves, since leaving the field raises the message. The quantity is
    // cut to four decimals, not rounded: 2,123456 becomes 2,1234, where rounding would give
    // 2,1235.
    mensagens().responder(RespOK);
    dialogo.edtVrUnitConciliacao->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.edtQtdConciliacao->text(), QStringLiteral("2,1234"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O Limite de casas decimais para o campo quantidade")));
    // A unit value past ten decimals is cut on leaving, told, and kept in its field to be looked at.
    dialogo.edtVrUnitConciliacao->setFocus();
    dialogo.edtVrUnitConciliacao->setText(QStringLiteral("0,333333333333"));
    mensagens().responder(RespOK);
    dialogo.edtQtdConciliacao->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogo.edtVrUnitConciliacao->text(), QStringLiteral("0,3333333333"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O limite de casas decimais para valor unitário é de 10 casas")));
    EXPECT_EQ(dialogo.focusWidget(), dialogo.edtVrUnitConciliacao);

    // Refused on "Concluir" and kept open; Esc answered No keeps it open too.
    dialogo.edtQtdConciliacao->setText(QStringLiteral("1000000"));
    // The OK answers the refused quantity and the No answers the question raised by cancelling, in
    // the order of the two clicks.
    mensagens().responder({ RespOK, RespNao });
    dialogo.btnConcluir->click();
    dialogo.btnCancelar->click();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A quantidade informada é inválida, verifique.")));
    EXPECT_TRUE(dialogo.isVisible());

    dialogo.edtQtdConciliacao->setText(QStringLiteral("2"));
    // This button changes the operation and opens the NCM field without closing the dialog; it
    // takes "Concluir", now with a valid quantity, to accept it.
    dialogo.btnAlterarCadastro->click();
    EXPECT_EQ(dialogo.Operacao, QStringLiteral("ALTERAR_CADASTRO"));
    EXPECT_TRUE(dialogo.edtNCMConciliacao->isEnabled());
    dialogo.btnConcluir->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

} // namespace
} // namespace pellurix::compras
