/*
 * Checks the entry screen's save and its way to the correction letter, without contacting a web
 * service. The screen gets its services from a factory that hands out a recorder of emission
 * steps, so the first test can count the steps and follow the pages. The second test reaches the
 * letter's notice by two roads, the screen's combo box and the target registered for the menu, and
 * tries both before and after granting the access right. Hooks and the session user are shared
 * with other tests and are put back at the end.
 */
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/emission/forms/TF_NF999_CCe_Aviso.h"
#include "nfe/emission/forms/TelasGerenciadorNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace pellurix::nfe {
namespace {

// The save as the entry screen's service, with recording emission steps.
class ServicosDaTelaGravacao : public ServicosEmissaoNF {
public:
    // The recorder is borrowed, not owned: it belongs to the fixture and has to outlive every
    // service built on it.
    explicit ServicosDaTelaGravacao(PassosGravados* passos)
        : m_passos(passos)
    {
    }
    // Each service instance returns the same recorder, so the steps add up in one place whichever
    // instance runs them.
    PassosEmissaoNF& passosEmissao() override { return *m_passos; }

private:
    PassosGravados* m_passos;
};

class TelaGravacaoNF : public BaseGravacaoNF {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("90"), QStringLiteral("N"));
        // The lambda reaches the recorder through the fixture, so TearDown has to remove it.
        TF_NF010_Dados_Entra::definirServicos([this] { return std::make_unique<ServicosDaTelaGravacao>(&passos); });
    }
    void TearDown() override
    {
        // The screen is closed and its pending events run while the factory and the recorder still
        // exist.
        if (m_tela)
            m_tela->close();
        QApplication::processEvents();
        TF_NF010_Dados_Entra::definirServicos(nullptr);
        BaseGravacaoNF::TearDown();
    }
    PassosGravados passos;
    QPointer<TF_NF010_Dados_Entra> m_tela;
};

// "Gravar F12" on the closing page: checked, saved, sent through every step, the send page shown; its
// "OK" brings a blank NF back.
TEST_F(TelaGravacaoNF, GravaEnviaEVoltaParaUmaNFNova)
{
    escolha = EscolhaEnvioNF::Enviar;
    m_tela = new TF_NF010_Dados_Entra();
    m_tela->show();
    QApplication::processEvents();
    // Replacing the NF does not touch the widgets; the page change and the refresh that follow
    // bring the screen in line with it.
    m_tela->nota() = notaExemplo();
    Muda_Pagina(m_tela->nota(), PaginaFechamento);
    m_tela->atualizarTela();
    m_tela->findChild<QPushButton*>(QStringLiteral("BtnGravar"))->click();
    QApplication::processEvents();

    EXPECT_EQ(m_tela->paginas()->currentIndex(), int(PaginaEnvio));
    // Seven recorded calls mean that the whole chain of steps ran.
    EXPECT_EQ(passos.chamados.size(), 7);
    const qint64 chave = m_tela->nota().chaveVendaNFe;
    ASSERT_GT(chave, 0);
    EXPECT_EQ(contar("VEN_ITENS", chave), 2);
    // Comparing the entire list also proves that no other dialog appeared.
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("NF-e de Número 77 foi gravado com sucesso!") });

    m_tela->findChild<QPushButton*>(QStringLiteral("BtFecharMensagensRecebidasWS"))->click();
    QApplication::processEvents();
    // The blank NF shows in the model as an empty item list, and the screen must also have left
    // the send page.
    EXPECT_TRUE(m_tela->nota().itens.isEmpty());
    EXPECT_NE(m_tela->paginas()->currentIndex(), int(PaginaEnvio));
}

// "02 - Carta de Correção" of the other functions shows the letter's notice to a user with the right NFE_CCE;
// without it (and nobody authorising) nothing opens, and the menu's target asks the same right.
TEST_F(TelaGravacaoNF, OutrasFuncoesAbremOAvisoDaCartaDeCorrecaoComODireito)
{
    std::function<void()> alvoMenu;
    // Registration offers each screen by name with the function that opens it; only the notice's
    // function is kept, to be called later as the menu would.
    registrarTelasGerenciadorNF([&](const QString& nome, std::function<void()> abrir) {
        if (nome == QLatin1String("TF_NF999_CCe_Aviso"))
            alvoMenu = std::move(abrir);
    });
    // Calling an empty function would throw, so the test stops here if the name was not
    // registered.
    ASSERT_TRUE(alvoMenu);
    // User 7 starts without a row for NFE_CCE in ACESSOS, which is the refusal case.
    executarSql({ "UPDATE OR INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (7, 'MARIA', 1, 'N') "
                  "MATCHING (CODIGO)" });
    const int usuario = sessao().iCodigoUsuario;
    sessao().iCodigoUsuario = 7;
    m_tela = new TF_NF010_Dados_Entra();
    m_tela->show();
    QApplication::processEvents();
    auto* outras = m_tela->findChild<QComboBox*>(QStringLiteral("CB_OutrasFuncoes"));
    ASSERT_NE(outras, nullptr);
    const int carta = outras->findText(QString::fromUtf8("02 - Carta de Correção"));
    // findText gives -1 for a missing entry, and this index is sent with the signal below.
    ASSERT_GE(carta, 0);
    // Which window was modal once the item ran; closed at once.
    const auto avisosAbertos = [&](const std::function<void()>& acao) {
        int avisos = 0;
        // Queued before the action, since an open notice blocks it until this timer rejects the
        // window. When nothing opens, the timer fires in the processEvents call after the action
        // and the count stays 0; that call also keeps it from firing after the counter has gone
        // out of scope.
        QTimer::singleShot(0, [&avisos] {
            if (auto* aviso = qobject_cast<TF_NF999_CCe_Aviso*>(QApplication::activeModalWidget())) {
                ++avisos;
                aviso->reject();
            }
        });
        acao();
        QApplication::processEvents();
        return avisos;
    };
    // Emitted by hand because selecting an index from code does not raise activated, which Qt
    // sends only for a user's choice.
    const auto escolheCarta = [&] { emit outras->activated(carta); };

    entradas().cancelar(); // nobody authorises
    // One cancelled authorisation for each of the two attempts, the combo box and the menu.
    entradas().cancelar();
    EXPECT_EQ(avisosAbertos(escolheCarta), 0);
    EXPECT_EQ(avisosAbertos(alvoMenu), 0);
    // Two requests prove that both roads asked for the right; the size is asserted before the
    // first one is read.
    ASSERT_EQ(entradas().registros().size(), 2);
    EXPECT_EQ(entradas().registros()[0].pedido.formulario, QStringLiteral("F_AutorizaAcesso"));
    // Only the right changes between the two rounds, so the notice now opening is due to it.
    executarSql(
        { "INSERT INTO ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) VALUES (9001, 7, 'NFE_CCE', 1)" });
    EXPECT_EQ(avisosAbertos(escolheCarta), 1);
    // The combo box is left with no entry selected after the function has run.
    EXPECT_EQ(outras->currentIndex(), -1);
    EXPECT_EQ(avisosAbertos(alvoMenu), 1);
    // Never the "not available" box of a service missing.
    EXPECT_FALSE(mensagens().exibiu(QString::fromUtf8("ainda não está disponível")));

    // The user and the hooks are global state, so later tests must find them as they were or
    // empty.
    sessao().iCodigoUsuario = usuario;
    definirAvisoCartaCorrecao({});
    definirAberturaGerenciadorNF({});
    definirEsperaNF({});
    acoesFiscaisConsulta().inutilizarNFe = {};
}

} // namespace
} // namespace pellurix::nfe
