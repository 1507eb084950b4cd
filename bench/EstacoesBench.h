#pragma once

// Saves per second by 1, 2, 4 and 8 workstations at once (1 and 2 in the smoke run) on a Firebird server of the
// bench's own. `Base` is a fixture of several workstations (EstacoesServidor); its suite holds the case
// `DISABLED_EstacaoDoBench`, one workstation saving back to back as many documents as it is told.
#include "TamanhoBench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pellurix::bench {

template <class Base> class VazaoEstacoes : public Base {
protected:
    // Each round's throughput and its ratio to one workstation, printed as "<n> estação(ões) x <k> <documentos>";
    // `feitos` counts the documents saved in all rounds. `depoisDaRodada`, when given, prints what the bench checks
    // of each round after its line. Call under ASSERT_NO_FATAL_FAILURE.
    void medirVazao(int porEstacao, const char* documentos, const std::function<void(int)>& depoisDaRodada = {})
    {
        double umaEstacao = 0;
        for (const int estacoes : { 1, 2, 4, 8 }) {
            if (estacoes > tamanho(8, 2))
                break;
            const QString largada = this->pasta(QStringLiteral("largada%1").arg(estacoes));
            std::vector<std::unique_ptr<QProcess>> processos;
            for (int i = 0; i < estacoes; ++i) {
                processos.push_back(
                    this->estacao(QStringLiteral("DISABLED_EstacaoDoBench"), QString(), largada, porEstacao));
                ASSERT_TRUE(processos.back()->waitForStarted(10000));
            }
            ASSERT_TRUE(this->esperarProntas(largada, processos.size())) << "the workstations did not connect";
            QElapsedTimer relogio;
            relogio.start();
            this->largar(largada);
            for (auto& p : processos) {
                ASSERT_TRUE(p->waitForFinished(600000));
                EXPECT_EQ(p->exitCode(), 0);
            }
            const double porSegundo = estacoes * porEstacao * 1000.0 / double(relogio.elapsed());
            if (estacoes == 1)
                umaEstacao = porSegundo;
            feitos += estacoes * porEstacao;
            std::printf("%d estação(ões) x %d %s: %6.1f %s/s (%4.2f x uma estação)\n", estacoes, porEstacao, documentos,
                porSegundo, documentos, porSegundo / umaEstacao);
            if (depoisDaRodada)
                depoisDaRodada(estacoes);
            std::fflush(stdout);
        }
    }

    int feitos = 0;
};

} // namespace pellurix::bench
