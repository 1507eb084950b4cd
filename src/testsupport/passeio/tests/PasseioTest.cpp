#include "dfe/printing/ui/DANFeRL.h"
#include "testsupport/passeio/CenarioPasseio.h"
#include "testsupport/passeio/Estrada.h"

#include <iostream>

namespace pellurix {
namespace {

class Passeio : public passeio::CenarioPasseio {
protected:
    Passeio()
    {
        retratoNFe = [](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        };
    }

    // A short walk of the suite: every road drawn at least once, workstations killed now and then, the truths
    // checked at quiet points and at the end; those another issue owns are left out by name until they hold.
    void caminhar(int estacoes, quint32 semente, int rodadas)
    {
        PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
        prepararPasseio();
        if (HasFatalFailure() || IsSkipped())
            return;
        passeio::OpcoesSorteio sorteio = opcoesDeSorteio(estacoes, rodadas);
        sorteio.porMilMortes = 30;
        const passeio::Roteiro roteiro = passeio::sortearRoteiro(semente, sorteio);
        passeio::OpcoesPasseio opcoes;
        opcoes.conferirACada = 20;
        opcoes.foraDoConjunto = passeio::verdadesConhecidas();
        const passeio::ResultadoPasseio r = rodarRoteiro(roteiro, opcoes);
        if (qEnvironmentVariableIsSet("PELLURIX_PASSEIO_DIARIO"))
            std::cout << r.diario().toStdString() << "\n";
        std::cout << r.contagens().toStdString() << "\n"
                  << r.passos.size() << " passos, " << r.mortes << " estações mortas, " << r.conferencias
                  << " verdades conferidas em " << r.ms << " ms\n";
        for (const passeio::Estrada& e : passeio::estradasDoPasseio()) {
            EXPECT_GT(r.porEstrada.value(e.nome).passos(), 0) << "estrada nunca sorteada: " << e.nome.toStdString();
        }
        EXPECT_TRUE(r.faltas().isEmpty()) << "semente " << semente << ":\n"
                                          << r.faltas().join(QLatin1Char('\n')).toStdString() << "\n\nroteiro:\n"
                                          << roteiro.texto().toStdString();
    }
};

TEST_F(Passeio, DuasEstacoes)
{
    caminhar(2, 20261217, 60);
}

TEST_F(Passeio, QuatroEstacoes)
{
    caminhar(4, 20261218, 60);
}

TEST_F(Passeio, DISABLED_Estacao)
{
    estacaoDoPasseio();
}

} // namespace
} // namespace pellurix
