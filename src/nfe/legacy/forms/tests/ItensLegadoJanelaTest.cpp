/*
 * Drives item entry and the cheque dialog through the real widgets of two entry windows, finding
 * each control by its object name. The fixture seeds settings, a product and its price, then
 * registers a services factory before a window is built, so the previous screen saves items
 * through the simple append defined here. The first test types a product code and follows it into
 * the grid, the totals panel and the locked lists. The second picks the cheque nature in one
 * window and then the other, and reads the joined numbers from each note. Teardown closes what is
 * still open before the factory is withdrawn.
 */
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "nfe/entry/forms/TF_NF220_Cheques_ChequeMoradia.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "shared/config/Configuracao.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace pellurix {
namespace {

// The save-item step stands in here as a plain append of the editor's row (the step is built elsewhere).
class ServicosItensLegados : public nfe::ServicosEntradaLegado {
public:
    bool gravarItem(nfe::NotaEntrada& nota) override
    {
        // Five editor fields go into the item; the rest of ItemNF keeps its defaults. Quantity and
        // unit price are text in the editor, so they pass through StrToFloatLocal first. The step
        // reports success each time, so these tests do not cover a refused save.
        nfe::ItemNF item;
        item.CODIGO = nota.editor.codigo;
        item.NOME = nota.editor.nome;
        item.QTDE = nfe::StrToFloatLocal(nota.editor.quantidade);
        item.VALOR_UNITARIO = nfe::StrToFloatLocal(nota.editor.valorUnitario);
        item.CFOP_ITENS = nota.editor.cfop;
        nfe::Grava_Item_No_CDS(nota, item);
        return true;
    }
};

class ItensLegadoJanela : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Settings and rows are written before a test builds its window, so they are in place for
        // whatever the window reads while opening.
        ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
        // The price is 2 in both PRODUTOS and PCO_PROD, so the expected total does not depend on
        // which table supplies it. The CFOP is stored as the number 5.102 and is expected on
        // screen as the text 5,102.
        executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_MERCOSUL, CST_PARA_DENTRO, "
                      "CFOP_PADRAO_PARA_DENTRO) VALUES ('P9', 'CANETA', 'UN', 2, '96081000', '000', 5.102)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (900009, 'P9', 1, 2)" });
        // The factory is set on the class, not on one window, so it stays in force until TearDown
        // sets an empty one.
        TF_NFW010_Dados_Entra::definirServicos([] { return std::make_unique<ServicosItensLegados>(); });
    }
    void TearDown() override
    {
        // The pointers are QPointer, so a window already destroyed reads as null and is skipped.
        // The items are emptied first, so the window closes on a note without items.
        if (m_legada) {
            m_legada->nota().itens.clear();
            m_legada->close();
        }
        if (m_atual) {
            m_atual->nota().itens.clear();
            m_atual->close();
        }
        // Work queued by the closing windows runs here, while the services factory and the
        // database of the test still exist.
        QApplication::processEvents();
        TF_NFW010_Dados_Entra::definirServicos({});
        BancoTeste::TearDown();
    }
    template <typename T> T* controle(QWidget* tela, const char* nome)
    {
        // EXPECT is used because ASSERT macros need a function that returns void. The object name
        // goes into the failure text, which tells which control was not found.
        T* c = tela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // The cheque dialog that the action opens: the numbers typed in the fields given, then "Gravar".
    void chequesDigitados(const std::function<void()>& acao, const QList<std::pair<int, QString>>& numeros)
    {
        // The timer is armed before the action because a modal dialog holds the action inside its
        // own event loop, and the timer fires there. The numbers are captured by value. With no
        // cheque dialog on top the callback returns early and the count stays as it was.
        QTimer::singleShot(0, [this, numeros] {
            auto* dialogo = qobject_cast<TF_NF220_Cheques_ChequeMoradia*>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            ++dialogosAbertos;
            for (const auto& [campo, numero] : numeros)
                dialogo->findChild<QLineEdit*>(QStringLiteral("C_Cheque%1").arg(campo))->setText(numero);
            dialogo->findChild<QPushButton*>(QStringLiteral("btnBtnGravar"))->click();
        });
        acao();
        // When the action opens no dialog the timer is still pending. Running it now makes it find
        // nothing and end, instead of typing into a dialog opened later.
        QApplication::processEvents();
    }
    int dialogosAbertos = 0;
    QPointer<TF_NFW010_Dados_Entra> m_legada;
    QPointer<TF_NF010_Dados_Entra> m_atual;
};

TEST_F(ItensLegadoJanela, ItemDigitadoEntraNaGradeEContaNoPainel)
{
    m_legada = new TF_NFW010_Dados_Entra();
    m_legada->show();
    QApplication::processEvents();
    controle<QPushButton>(m_legada, "BtnComecarNF")->click();
    EXPECT_TRUE(controle<QPushButton>(m_legada, "BtnNovaVenda")->isEnabled());
    auto* codigo = controle<QLineEdit>(m_legada, "C_Codigo_Item");
    // setText does not emit editingFinished, so the signal is sent by hand to start the product
    // look-up. The code is typed in lower case, yet the fields checked next must be those of P9.
    codigo->setText(QStringLiteral("p9"));
    emit codigo->editingFinished();
    EXPECT_EQ(controle<QLineEdit>(m_legada, "C_CFOP_Item")->text(), QStringLiteral("5,102"));
    EXPECT_EQ(controle<QLineEdit>(m_legada, "C_Quantidade_Item")->text(), QStringLiteral("1"));
    EXPECT_EQ(controle<QLineEdit>(m_legada, "C_CST_Item")->text(), QStringLiteral("000"));
    EXPECT_FALSE(controle<QComboBox>(m_legada, "CB_CSOSN_Item")->isEnabled()); // CRT 3: CST, not CSOSN
    controle<QLineEdit>(m_legada, "C_Quantidade_Item")->setText(QStringLiteral("3"));
    controle<QPushButton>(m_legada, "BtnGravaItem")->click();
    EXPECT_EQ(controle<QTableWidget>(m_legada, "C_Itens")->rowCount(), 1);
    // The panel counts item rows, not units: quantity 3 still gives 1, while the value is 3 x 2 =
    // 6,00.
    EXPECT_EQ(controle<QLabel>(m_legada, "LB2_Painel_Qtde_Total_Itens")->text(), QStringLiteral("1"));
    EXPECT_EQ(controle<QLabel>(m_legada, "LB2_Painel_Vr_Total_Itens")->text(), QStringLiteral("6,00"));
    EXPECT_FALSE(controle<QPushButton>(m_legada, "BtnNovaVenda")->isEnabled());
    EXPECT_TRUE(controle<QLineEdit>(m_legada, "C_Codigo_Item")->text().isEmpty());
    // The header lists stay locked until "<--Habilitar".
    EXPECT_FALSE(controle<QComboBox>(m_legada, "CB_Operacao")->isEnabled());
    controle<QPushButton>(m_legada, "Btn_Habilitar_CB_Operacao")->click();
    auto* operacao = controle<QComboBox>(m_legada, "CB_Operacao");
    EXPECT_TRUE(operacao->isEnabled());
    // QComboBox emits activated for a choice by the user, not for one made in code, so the test
    // emits it with the index.
    emit operacao->activated(0); // "Entrada": the entry IPI list, and the list locked again
    auto* ipi = controle<QComboBox>(m_legada, "CB_CST_IPI_Item");
    EXPECT_EQ(ipi->count(), 8);
    EXPECT_EQ(ipi->itemText(7), QStringLiteral("49-Outras entradas"));
    EXPECT_FALSE(operacao->isEnabled());
}

TEST_F(ItensLegadoJanela, ChequesMoradiaPelasDuasTelas)
{
    // MATCHING (ID) replaces the description when nature 1 already exists, so the test does not
    // depend on the rows present. It runs before the window opens, so that the list can include
    // it.
    executarSql({ "UPDATE OR INSERT INTO NAT_OPERACAO (ID, DESCRICAO) VALUES (1, 'CHEQUE MORADIA') MATCHING (ID)" });
    m_legada = new TF_NFW010_Dados_Entra();
    m_legada->show();
    QApplication::processEvents();
    auto* naturezas = controle<QComboBox>(m_legada, "CB_Natureza_Operacao");
    // The entry text is the ID padded to three digits, then the description. findText gives -1
    // when the text is absent, and the assertion stops the test there.
    const int cheque = naturezas->findText(QStringLiteral("001 - CHEQUE MORADIA"));
    ASSERT_GE(cheque, 0);
    chequesDigitados([&] { emit naturezas->activated(cheque); },
        { { 1, QStringLiteral("111") }, { 3, QStringLiteral("333") }, { 4, QStringLiteral("444") } });
    EXPECT_EQ(dialogosAbertos, 1);
    // Field 2 was left blank, and the join leaves no empty place for it.
    EXPECT_EQ(m_legada->nota().cab.numeroCheques, QStringLiteral("111|333|444"));
    // Opened again, the list comes back closed up; a nature other than 001 asks nothing.
    chequesDigitados([&] { emit naturezas->activated(cheque); }, { { 4, QStringLiteral("555") } });
    // On reopening, the three numbers fill fields 1 to 3, so 555 in field 4 is added. Had 444 come
    // back in field 4, the result would be 111|333|555.
    EXPECT_EQ(m_legada->nota().cab.numeroCheques, QStringLiteral("111|333|444|555"));
    m_legada->close();
    QApplication::processEvents();

    m_atual = new TF_NF010_Dados_Entra();
    m_atual->show();
    QApplication::processEvents();
    nfe::NotaEntrada& nota = m_atual->nota();
    // The number of the cheque nature depends on the issue date of the note, 008 under the new
    // table and 001 under the old, so the test asks the same function instead of fixing one.
    const bool nova = Usa_Nat_Operacao_Nova(nota.cab.dataEmissao.toString(QStringLiteral("dd/MM/yyyy")));
    auto* atuais = controle<QComboBox>(m_atual, "CB_Natureza_Operacao");
    // The entry is appended, which is why its index below is count() - 1.
    atuais->addItem(nova ? QStringLiteral("008 - CHEQUE MORADIA") : QStringLiteral("001 - CHEQUE MORADIA"));
    chequesDigitados([&] { emit atuais->activated(atuais->count() - 1); }, { { 2, QStringLiteral("22") } });
    // Two dialogs came from the first window and one from this one; the counter runs through the
    // whole test.
    EXPECT_EQ(dialogosAbertos, 3);
    EXPECT_EQ(nota.cab.numeroCheques, QStringLiteral("22"));
}

} // namespace
} // namespace pellurix
