// 1,000 logged inserts in one transaction through the data layer, against the same inserts made with a
// bare QSqlQuery, on a fresh copy of the demo database. Run by hand: build/bench/dados_bench
#include "BancoBench.h"
#include "TamanhoBench.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pellurix;

namespace {
const int kLinhas = bench::tamanho(1000, 5);
const int kRodadas = bench::tamanho(5, 1);

qint64 viaCamadaDeDados(int base)
{
    QElapsedTimer relogio;
    relogio.start();
    UnidadeDeTrabalho unidade;
    for (int i = 0; i < kLinhas; ++i)
        InsereRegisto(QStringLiteral("BENCH"),
            { QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR") },
            { base + i, QStringLiteral("PRODUTO DE TESTE Nº %1").arg(i),
                QVariant::fromValue(Decimal::fromUnidades(i * 137, 2)) },
            unidade);
    unidade.commit();
    return relogio.nsecsElapsed();
}

qint64 viaQSqlQuery(int base)
{
    QElapsedTimer relogio;
    relogio.start();
    QSqlDatabase db = banco();
    db.transaction();
    for (int i = 0; i < kLinhas; ++i) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("Insert Into BENCH(CODIGO,NOME,VALOR)\nValues (?,?,?)"));
        q.addBindValue(base + i);
        q.addBindValue(QStringLiteral("PRODUTO DE TESTE Nº %1").arg(i));
        q.addBindValue(Decimal::fromUnidades(i * 137, 2).toString());
        q.exec();
    }
    db.commit();
    return relogio.nsecsElapsed();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::BancoBench instalacao;
    QSqlQuery(banco()).exec(QStringLiteral("CREATE TABLE BENCH (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                                           "VALOR NUMERIC(15,2))"));
    // Warm both paths once, then alternate so neither profits from the order.
    viaCamadaDeDados(1000000);
    viaQSqlQuery(2000000);
    qint64 camada = 0;
    qint64 nua = 0;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        camada += viaCamadaDeDados(rodada * 10 * kLinhas);
        nua += viaQSqlQuery(rodada * 10 * kLinhas + 5 * kLinhas);
    }
    // Every row of both paths reached the table: the warm-up and each round's.
    bench::confere(
        Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM BENCH")).toInt() == 2 * kLinhas * (kRodadas + 1),
        QStringLiteral("linhas inseridas"));
    QTextStream(stdout) << QStringLiteral("camada de dados: %1 ms por %4 inserções\nQSqlQuery nua:   %2 ms por %4 "
                                          "inserções\nrazão: %3\n")
                               .arg(camada / (kRodadas * 1e6), 0, 'f', 1)
                               .arg(nua / (kRodadas * 1e6), 0, 'f', 1)
                               .arg(double(camada) / double(nua), 0, 'f', 2)
                               .arg(kLinhas);
    return bench::codigoSaida();
}
