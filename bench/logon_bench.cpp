// Logon by password alone among 200 users (keyed tag narrows to one row, then one slow hash) against one
// bare hash computation, on a fresh copy of the demo database. Run by hand: build/bench/logon_bench
#include "BancoBench.h"
#include "TamanhoBench.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/seguranca/Senhas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <thread>
#include <vector>

using namespace pellurix;

namespace {
const int kUsuarios = bench::tamanho(200, 4);
const int kRodadas = bench::tamanho(10, 2);

// Maps a FUNCIONA code, not a vector index, to its password: code 100 gives 791900, so
// "SENHA791900X". Distinct codes give distinct passwords, so a lookup by password can be checked
// against a single expected user.
QString senhaDe(int usuario)
{
    return QStringLiteral("SENHA%1X").arg(usuario * 7919);
}

// Takes its own copy, so sorting leaves the caller's samples in measured order. The list must not
// be empty. With an even count it returns the upper middle value: for 10 samples, the sixth
// smallest.
qint64 mediana(std::vector<qint64> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;

    // 200 users with their own salted hashes (computed on every core: 200 slow hashes take a while).
    Indice_Senha(QStringLiteral("aquece")); // creates the installation key before the threads read it
    std::vector<QString> hashes(kUsuarios);
    std::vector<QString> indices(kUsuarios);
    std::vector<std::thread> trabalhadores;
    // hardware_concurrency() may return 0 when the count is unknown; without the floor of 1 no
    // thread would start and the hashes would stay empty.
    const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < nucleos; ++t)
        trabalhadores.emplace_back([&, t] {
            // Each thread strides by the thread count from its own offset: with 8 threads, thread
            // 1 fills 1, 9, 17. No element is shared and the vector is already full size, so no
            // lock is needed.
            for (int i = int(t); i < kUsuarios; i += int(nucleos))
                hashes[i] = Gera_Hash_Senha(senhaDe(i + 100));
        });
    // Every hash must be finished before the inserts below read the vector.
    for (auto& t : trabalhadores)
        t.join();
    for (int i = 0; i < kUsuarios; ++i)
        indices[i] = Indice_Senha(senhaDe(i + 100));
    QSqlDatabase db = banco();
    db.transaction();
    for (int i = 0; i < kUsuarios; ++i) {
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("insert into FUNCIONA (CODIGO, NOME, FILIAL, SENHA, SENHA_INDICE) values (?,?,1,?,?)"));
        q.addBindValue(i + 100);
        q.addBindValue(QStringLiteral("USUARIO %1").arg(i + 100));
        q.addBindValue(hashes[i]);
        q.addBindValue(indices[i]);
        q.exec();
    }
    db.commit();

    // Warm both paths once, then alternate.
    const int meio = kUsuarios / 2;
    Localiza_Usuario_Por_Senha(senhaDe(100 + meio));
    Confere_Hash_Senha(senhaDe(100 + meio), hashes[size_t(meio)]);
    std::vector<qint64> logon;
    std::vector<qint64> errada;
    std::vector<qint64> nua;
    bool certos = true;
    for (int r = 0; r < kRodadas; ++r) {
        // The step of 37 spreads the rounds over the users: with 200 users, round 6 gives 222 %
        // 200 = 22, so user 122.
        const int usuario = 100 + (r * 37) % kUsuarios;
        QElapsedTimer relogio;
        relogio.start();
        certos = certos && Localiza_Usuario_Por_Senha(senhaDe(usuario)) == usuario;
        logon.push_back(relogio.nsecsElapsed());
        relogio.restart();
        certos = certos && !Localiza_Usuario_Por_Senha(QStringLiteral("NAOEXISTE%1").arg(r));
        errada.push_back(relogio.nsecsElapsed());
        relogio.restart();
        // Codes start at 100, so user 122 has its hash at index 22. The result is dropped because
        // only the time matters here.
        Confere_Hash_Senha(senhaDe(usuario), hashes[usuario - 100]);
        nua.push_back(relogio.nsecsElapsed());
    }
    const double ms = 1e6;
    QTextStream saida(stdout);
    saida << "logon among " << kUsuarios << " users (median of " << kRodadas << "): " << mediana(logon) / ms << " ms\n"
          << "wrong password (median): " << mediana(errada) / ms << " ms\n"
          << "one bare PBKDF2-HMAC-SHA256 check (" << Iteracoes_Hash_Senha()
          << " iterations, median): " << mediana(nua) / ms << " ms\n"
          << "ratio logon / bare hash: " << double(mediana(logon)) / double(mediana(nua)) << "\n"
          << "all logons found the right user: " << (certos ? "yes" : "NO") << "\n";
    // The exit status reflects the lookups' answers, not the timings.
    return certos ? 0 : 1;
}
