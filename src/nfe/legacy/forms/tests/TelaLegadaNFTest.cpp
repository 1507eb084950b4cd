/*
 * Checks how the previous entry screen opens, refuses to open, saves and reads the manager's
 * answer. A services double is handed over by a factory when the window is built, and the fixture
 * keeps a plain pointer to it to set replies and read counters. For that reason abrir() comes
 * before any use of m_servicos. The save test makes the double press F12 from inside the save,
 * which stands for a second key press arriving before the first has ended.
 */
#include "nfe/legacy/QuadroLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// A key as the user presses it: to the control that has the focus.
void teclaLegada(QWidget* tela, Qt::Key k)
{
    QTest::keyClick(tela->focusWidget() ? tela->focusWidget() : tela, k);
}

// The previous family's services with a save that counts its calls and may press F12 again inside itself.
class ServicosLegadosContados : public nfe::ServicosEntradaLegado {
public:
    int gravacoes = 0;
    // Null by default, so a save presses no key unless a test sets the window here.
    QWidget* tela = nullptr;
    QString resposta = QStringLiteral("|CHAVE_TAB=0=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|");
    bool gravarNF(nfe::NotaEntrada&) override
    {
        // The key is pressed on the first call alone. If the screen let the second save through,
        // the count would stop at 2 instead of recursing without end.
        if (++gravacoes == 1 && tela)
            teclaLegada(tela, Qt::Key_F12);
        return true;
    }
    QString gerenciadorNF(nfe::NotaEntrada&) override { return resposta; }
};

class TelaLegadaNF : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
        TF_NFW010_Dados_Entra::definirServicos([this] {
            auto s = std::make_unique<ServicosLegadosContados>();
            // The returned unique_ptr hands ownership over, so this pointer is a view that must
            // not be used after the services are destroyed.
            m_servicos = s.get();
            return s;
        });
    }
    void TearDown() override
    {
        if (m_tela)
            m_tela->close();
        QApplication::processEvents();
        // The factory captures this fixture by pointer, so it must be withdrawn before the fixture
        // goes away.
        TF_NFW010_Dados_Entra::definirServicos({});
        BancoTeste::TearDown();
    }
    TF_NFW010_Dados_Entra* abrir()
    {
        m_tela = new TF_NFW010_Dados_Entra();
        m_tela->show();
        QApplication::processEvents();
        return m_tela;
    }
    QPointer<TF_NFW010_Dados_Entra> m_tela;
    ServicosLegadosContados* m_servicos = nullptr;
};

TEST_F(TelaLegadaNF, AbreNaAbaDeItensETabsSoPorCodigo)
{
    TF_NFW010_Dados_Entra* tela = abrir();
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("Operacao"))->text(), QStringLiteral("INCLUINDO"));
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("Nr_NF_Atual"))->text(), QStringLiteral("ESTA NF=1"));
    EXPECT_TRUE(tela->findChild<QWidget*>(QStringLiteral("PanelTutoriais"))->isVisible());
    QTabBar* abas = tela->paginas()->tabBar();
    // A click on the third tab must change neither the current page nor the note, and must raise
    // no message.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(2).center());
    EXPECT_EQ(tela->paginas()->currentIndex(), 0);
    EXPECT_EQ(nfe::Pagina_Legada(tela->nota().pagina), nfe::PaginaLegadaItens);
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(TelaLegadaNF, SemUFDoEmitenteAvisaEFecha)
{
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QString(), QStringLiteral("N"));
    // The reply is queued before opening, since the warning comes up while abrir() is still
    // running or in the events right after it.
    mensagens().responder(RespOK);
    abrir();
    QApplication::processEvents();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF EMITENTE")));
    // Closing may destroy the window or just hide it; both count as closed.
    EXPECT_TRUE(m_tela.isNull() || !m_tela->isVisible());
}

TEST_F(TelaLegadaNF, DoisF12RapidosGravamUmaVez)
{
    TF_NFW010_Dados_Entra* tela = abrir();
    // Set after abrir(), because the double does not exist until the window asks the factory for
    // it.
    m_servicos->tela = tela;
    nfe::Muda_Pagina(tela->nota(), nfe::Pagina_NF_Da_Legada(nfe::PaginaLegadaFechamento));
    tela->atualizarTela();
    teclaLegada(tela, Qt::Key_F12);
    EXPECT_EQ(m_servicos->gravacoes, 1);
    // The busy flag must be down again after the save, or a later F12 would be taken for a
    // repeated one.
    EXPECT_FALSE(tela->nota().bOcupado);
}

TEST_F(TelaLegadaNF, RespostaDoGerenciadorSemOperacaoNaoMexe)
{
    TF_NFW010_Dados_Entra* tela = abrir();
    // The key part yields 42 and is taken into the note. The operation part holds the text
    // C_Operacao, which is no operation, so mode and page stay as they were.
    m_servicos->resposta = QStringLiteral("|CHAVE_TAB=42=CHAVE_TAB| |OPERACAO=C_Operacao=OPERACAO|");
    tela->BtnGerenciadorNFsClick();
    EXPECT_EQ(tela->nota().chaveVendaNFe, 42);
    EXPECT_EQ(tela->nota().cab.modoEdicao, QStringLiteral("INCLUINDO"));
    EXPECT_EQ(tela->paginas()->currentIndex(), 0);
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

} // namespace
} // namespace pellurix
