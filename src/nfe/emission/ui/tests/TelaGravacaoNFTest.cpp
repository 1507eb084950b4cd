/*
 * Saves an NF through the entry form's own buttons and checks the page shown, the stored rows and
 * the message. The form gets its services from a factory installed in SetUp, which hands out
 * objects that all point at the fixture's one recorder, so the test can count the emission steps
 * after the click.
 */
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "shared/config/Configuracao.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace pellurix::nfe {
namespace {

// The save as the entry screen's service, with recording emission steps.
class ServicosDaTela : public ServicosEmissaoNF {
public:
    // Borrows the recorder; the fixture owns it and must outlive the service.
    explicit ServicosDaTela(PassosGravados* passos)
        : m_passos(passos)
    {
    }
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
        // The lambda captures this fixture, which is why TearDown has to take the factory out
        // again.
        TF_NF010_Dados_Entra::definirServicos([this] { return std::make_unique<ServicosDaTela>(&passos); });
    }
    void TearDown() override
    {
        // The QPointer turns null once the form is deleted, so close() reaches a live form only.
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
    // Answer chosen before the click, since the save runs inside it.
    escolha = EscolhaEnvioNF::Enviar;
    m_tela = new TF_NF010_Dados_Entra();
    m_tela->show();
    QApplication::processEvents();
    m_tela->nota() = notaExemplo();
    Muda_Pagina(m_tela->nota(), PaginaFechamento);
    m_tela->atualizarTela();
    m_tela->findChild<QPushButton*>(QStringLiteral("BtnGravar"))->click();
    QApplication::processEvents();

    EXPECT_EQ(m_tela->paginas()->currentIndex(), int(PaginaEnvio));
    EXPECT_EQ(passos.chamados.size(), 7);
    const qint64 chave = m_tela->nota().chaveVendaNFe;
    // Stops here without a key, because the item count below queries by it.
    ASSERT_GT(chave, 0);
    EXPECT_EQ(contar("VEN_ITENS", chave), 2);
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("NF-e de Número 77 foi gravado com sucesso!") });

    m_tela->findChild<QPushButton*>(QStringLiteral("BtFecharMensagensRecebidasWS"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(m_tela->nota().itens.isEmpty());
    EXPECT_NE(m_tela->paginas()->currentIndex(), int(PaginaEnvio));
}

} // namespace
} // namespace pellurix::nfe
