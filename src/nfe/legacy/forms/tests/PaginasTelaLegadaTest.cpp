/*
 * Works the previous entry screen as a user does, by clicks, typed keys and F7, and checks both
 * the visible widgets and the note behind them. Each test gets a shown window from SetUp. To start
 * on the recipient page, a test changes the page in the note and then calls atualizarTela, which
 * brings the widgets into line. Answers to messages and look-ups are queued before the step that
 * asks for them, including the question raised when TearDown closes the window.
 */
#include "nfe/legacy/QuadroLegadoNF.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

// The previous screen's wizard pages, reason panel and recipient fields as the user works them.
namespace pellurix {
namespace {

class PaginasTelaLegada : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
        // The series setting above is saved before the window is built. The QPointer turns null if
        // the window is destroyed, which TearDown checks before closing it.
        m_tela = new TF_NFW010_Dados_Entra();
        m_tela->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_tela)
            m_tela->close();
        QApplication::processEvents();
        BancoTeste::TearDown();
    }
    void clicar(const char* nome)
    {
        QPushButton* b = m_tela->findChild<QPushButton*>(QLatin1String(nome));
        // A failed ASSERT leaves this helper, not the calling test, so the test goes on with its
        // own checks after the missing button is reported.
        ASSERT_NE(b, nullptr) << nome;
        b->click();
    }
    QPointer<TF_NFW010_Dados_Entra> m_tela;
};

TEST_F(PaginasTelaLegada, AssistenteTomaOLugarDasAbas)
{
    auto* assistente = m_tela->findChild<QStackedWidget*>(QStringLiteral("PaginasAssistente"));
    ASSERT_NE(assistente, nullptr);
    EXPECT_FALSE(assistente->isVisible());
    // The wizard and the tabbed pages replace each other: opening one hides the other, and
    // finishing the wizard swaps them back.
    clicar("btnWizard");
    EXPECT_TRUE(assistente->isVisible());
    EXPECT_FALSE(m_tela->paginas()->isVisible());
    EXPECT_EQ(assistente->currentIndex(), 0);
    clicar("btnRevenda");
    EXPECT_EQ(assistente->currentIndex(), 2); // resale skips the taxpayer page
    EXPECT_EQ(m_tela->findChild<QLabel*>(QStringLiteral("lblMotivo"))->text(), QStringLiteral("Produtos para Revenda (ST)"));
    clicar("btnProximo4"); // "Concluir - F12"
    EXPECT_FALSE(assistente->isVisible());
    EXPECT_TRUE(m_tela->paginas()->isVisible());
    // Finishing lands on the items page, and the reason picked by the resale button stays in the
    // note as Motivo 1.
    EXPECT_EQ(nfe::Pagina_Legada(m_tela->nota().pagina), nfe::PaginaLegadaItens);
    EXPECT_EQ(m_tela->nota().wizard.Motivo, 1);
}

TEST_F(PaginasTelaLegada, MotivoAntesDoFechamentoETextosDoDestinatario)
{
    // Muda_Pagina works on the note alone, so the screen follows after atualizarTela.
    nfe::Muda_Pagina(m_tela->nota(), nfe::Pagina_NF_Da_Legada(nfe::PaginaLegadaDestinatario));
    m_tela->atualizarTela();
    EXPECT_EQ(m_tela->paginas()->currentIndex(), 1);
    auto* nome = m_tela->findChild<QLineEdit*>(QStringLiteral("C_NomeCli"));
    ASSERT_NE(nome, nullptr);
    nome->setText(QStringLiteral("JOSE (FILHO)/ME"));
    emit nome->editingFinished();
    // Each bracket and the slash becomes one dot, with no merging of neighbours: ")/" turns into
    // "..".
    EXPECT_EQ(nome->text(), QStringLiteral("JOSE .FILHO..ME"));
    // A taxpayer: the reason is asked before the closing; "Voltar" leaves it unanswered.
    auto* ie = m_tela->findChild<QLineEdit*>(QStringLiteral("C_InscEstRg"));
    // Real key strokes are sent because setText would not emit textEdited. After the digits the
    // indicator index must be 0.
    QTest::keyClicks(ie, QStringLiteral("0731234500196"));
    EXPECT_EQ(m_tela->nota().cab.indiceIndicadorIE, 0);
    QWidget* motivo = m_tela->findChild<QWidget*>(QStringLiteral("pnMotivo"));
    clicar("ProsseguirParaTotais");
    EXPECT_TRUE(motivo->isVisible());
    clicar("btMotivoVoltar");
    EXPECT_FALSE(motivo->isVisible());
    EXPECT_EQ(m_tela->nota().tagMotivo, 0);
    // Going back from the reason panel keeps the recipient page, index 1, so the closing page was
    // not reached.
    EXPECT_EQ(m_tela->paginas()->currentIndex(), 1);
    mensagens().responder(RespSim); // closing with a recipient typed asks
}

// F7 on the recipient page: the municipality look-up; the chosen code names the city and its state.
TEST_F(PaginasTelaLegada, F7EscolheOMunicipioDoDestinatario)
{
    executarSql({ "UPDATE OR INSERT INTO CIDADE (CODIGO_MUNICIPIO_NFE, NOME_MUNICIPIO, NOME_UF) VALUES (5208707, "
                  "'GOIANIA', 'GOIAS') MATCHING (CODIGO_MUNICIPIO_NFE)" });
    nfe::Muda_Pagina(m_tela->nota(), nfe::Pagina_NF_Da_Legada(nfe::PaginaLegadaDestinatario));
    m_tela->nota().cab.cep = QStringLiteral("74110-100"); // typed already: no address service asked
    m_tela->atualizarTela();
    // The choice is queued before F7, so the look-up gets its answer as soon as it asks. The keys
    // are the look-up's field names.
    consultas().escolher({ { QStringLiteral("CdsCidadesCODIGO_MUNICIPIO_NFE"), QStringLiteral("5208707") },
        { QStringLiteral("CdsCidadesNOME_MUNICIPIO"), QStringLiteral("GOIANIA") } });
    // The key goes to the focused control, or to the window itself when nothing has the focus.
    QTest::keyClick(m_tela->focusWidget() ? m_tela->focusWidget() : m_tela.data(), Qt::Key_F7);
    ASSERT_EQ(consultas().registros().size(), 1);
    EXPECT_EQ(consultas().registros()[0].pedido.formulario, QStringLiteral("TF_Cons_Cidades"));
    EXPECT_EQ(m_tela->nota().cab.codigoCidade, QStringLiteral("5208707"));
    EXPECT_EQ(m_tela->nota().cab.cidade, QStringLiteral("GOIANIA"));
    // The queued choice holds a code and a city name but no state, and the table row says GOIAS,
    // so the two-letter GO has to be worked out by the screen.
    EXPECT_EQ(m_tela->nota().cab.estado, QStringLiteral("GO"));
    mensagens().responder(RespSim); // closing with a recipient typed asks
}

} // namespace
} // namespace pellurix
