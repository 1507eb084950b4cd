// Saving an NF-e of 100 items and 3 instalments through the NF save (discounts spread, lock, key and number
// check, header and fiscal rows, items with stock and variant look-ups, plans and receivables, origin and
// last-number marks), against the floor: the same inserts and updates as bare bound statements in one
// transaction. Run by hand:
//   nfe_gravacao_bench [NFs per round]
#include "BancoBench.h"
#include "NFGravacaoBench.h"
#include "nfe/emission/GravacaoNF.h"
#include "nfe/entry/EnvioNF.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

using namespace pellurix;
using nfe::NotaEntrada;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : bench::tamanho(10, 1);
    bench::BancoBench banco;
    sessao().iCodigoUsuario = 1;
    bench::prepararBancoNFGravacao();
    nfe::LogGravacaoNFe log(QString(), QString(), false);
    nfe::OpcoesGravacaoNF opcoes;
    opcoes.aviso = [](const QString&) {};
    const auto nu1 = [&](int i) { bench::gravarNuNFGravacao(bench::notaNFGravacao(i), i); };
    const auto salvo1 = [&](int i) {
        NotaEntrada nf = bench::notaNFGravacao(i);
        bench::confere(nfe::GravarNF(nf, false, log, {}, opcoes), QStringLiteral("NF %1 gravada").arg(i));
    };
    const auto [nu, salvo] = bench::melhoresPorDocumento(n, nu1, salvo1);
    std::printf("NF-e of %d items, 3 instalments, embedded database, best of 5 rounds of %d NFs:\n", bench::kItensNFGravacao, n);
    std::printf("  bare inserts/updates  %8.2f ms per NF\n", nu);
    std::printf("  GravarNF              %8.2f ms per NF\n", salvo);
    std::printf("  ratio                 %8.2f\n", salvo / nu);
    return bench::codigoSaida();
}
