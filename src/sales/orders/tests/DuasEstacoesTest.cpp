/*
 * Tests order saving on a real Firebird server with separate processes competing for the same
 * stock and lock, or with one dying halfway. Each parent test prepares the server and starts
 * workstation processes that run the DISABLED_ tests below. Parent and children coordinate through
 * files: one whose creation gives the start, one per workstation with its saved orders, and a
 * marker showing that the commit is near. The parent then judges the outcome by querying the
 * tables.
 */
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "sales/orders/tests/PedidoServidor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <csignal>
#include <iostream>
#include <sys/types.h>

namespace pellurix {
namespace {

using teste::kEstoqueInicial;
// The two workstations make 200 attempts of one unit each. The test expects the stock to end at
// exactly zero with some saves refused, so kEstoqueInicial has to stay below that total.
constexpr int kPedidosPorEstacao = 100;

TEST_F(PedidoServidor, DuasEstacoesGravandoAoMesmoTempo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    // Just a path at this point. The file is created after both workstations report ready, so they
    // start together and connecting stays out of the measured time.
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(estacao(
            QStringLiteral("DISABLED_EstacaoGravaPedidos"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // waitForStarted proves that the process runs, not that it has reached the server, hence this
    // second wait.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    QElapsedTimer relogio;
    relogio.start();
    QFile sinal(largada);
    ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
    sinal.close();
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(240000)) << "a workstation did not finish";
        // A failed expectation makes a Google Test program exit with a non-zero code, so the
        // checks inside the workstation count here as well.
        EXPECT_EQ(e->exitCode(), 0);
    }
    const qint64 ms = relogio.elapsed();

    QSet<QString> chaves;
    QSet<QString> numeros;
    int gravados = 0;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n')) {
            const QList<QByteArray> partes = linha.trimmed().split(' ');
            // The text after the last newline is an empty piece, which splits into one part and is
            // skipped here. A saved order is exactly a key and a number.
            if (partes.size() != 2)
                continue;
            ++gravados;
            chaves.insert(QString::fromLatin1(partes[0]));
            numeros.insert(QString::fromLatin1(partes[1]));
        }
    }
    // Every unit of stock sold exactly once, never below zero; the remaining orders refused whole.
    EXPECT_EQ(gravados, kEstoqueInicial);
    // A set ignores repeated values, so a key given to both workstations would leave it smaller
    // than the count of lines.
    EXPECT_EQ(chaves.size(), gravados) << "a key was handed out twice";
    EXPECT_EQ(numeros.size(), gravados) << "a number was handed out twice";
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QStringLiteral("0"));
    // The files tell what the workstations believe they saved, the table what was committed. Equal
    // counts rule out an order lost or saved without being reported.
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC")), QString::number(gravados));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(distinct NR_PED_ORC_OS) from VEN_BASIC")), QString::number(gravados));
    // Every order whole: its client record, item, three payment lines, three receivables and audit line.
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC b where (select count(*) from VEN_ORCA o where "
                                   "o.CHAVE_TABELA = b.CHAVE_TABELA) <> 1 or (select count(*) from VEN_ITENS i where "
                                   "i.CHAVE_TABELA = b.CHAVE_TABELA) <> 1 or (select count(*) from VEN_PLANO p where "
                                   "p.CHAVE_TABELA = b.CHAVE_TABELA) <> 3 or (select count(*) from DUP_REC d where "
                                   "d.CHAVE_TABELA_VENDA = b.CHAVE_TABELA) <> 3")),
        QStringLiteral("0"));
    // Equality also means that the refused saves left no such audit line.
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'INC PED'")),
        QString::number(gravados));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    // The rate counts refused saves too and includes the pauses. With 100 pauses of at least 100
    // ms, a run lasts 10 s or more, so the figure cannot exceed 20 saves per second.
    std::cout << "[ throughput ] " << 2 * kPedidosPorEstacao << " saves (" << gravados << " orders) in " << ms
              << " ms by two workstations: " << (2.0 * kPedidosPorEstacao * 1000.0 / double(ms))
              << " saves/s (each workstation pauses 100-130 ms between orders)" << std::endl;
    F_DadosCad()->fechar();
}

// One workstation of the test above, which starts it; disabled, so the suite never runs it on its own.
TEST_F(PedidoServidor, DISABLED_EstacaoGravaPedidos)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    qint64 msGravando = 0;
    int tentativas = 0;
    for (int i = 0; i < kPedidosPorEstacao; ++i) {
        // Queued before the save, because the box opens inside InserePed_Master and has to find
        // its answer waiting.
        mensagens().responder(RespOK); // the shortage box, once the stock is gone
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 1));
        // Timed around the save alone, so the pause at the end of the round is left out of
        // msGravando.
        msGravando += relogio.elapsed();
        tentativas += r.tentativas;
        if (r.gravado()) {
            // The parent splits this line at spaces and accepts two parts, so neither the key nor
            // the number may contain a space.
            saida.write(QStringLiteral("%1 %2\n").arg(r.chave).arg(r.numero).toLatin1());
            saida.flush();
        } else {
            // Found short before the save, or by the stock move when the other workstation sold in between.
            EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FALTA DE ESTOQUE"))
                || mensagens().exibiu(QStringLiteral("ESTOQUE NEGATIVO")));
        }
        // The operator types the next sale: the other workstation's turn at the lock.
        QThread::msleep(100 + QRandomGenerator::global()->bounded(30u));
    }
    std::cerr << "[ estação ] " << kPedidosPorEstacao << " gravações em " << msGravando << " ms, " << tentativas
              << " tentativas" << std::endl;
    mensagens().limpar();
    F_DadosCad()->fechar();
}

// Kills a workstation between writing its rows and committing them, checks that the server kept
// none of them, then saves another order over the abandoned lock.
TEST_F(PedidoServidor, EstacaoMortaNoMeioDaGravacaoNaoDeixaNada)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    const QString marca = pasta(QStringLiteral("gravando"));
    auto morta = estacao(QStringLiteral("DISABLED_EstacaoMorreAntesDoCommit"), marca, {});
    ASSERT_TRUE(morta->waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    // The loop may also end without the marker, so the assertion after it checks for the file
    // itself.
    while (!QFile::exists(marca) && espera.elapsed() < 60000 && morta->state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(marca)) << "the workstation never reached the commit";
    // SIGKILL cannot be caught: no destructor, rollback or lock release runs in the workstation,
    // as in a power cut.
    ASSERT_EQ(::kill(pid_t(morta->processId()), SIGKILL), 0);
    ASSERT_TRUE(morta->waitForFinished(10000));

    // Nothing of that order; its lock is still held by the dead workstation's text.
    for (const char* tabela : { "VEN_BASIC", "VEN_ORCA", "VEN_ITENS", "VEN_PLANO", "DUP_REC" })
        EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from ") + QLatin1String(tabela)), QStringLiteral("0"))
            << tabela;
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QString::number(kEstoqueInicial));
    // Another connection can read this text while the order's rows are gone, so the lock was
    // committed in a transaction of its own.
    EXPECT_EQ(
        teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")), TextoDetentorTrava(1));

    // The next save waits the lock's window, takes it over and saves.
    QStringList avisos;
    OpcoesGravacaoPedido opcoes;
    opcoes.avisoTrava = [&](const QString& texto) { avisos << texto; };
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoGravacaoPedido r = InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 2), opcoes);
    // The lower bound shows that the save really waited for the dead holder and did not take the
    // lock at once.
    EXPECT_GE(relogio.elapsed(), 4800);
    ASSERT_TRUE(r.gravado());
    EXPECT_FALSE(avisos.isEmpty());
    EXPECT_EQ(r.numero, QStringLiteral("PED01-2")) << "the dead save's number is a gap, never reused";
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("1"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from DUP_REC")), QStringLiteral("3"));
    // The 2 units of this order are missing and the 5 of the killed one are not, so its stock move
    // was undone with its rows.
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000003.52'")),
        QString::number(kEstoqueInicial - 2));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

// The workstation the test above kills: it stops just before its commit, with every row written.
TEST_F(PedidoServidor, DISABLED_EstacaoMorreAntesDoCommit)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da estação morta";
    OpcoesGravacaoPedido opcoes;
    // The prefix must match the progress text that InserePed_Master sends just before its commit.
    // If the two drift apart, no marker appears and the order is committed.
    opcoes.andamento = [](const QString& linha) {
        if (!linha.startsWith(QStringLiteral("- Vai commitar")))
            return;
        // Creating the marker and then sleeping inside the callback holds the save open at this
        // point. The 120 s outlast the 60 s the parent waits for the marker.
        QFile marca(qEnvironmentVariable(kSaida));
        marca.open(QIODevice::WriteOnly);
        marca.close();
        QThread::sleep(120); // killed here
    };
    InserePed_Master(teste::vendaExemplo(plataforma::hoje(), 5), opcoes);
    ADD_FAILURE() << "should have been killed before the commit";
}

} // namespace
} // namespace pellurix
