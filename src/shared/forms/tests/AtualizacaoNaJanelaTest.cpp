// The start's upgrade under the program's own progress window: the user's "Cancelar" (or Esc) in it stops the upgrade
// between two steps.
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/forms/Espera.h"
#include "shared/forms/JanelasCompartilhadas.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "testsupport/AmbienteTeste.h"

#include <QPushButton>
#include <QTest>

namespace pellurix {
namespace {

class AtualizacaoNaJanela : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        registrarJanelasCompartilhadas();
        // Registering the windows puts the program's own box in place of the scripted one, which it frees.
        trocarMensagens(std::make_unique<MensagensRoteirizadas>());
    }
    void TearDown() override
    {
        Fecha_TEFAguardeProgres();
        BancoTeste::TearDown();
    }
    // Steps numbered after the database's own version, each adding one column.
    static std::vector<PassoAtualizacao> passos(int quantos)
    {
        std::vector<PassoAtualizacao> lista;
        for (int v = Versao_Estrutura_Banco() + 1, n = 0; n < quantos; ++v, ++n)
            lista.push_back({ v, QStringLiteral("%1_teste.sql").arg(v, 4, 10, QLatin1Char('0')),
                QStringLiteral("ALTER TABLE FILIAIS ADD TESTE_%1 INTEGER;").arg(v) });
        return lista;
    }
};

// The window's button and its Esc, each pressed while the first of three steps runs: that step ends whole, the others
// wait for the next start, and the database stays at the version it reached.
TEST_F(AtualizacaoNaJanela, CancelarOuEscParaEntrePassos)
{
    for (const bool esc : { false, true }) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        const int inicial = Versao_Estrutura_Banco();
        const ResultadoAtualizacao r = Atualiza_Estrutura(passos(3), {}, [esc](int) {
            TF_TEFAguardeProgres* janela = F_TEFAguardeProgres();
            ASSERT_NE(janela, nullptr) << "the upgrade shows its progress";
            if (esc)
                QTest::keyClick(janela, Qt::Key_Escape);
            else
                QTest::mouseClick(janela->SpeedButton1, Qt::LeftButton);
        });
        EXPECT_EQ(r.situacao, ResultadoAtualizacao::Interrompida);
        EXPECT_EQ(r.aplicados, 1);
        EXPECT_EQ(Versao_Estrutura_Banco(), inicial + 1);
    }
}

} // namespace
} // namespace pellurix
