// Saving an NF-e of 100 items and 3 instalments through the previous NF-e screen's "Gravar F12" (closing
// checks, the shared save, the form laid out for the next NF) against the current save of the same NF
// (GravarNF: target ratio at most 1.05) and against that save's bare statements (at most 1.5). Run by hand:
//   nfe_gravacao_legada_bench [NFs per round]
#include "BancoBench.h"
#include "NFGravacaoBench.h"
#include "nfe/emission/GravacaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "platform/Relogio.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

using namespace pellurix;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : bench::tamanho(10, 1);
    bench::BancoBench banco;
    sessao().iCodigoUsuario = 1;
    bench::prepararBancoNFGravacao();
    ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("90"), QStringLiteral("N"));
    plataforma::fixarRelogio(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
    nfe::LogGravacaoNFe log(QString(), QString(), false);
    nfe::OpcoesGravacaoNF opcoes;
    opcoes.aviso = [](const QString&) {};
    nfe::ServicosEntradaLegado legado;
    // Each road its own range of numbers, so that no save finds its number taken.
    const auto nu1 = [&](int i) { bench::gravarNuNFGravacao(bench::notaNFGravacao(i), i); };
    const auto atual = [&](int base) {
        return [&, base](int i) {
            nfe::NotaEntrada nf = bench::notaNFGravacao(base + i);
            bench::confere(nfe::GravarNF(nf, false, log, {}, opcoes), QStringLiteral("NF %1 gravada").arg(base + i));
        };
    };
    const auto legado1 = [&](int i) {
        nfe::NotaEntrada nf = bench::notaNFGravacao(200000 + i);
        nf.politica = legado.politica();
        bench::confere(legado.gravarNF(nf), QStringLiteral("NF %1 gravada pela tela anterior").arg(200000 + i));
    };
    const auto [nu, salvoNu] = bench::melhoresPorDocumento(n, nu1, atual(0));
    const auto [salvo, legada] = bench::melhoresPorDocumento(n, atual(100000), legado1);
    std::printf("NF-e of %d items, 3 instalments, embedded database, best of 5 rounds of %d NFs:\n",
        bench::kItensNFGravacao, n);
    std::printf("  bare inserts/updates          %8.2f ms per NF\n", nu);
    std::printf("  GravarNF                      %8.2f ms per NF (%.2f against its own round)\n", salvo, salvoNu);
    std::printf("  previous screen's Gravar F12  %8.2f ms per NF\n", legada);
    std::printf("  ratio to GravarNF             %8.2f\n", legada / salvo);
    std::printf("  ratio to bare                 %8.2f\n", legada / nu);
    plataforma::fixarRelogio({});
    return bench::codigoSaida();
}
