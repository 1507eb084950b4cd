// The random walk of the shop's workstations at scale: 1, 2, 4 and 8 workstations on one Firebird server of its
// own, each walk thousands of steps of every road from a seed taken from the clock, workstations killed at drawn
// moments, the fiscal doubles losing answers and the server killed once per walk. Prints each road's steps and
// steps per second per number of workstations, the kills, the truths checked and every broken truth (with the issue
// that owns it, when one does); a truth broken that no issue owns is shrunk to the shortest schedule that still
// breaks it, printed so it can become a plain test. Run by hand: build/bench/passeio_bench
// (PELLURIX_PASSEIO_SEMENTE: the seed; PELLURIX_PASSEIO_PASSAGENS: the times every road is drawn over before roads are
// drawn at random, default 30; PELLURIX_PASSEIO_RODADAS: rounds per walk, default what the passes take;
// PELLURIX_PASSEIO_ESTACOES: one
// count of workstations instead of 1, 2, 4, 8; PELLURIX_PASSEIO_SEM_ENCOLHER=1: no shrinking;
// PELLURIX_PASSEIO_DIARIO=1: every step and the boxes it showed;
// PELLURIX_PASSEIO_CONFERIR_A_CADA: rounds between the truths' checks, default 100;
// PELLURIX_PASSEIO_BANCO_ANTIGO=1: day 0 on the database an earlier release began, upgraded). A second case walks once
// (at that count, else 4) with registers per operator, each cashier working in his own register;
// PELLURIX_PASSEIO_CAIXA_POR_OPERADOR=1 runs the first case's walks so too.
#include "TamanhoBench.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "testsupport/passeio/CenarioPasseio.h"
#include "testsupport/passeio/Estrada.h"

#include <QDateTime>
#include <cstdio>

namespace pellurix {
namespace {

class PasseioBench : public passeio::CenarioPasseio {
protected:
    PasseioBench()
    {
        retratoNFe = [](LayoutDANFE) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        };
    }

    QStringList caminhar(bool caixaPorOperador, const QList<int>& contagens);
};

QList<int> contagensDeEstacoes()
{
    if (const int n = qEnvironmentVariableIntValue("PELLURIX_PASSEIO_ESTACOES"); n > 0)
        return { n };
    return bench::execucaoMinima() ? QList<int> { 2 } : QList<int> { 1, 2, 4, 8 };
}

// The walks of a day 0, one per count of workstations; the faults they found, in Portuguese.
QStringList PasseioBench::caminhar(bool caixaPorOperador, const QList<int>& contagens)
{
    passeio::DiaZeroPasseio diaZero;
    diaZero.esperarDisco = true; // the server is killed once per walk
    diaZero.caixaPorOperador = caixaPorOperador;
    diaZero.bancoAntigo = qEnvironmentVariableIntValue("PELLURIX_PASSEIO_BANCO_ANTIGO") == 1;
    prepararPasseio(diaZero);
    if (HasFatalFailure() || IsSkipped())
        return {};
    const quint32 semente = qEnvironmentVariableIsSet("PELLURIX_PASSEIO_SEMENTE")
        ? qEnvironmentVariable("PELLURIX_PASSEIO_SEMENTE").toUInt()
        : (bench::execucaoMinima() ? 20261217u : quint32(QDateTime::currentMSecsSinceEpoch()));
    // Every road drawn `passagens` times over first (30 by hand), the rounds as many as that takes unless given.
    const int estradas = int(passeio::estradasDoPasseio().size());
    const int passagens = qEnvironmentVariableIntValue("PELLURIX_PASSEIO_PASSAGENS") > 0
        ? qEnvironmentVariableIntValue("PELLURIX_PASSEIO_PASSAGENS")
        : bench::tamanho(30, 1);
    const int rodadas = qEnvironmentVariableIntValue("PELLURIX_PASSEIO_RODADAS") > 0
        ? qEnvironmentVariableIntValue("PELLURIX_PASSEIO_RODADAS")
        : bench::tamanho(estradas * passagens * 2 / 3 + 10, estradas);
    QStringList faltas;
    for (const int estacoes : contagens) {
        passeio::OpcoesSorteio sorteio = opcoesDeSorteio(estacoes, rodadas);
        sorteio.passagens = passagens;
        sorteio.porMilMortes = 10;
        sorteio.porMilPerdas = 20;
        sorteio.matarServidor = true;
        const passeio::Roteiro roteiro = passeio::sortearRoteiro(semente + quint32(estacoes), sorteio);
        passeio::OpcoesPasseio opcoes;
        // Checked often, a fault is found before a later step hides it; less often, the walk runs faster.
        opcoes.conferirACada = qEnvironmentVariableIntValue("PELLURIX_PASSEIO_CONFERIR_A_CADA") > 0
            ? qEnvironmentVariableIntValue("PELLURIX_PASSEIO_CONFERIR_A_CADA")
            : 100;
        const passeio::ResultadoPasseio r = rodarRoteiro(roteiro, opcoes);
        if (qEnvironmentVariableIsSet("PELLURIX_PASSEIO_DIARIO"))
            std::printf("%s\n", qPrintable(r.diario()));
        std::printf(
            "%d estação(ões), semente %u: %lld passos em %.1f s, %d estações mortas, servidor morto %d vez(es), "
            "%d verdades conferidas%s\n",
            estacoes, roteiro.semente, static_cast<long long>(r.passos.size()), double(r.ms) / 1000.0, r.mortes,
            r.servidorMorto, r.conferencias, caixaPorOperador ? ", caixa por operador" : "");
        std::printf("%s\n%s\n", qPrintable(r.contagens()), qPrintable(r.contagemDosEncontros(sorteio.encontros)));
        // A road that mostly hears "no" walks nowhere: a third of its draws done, and 10 done where it was drawn 30
        // times over (the smoke run only proves the walk runs).
        const QStringList abaixo = bench::execucaoMinima() ? QStringList() : r.abaixoDoPiso(passagens >= 30 ? 10 : 1);
        for (const QString& a : abaixo)
            std::printf("  %s\n", qPrintable(a));
        for (const passeio::VerdadeQuebrada& q : r.quebradas) {
            std::printf("  verdade %s quebrada (rodada %d)%s\n    %s\n", qPrintable(q.nome), q.rodada,
                q.dona.isEmpty() ? "" : qPrintable(QStringLiteral(", falha conhecida de \"%1\"").arg(q.dona)),
                qPrintable(q.textos.join(QStringLiteral("\n    "))));
            if (q.dona.isEmpty() && !qEnvironmentVariableIsSet("PELLURIX_PASSEIO_SEM_ENCOLHER")
                && !bench::execucaoMinima()) {
                const passeio::Roteiro menor = encolher(roteiro, q.nome, opcoes);
                std::printf("  roteiro mais curto que ainda a quebra (%d passos):\n%s\n", menor.passos(),
                    qPrintable(menor.texto()));
            }
        }
        for (const QString& p : r.proibidas)
            std::printf("  %s\n", qPrintable(p));
        for (auto it = r.proibidasConhecidas.cbegin(); it != r.proibidasConhecidas.cend(); ++it)
            std::printf("  %lld caixa(s) proibida(s), falha conhecida de \"%s\", por exemplo:\n    %s\n",
                static_cast<long long>(it.value().size()), qPrintable(it.key()), qPrintable(it.value().first()));
        std::fflush(stdout);
        if (!r.faltas().isEmpty() || !abaixo.isEmpty())
            faltas << QStringLiteral("%1 estação(ões), semente %2:").arg(estacoes).arg(roteiro.semente) << r.faltas()
                   << abaixo;
    }
    return faltas;
}

TEST_F(PasseioBench, Passeio)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const QStringList faltas
        = caminhar(qEnvironmentVariableIntValue("PELLURIX_PASSEIO_CAIXA_POR_OPERADOR") == 1, contagensDeEstacoes());
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// The registers per operator: each cashier opens, books into and closes his own.
TEST_F(PasseioBench, CaixaPorOperador)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const int estacoes = qEnvironmentVariableIntValue("PELLURIX_PASSEIO_ESTACOES") > 0
        ? qEnvironmentVariableIntValue("PELLURIX_PASSEIO_ESTACOES")
        : (bench::execucaoMinima() ? 2 : 4);
    const QStringList faltas = caminhar(true, { estacoes });
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PasseioBench, DISABLED_Estacao)
{
    estacaoDoPasseio();
}

} // namespace
} // namespace pellurix
