// Every upgrade step on databases of version 1 whose tables the steps read (cheques and bank movements, purchases,
// receivables and payables, sales and their notes, settings ...) hold 5,000, 20,000 and 80,000 rows each: the time
// of each step and its growth from one size to the next. A step whose reads follow its rows grows about 4 times per 4
// times the rows. Run by hand:
//   build/bench/passos_atualizacao_bench [rows ...]   (default 5000 20000 80000)
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/tests/estrutura/BancoVersao1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <map>
#include <vector>

using namespace pellurix;

namespace {

// Each step's milliseconds on a database of `linhas` rows a table.
std::map<int, double> temposDosPassos(int linhas, QTextStream& saida)
{
    std::map<int, double> tempos;
    const std::function<QString(const QString&)> versao1 = [](const QString& arquivo) {
        return teste::Cria_Banco_Versao_1(arquivo, QFileInfo(arquivo).absolutePath());
    };
    bench::BancoBench banco(versao1);
    QElapsedTimer relogio;
    relogio.start();
    teste::Povoa_Tabelas_Dos_Passos(linhas);
    saida << QStringLiteral("%1 linhas por tabela gravadas em %2 s\n").arg(linhas).arg(relogio.elapsed() / 1000.0, 0, 'f', 1);
    saida.flush();
    relogio.restart();
    const ResultadoAtualizacao r = Atualiza_Estrutura(Passos_Atualizacao(), {}, [&](int versao) {
        tempos[versao] = bench::msDesde(relogio);
        relogio.restart();
    });
    bench::confere(r.situacao == ResultadoAtualizacao::Atualizada,
        QStringLiteral("atualização com %1 linhas: %2 %3").arg(linhas).arg(r.arquivo, r.erro));
    return tempos;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> tamanhos;
    for (int i = 1; i < argc; ++i)
        tamanhos.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (tamanhos.empty())
        tamanhos = { bench::tamanho(5000, 50), bench::tamanho(20000, 200), bench::tamanho(80000, 800) };
    QTextStream saida(stdout);
    std::vector<std::map<int, double>> tempos;
    for (const int linhas : tamanhos)
        tempos.push_back(temposDosPassos(linhas, saida));
    saida << QStringLiteral("passo");
    for (const int linhas : tamanhos)
        saida << QStringLiteral("\t%1 linhas").arg(linhas);
    for (size_t k = 1; k < tamanhos.size(); ++k)
        saida << QStringLiteral("\tx%1").arg(k);
    saida << '\n';
    for (const PassoAtualizacao& p : Passos_Atualizacao()) {
        saida << p.arquivo.left(4);
        for (const auto& t : tempos)
            saida << QStringLiteral("\t%1 ms").arg(t.count(p.versao) ? t.at(p.versao) : -1.0, 0, 'f', 1);
        for (size_t k = 1; k < tempos.size(); ++k) {
            const double antes = tempos[k - 1][p.versao];
            const double depois = tempos[k][p.versao];
            saida << QStringLiteral("\t%1").arg(depois / std::max(antes, 0.1), 0, 'f', 1);
            // Growth judged where the time is the step's own work, above the noise of a few milliseconds. An index
            // built over more rows than the page cache holds grows somewhat faster than them (its sort, its reads);
            // a step that looks each row up against every other grows with their square (16 times per 4 times).
            const double razaoLinhas = double(tamanhos[k]) / tamanhos[k - 1];
            if (!bench::execucaoMinima() && depois > 200)
                bench::confere(depois <= 2.5 * razaoLinhas * antes,
                    QStringLiteral("passo %1 cresce mais que as linhas: %2 ms -> %3 ms").arg(p.arquivo).arg(antes).arg(depois));
        }
        saida << '\n';
    }
    return bench::codigoSaida();
}
