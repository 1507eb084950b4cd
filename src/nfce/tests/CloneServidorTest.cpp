#include "nfce/CloneNFC.h"
#include "platform/Relogio.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/gravacao/TravaGravacaoPedido.h"
#include "sales/orders/tests/PedidoServidor.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"

#include <QElapsedTimer>
#include <QSet>
#include <csignal>
#include <iostream>
#include <utility>

namespace pellurix {
namespace {

constexpr int kClonesPorEstacao = 50;

class CloneServidor : public PedidoServidor {
protected:
    // The server with branch 1 set up for the NFC-e and an order saved: its key.
    int prepararClone()
    {
        prepararServidor(1000); // each clone's sale takes its goods
        for (const char* chave : { "NOTA_FISCAL_CONSUMIDOR_SERIENF", "Nota_Fiscal_Eletronica_CRT" })
            EXPECT_TRUE(ConfigGrava_Filial(
                QString::fromLatin1(chave), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("1")));
        EXPECT_TRUE(ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE"),
            QStringLiteral("2"), QStringLiteral("N"), QStringLiteral("1")));
        const ResultadoGravacaoPedido pedido = GravarPed(teste::vendaExemplo(plataforma::hoje()));
        EXPECT_TRUE(pedido.gravado());
        return pedido.chave;
    }
};

// Two workstations cloning orders of one branch at the same time, each marking its documents as sent.
TEST_F(CloneServidor, DuasEstacoesClonando)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const int pedido = prepararClone();
    ASSERT_FALSE(HasFailure());

    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(estacao(
            QStringLiteral("DISABLED_EstacaoClona"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, pedido));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    QFile sinal(largada);
    ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
    sinal.close();
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(240000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    QSet<QString> chaves;
    int clones = 0;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n'))
            if (!linha.trimmed().isEmpty()) {
                ++clones;
                chaves.insert(QString::fromLatin1(linha.trimmed().split(' ').first()));
            }
    }
    EXPECT_EQ(clones, 2 * kClonesPorEstacao);
    EXPECT_EQ(chaves.size(), clones) << "a key was handed out twice";
    // Every document whole: its header, its item, its three payment lines and its fiscal row.
    EXPECT_EQ(teste::valorServidor(QStringLiteral(
                  "select count(*) from VEN_BASIC b where b.TIPO_DOC = 'NFC' and ((select count(*) from VEN_ITENS i "
                  "where i.CHAVE_TABELA = b.CHAVE_TABELA) <> 1 or (select count(*) from VEN_PLANO p where "
                  "p.CHAVE_TABELA = b.CHAVE_TABELA) <> 3 or (select count(*) from VEN_NF n where n.CHAVE_TABELA = "
                  "b.CHAVE_TABELA) <> 1)")),
        QStringLiteral("0"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'NFC'")),
        QString::number(clones));
    // No two documents share a number, also when one workstation clones between another's commit and its
    // marking the document sent; and the numbers run without gaps.
    const int distintos = teste::valorServidor(QStringLiteral("select count(distinct NR_NF) from VEN_BASIC where "
                                                              "TIPO_DOC = 'NFC'"))
                              .toInt();
    std::cout << "[ numeros ] " << distintos << " distinct numbers for " << clones << " clones" << std::endl;
    EXPECT_EQ(distintos, clones);
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select max(NR_NF) from VEN_BASIC where TIPO_DOC = 'NFC'")),
        QString::number(clones));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

TEST_F(CloneServidor, DISABLED_EstacaoClona)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    for (int i = 0; i < kClonesPorEstacao; ++i) {
        // A sale has one live note: each clone is of a sale of its own, saved as the test's first was.
        const int pedido = GravarPed(teste::vendaExemplo(plataforma::hoje())).chave;
        ASSERT_GT(pedido, 0);
        const ResultadoCloneNFC r = NovaNFC(pedido, 0, QStringLiteral("1"));
        ASSERT_GT(r.chave, 0);
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'S' WHERE CHAVE_TABELA = %1").arg(r.chave),
            QStringLiteral("teste")));
        saida.write(QStringLiteral("%1 %2\n").arg(r.chave).arg(r.numero).toLatin1());
        saida.flush();
    }
    F_DadosCad()->fechar();
}

// A workstation that loses the lock to another and then finds it held by a dead holder (killed while it held it)
// waits again and takes it over: its clone is stored. The cloner runs as a workstation of its own, so a cloner that
// never gets the lock fails the test instead of hanging it.
TEST_F(CloneServidor, PerdeADisputaParaUmDetentorQueMorreEToma)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    const int pedido = prepararClone();
    ASSERT_FALSE(HasFailure());

    const auto esperarArquivo = [](const QString& arquivo, const QProcess& processo) {
        QElapsedTimer espera;
        espera.start();
        while (!QFile::exists(arquivo) && espera.elapsed() < 60000 && processo.state() == QProcess::Running)
            QThread::msleep(10);
        return QFile::exists(arquivo);
    };
    // The cloner saw the lock free and stops right before taking it.
    const QString saida = pasta(QStringLiteral("clone.txt"));
    auto clonando = estacao(QStringLiteral("DISABLED_EstacaoClonaAposDisputa"), saida, {}, pedido);
    ASSERT_TRUE(clonando->waitForStarted(10000));
    ASSERT_TRUE(esperarArquivo(saida + QStringLiteral(".pronto"), *clonando)) << "the cloner never reached the lock";
    // Another workstation takes it meanwhile and dies holding it.
    const QString tomou = pasta(QStringLiteral("tomou"));
    auto detentor = estacao(QStringLiteral("DISABLED_EstacaoTomaTravaEMorre"), tomou, {});
    ASSERT_TRUE(detentor->waitForStarted(10000));
    ASSERT_TRUE(esperarArquivo(tomou, *detentor)) << "the holder never took the lock";
    ASSERT_EQ(::kill(pid_t(detentor->processId()), SIGKILL), 0);
    ASSERT_TRUE(detentor->waitForFinished(10000));
    QFile morto(saida + QStringLiteral(".morto"));
    ASSERT_TRUE(morto.open(QIODevice::WriteOnly));
    morto.close();

    const bool terminou = clonando->waitForFinished(90000);
    if (!terminou) {
        ::kill(pid_t(clonando->processId()), SIGKILL);
        clonando->waitForFinished(10000);
    }
    ASSERT_TRUE(terminou) << "the cloner kept trying the lock it had lost";
    EXPECT_EQ(clonando->exitCode(), 0);
    QFile resultado(saida);
    ASSERT_TRUE(resultado.open(QIODevice::ReadOnly));
    EXPECT_GT(resultado.readAll().trimmed().toInt(), 0);
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'NFC'")),
        QStringLiteral("1"));
    EXPECT_EQ(teste::valorServidor(QStringLiteral("select ANDA_GRAVACAO_PEDORC_HIST from FLAGS where ORDEM = 1")),
        QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

TEST_F(CloneServidor, DISABLED_EstacaoClonaAposDisputa)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da disputa";
    const QString saida = qEnvironmentVariable(kSaida);
    OpcoesCloneNFC opcoes;
    opcoes.tempos = { 20, 600 };
    opcoes.aviso = [](const QString&) {};
    opcoes.continuar = [](const QString&) { return true; };
    bool primeira = true;
    opcoes.antesDeTomar = [&] {
        if (!std::exchange(primeira, false))
            return;
        QFile pronto(saida + QStringLiteral(".pronto"));
        pronto.open(QIODevice::WriteOnly);
        pronto.close();
        QElapsedTimer espera;
        espera.start();
        while (!QFile::exists(saida + QStringLiteral(".morto")) && espera.elapsed() < 60000)
            QThread::msleep(10);
    };
    const ResultadoCloneNFC r = NovaNFC(qEnvironmentVariableIntValue(kQuantos), 0, QStringLiteral("1"), opcoes);
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(r.chave));
    f.close();
    EXPECT_GT(r.chave, 0);
    F_DadosCad()->fechar();
}

TEST_F(CloneServidor, DISABLED_EstacaoTomaTravaEMorre)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da disputa";
    TravaGravacaoPedido trava(QStringLiteral("ESTACAO QUE MORRE(001) ESTÁ INCLUINDO NA SUA FRENTE"), { 20, 600 });
    ASSERT_TRUE(trava.tomar());
    QFile marca(qEnvironmentVariable(kSaida));
    marca.open(QIODevice::WriteOnly);
    marca.close();
    QThread::sleep(120); // killed here, holding the lock
    ADD_FAILURE() << "should have been killed holding the lock";
}

} // namespace
} // namespace pellurix
