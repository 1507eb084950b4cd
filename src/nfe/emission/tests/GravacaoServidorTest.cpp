/*
 * Runs NF saves from several processes against one Firebird server, to check what a single process
 * cannot show: colliding numbers, an order taken over twice, and a process killed in the middle of
 * a save. A parent test prepares the data, starts a workstation process with estacao() and then
 * checks the database. The tests named DISABLED_ are the bodies of those processes; googletest
 * skips them in an ordinary run. Parent and workstation talk through files: a start signal, a list
 * of saved NFs or a marker.
 */
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/emission/tests/ApoioPedidosNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "shared/data/DadosCad.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/EstacoesServidor.h"

#include <QSet>
#include <csignal>

namespace pellurix::nfe {
namespace {

constexpr int kNFsPorEstacao = 50;
// The same quantity is written as a literal in the UPDATE of prepararServidor; change both
// together, or the stock checks below fail.
constexpr int kEstoqueInicial = 1000;

class GravacaoServidor : public EstacoesServidor<BaseGravacaoNF> {
protected:
    // The server has to run before the data is stored, and the stock is set last so that it starts
    // from a known balance.
    void prepararServidor()
    {
        iniciarServidor();
        prepararDadosEntrada();
        prepararDadosGravacao();
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 1000 WHERE CODIGO = 'PR'" });
    }
    // Every save starts from the number the form showed when it opened: 1.
    NotaEntrada notaDaEstacao() const
    {
        NotaEntrada nota = notaExemplo();
        // Every workstation asks for the same number, which forces the saves to collide and move
        // on.
        nota.cab.numeroNF = QStringLiteral("1");
        return nota;
    }
    // Nobody sits at these processes, so the notice callback does nothing and the continue
    // callback agrees every time.
    static OpcoesGravacaoNF opcoesRapidas()
    {
        OpcoesGravacaoNF opcoes;
        opcoes.tempos = { 20, 600 };
        opcoes.aviso = [](const QString&) {};
        opcoes.continuar = [](const QString&) { return true; };
        return opcoes;
    }
};

// Two workstations save NFs of one series at the same time, each from the same shown number.
TEST_F(GravacaoServidor, DuasEstacoesGravandoNFs)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    // Start signal shared by both workstations: its path is handed to them now, but the file is
    // created only when both are ready.
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        estacoes.push_back(
            estacao(QStringLiteral("DISABLED_EstacaoGrava"), pasta(QStringLiteral("estacao%1.txt").arg(i)), largada));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Without this wait one workstation could save many NFs before the other connected, and the
    // saves would hardly overlap.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    QFile sinal(largada);
    // Opening for writing creates the file, which is all the signal needs; it stays empty.
    ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
    sinal.close();
    for (auto& e : estacoes) {
        // The limit of five minutes turns a save that waits forever into a failure instead of a
        // hanging test.
        ASSERT_TRUE(e->waitForFinished(300000)) << "a workstation did not finish";
        EXPECT_EQ(e->exitCode(), 0);
    }
    // Each output line holds a key and a number. A set drops repeats, so fewer than 2 * 50 = 100
    // entries means that two saves reported the same key or number.
    QSet<QString> chaves;
    QSet<QString> numeros;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n'))
            if (!linha.trimmed().isEmpty()) {
                chaves.insert(QString::fromLatin1(linha.split(' ').value(0)));
                numeros.insert(QString::fromLatin1(linha.trimmed().split(' ').value(1)));
            }
    }
    EXPECT_EQ(chaves.size(), 2 * kNFsPorEstacao) << "a key was stored twice";
    EXPECT_EQ(numeros.size(), 2 * kNFsPorEstacao) << "a number was stored twice";
    // The same count taken from the database, in case a workstation reported a number other than
    // the one it stored.
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT NR_NF) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"),
        QString::number(2 * kNFsPorEstacao));
    // Every NF whole: its fiscal row, two items, three plans, two receivables.
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM VEN_BASIC B WHERE B.TIPO_DOC = 'NF' AND ((SELECT COUNT(*) FROM VEN_NF N WHERE "
              "N.CHAVE_TABELA = B.CHAVE_TABELA) <> 1 OR (SELECT COUNT(*) FROM VEN_ITENS I WHERE I.CHAVE_TABELA = "
              "B.CHAVE_TABELA) <> 2 OR (SELECT COUNT(*) FROM VEN_PLANO P WHERE P.CHAVE_TABELA = B.CHAVE_TABELA) "
              "<> 3 OR (SELECT COUNT(*) FROM DUP_REC D WHERE D.CHAVE_TABELA_VENDA = B.CHAVE_TABELA) <> 2)"),
        QStringLiteral("0"));
    // Each NF sells 2 of PR: 1000 - 2 * 2 * 50 = 800. A higher balance would mean that one
    // workstation's update overwrote the other's.
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"),
        QString::number(kEstoqueInicial - 2 * 2 * kNFsPorEstacao));
    // The flag that marks a save in progress must be free again once both have finished.
    EXPECT_EQ(valor("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1"), QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

// The clerk at a racing workstation: when the other workstation's save wins a row, the save asks whether to try
// again, and the clerk says yes; every other box takes the answers the test queued.
class BalconistaGravacaoServidor : public MensagensRoteirizadas {
public:
    int exibir(const PedidoMensagem& pedido) override
    {
        // Answered here and not from the queue, because how often a save loses a race cannot be
        // known beforehand; the queued answers stay for the other boxes.
        if (pedido.texto.contains(QStringLiteral("Tentar novamente gravar a NF")))
            return RespSim;
        return MensagensRoteirizadas::exibir(pedido);
    }
};

TEST_F(GravacaoServidor, DISABLED_EstacaoGrava)
{
    // Stops the body when it was not started as a workstation, before it touches any data.
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    trocarMensagens(std::make_unique<BalconistaGravacaoServidor>());
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    // Every save starts from number 1 and meets a notice for each number already taken. If each
    // taken number is met once, all 100 NFs together give at most 0 + 1 + ... + 99 = 4950 notices,
    // within the 5000 answers queued.
    for (int i = 0; i < 2 * kNFsPorEstacao * kNFsPorEstacao; ++i)
        mensagens().responder(RespOK); // the notices of numbers taken meanwhile
    for (int i = 0; i < kNFsPorEstacao; ++i) {
        NotaEntrada nota = notaDaEstacao();
        ASSERT_TRUE(GravarNF(nota, false, log, {}, opcoesRapidas()));
        saida.write(QStringLiteral("%1 %2\n").arg(nota.chaveVendaNFe).arg(nota.cab.numeroNF).toLatin1());
        // Flushed after each NF, so the lines of finished saves are in the file even if a later
        // save fails.
        saida.flush();
    }
    // Drops the answers that no box used.
    mensagens().limpar();
    F_DadosCad()->fechar();
}

// An order of 75,00 (a bank slip) on the server, as the consultation's "Validar NFe" finds it.
class PedidoNFServidor : public GravacaoServidor {
protected:
    // The checks below write this key as the literal 540 in their SQL, so a new value has to be
    // changed there too.
    static constexpr qint64 kPedido = 540;

    void prepararPedido()
    {
        prepararServidor();
        executarSql({ "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.102, 'VENDA') MATCHING "
                      "(CODIGO_NATUREZA)",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO = 'P1'" });
        // 3 units of P1 at 25 make the 75 of the single payment, on plan 8.
        gravarPedidoTeste({ kPedido, { { "P1", "3", "25" } }, { { 8, "75" } } });
    }

    // The order taken over into a new NF on this workstation, the form's number and nature chosen.
    NotaEntrada notaDoPedido()
    {
        NotaEntrada nota;
        ServicosEmissaoNF emissao;
        // Taking the order over asks one question, so the answer is queued before the call.
        mensagens().responder(RespSim);
        EXPECT_TRUE(Recuperar_Pedidos_Marcados(
            nota, emissao, QString::number(kPedido), QString::number(kPedido), { int(kPedido) }));
        nota.cab.numeroNF = QStringLiteral("1");
        nota.cab.naturezas = QStringList { QStringLiteral("003 - Venda de mercadoria") };
        // Points at the only nature in the list just set.
        nota.cab.indiceNatureza = 0;
        nota.cab.crt = QStringLiteral("3");
        return nota;
    }
};

// Workstations A and B both take the same order over into a new NF; B saves; A saves the NF it holds: refused
// naming B's NF, so the client owes the order once and one NF can be sent.
TEST_F(PedidoNFServidor, DuasEstacoesNaoFazemDuasNFsDoMesmoPedido)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararPedido();
    // A failed assertion inside a helper only leaves that helper; this check ends the test before
    // it goes on with half-prepared data.
    ASSERT_FALSE(HasFailure());
    // A takes the order over before B starts, so A's note dates from a time when the order had no
    // NF yet.
    NotaEntrada notaA = notaDoPedido();
    ASSERT_FALSE(HasFailure());

    // There is no start signal because nothing races here: B runs to its end while A just holds
    // its note.
    auto b = estacao(QStringLiteral("DISABLED_EstacaoGravaNFDoPedido"), pasta(QStringLiteral("b.txt")), {});
    ASSERT_TRUE(b->waitForStarted(10000));
    ASSERT_TRUE(b->waitForFinished(120000)) << "workstation B did not finish";
    ASSERT_EQ(b->exitCode(), 0);
    ASSERT_EQ(valor("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 540"), QStringLiteral("NF01-1"));

    // Answers for the boxes of the refused save.
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(GravarNF(notaA, false, log, {}, opcoesRapidas()));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Já foi emitido NF Nº NF01-1 através da recuperação deste pedido")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 540"), QStringLiteral("NF01-1"));
    // 75 and not 150: the refused save left no receivable of its own.
    EXPECT_EQ(valor("SELECT COALESCE(SUM(VALOR), 0) FROM DUP_REC"),
        QStringLiteral("75"));
    // The balance ends at the 100 set up before the order was stored, so the NF of a recovered
    // order does not take the 3 units off.
    EXPECT_EQ(valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P1'"), QStringLiteral("100"));
    // The refusal must release the flag too, or it would hold up later saves.
    EXPECT_EQ(valor("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1"), QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

TEST_F(PedidoNFServidor, DISABLED_EstacaoGravaNFDoPedido)
{
    // B's side of the test above: it takes the order over in its own process, saves the NF and
    // leaves the order linked to it.
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    NotaEntrada nota = notaDoPedido();
    ASSERT_FALSE(HasFailure());
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(GravarNF(nota, false, log, {}, opcoesRapidas()));
    mensagens().limpar();
    F_DadosCad()->fechar();
}

TEST_F(GravacaoServidor, EstacaoMortaNoMeioDaGravacaoNaoDeixaNada)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    prepararServidor();
    // The workstation creates this file from its hook before the commit, so its presence means
    // that the save is under way and not yet committed.
    const QString marca = pasta(QStringLiteral("gravando"));
    auto morta = estacao(QStringLiteral("DISABLED_EstacaoMorreAntesDoCommit"), marca, {});
    ASSERT_TRUE(morta->waitForStarted(10000));
    QElapsedTimer espera;
    espera.start();
    // Ends on the marker, after a minute, or as soon as the workstation stops by itself, which
    // would leave nothing to wait for.
    while (!QFile::exists(marca) && espera.elapsed() < 60000 && morta->state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(marca)) << "the workstation never reached the commit";
    // SIGKILL cannot be caught, so the process gets no chance to roll back or to free the flag;
    // the server has to undo its work.
    ASSERT_EQ(::kill(pid_t(morta->processId()), SIGKILL), 0);
    ASSERT_TRUE(morta->waitForFinished(10000));

    for (const char* tabela : { "VEN_BASIC", "VEN_NF", "VEN_ITENS", "VEN_GRADE", "VEN_PLANO", "VEN_ORCA", "DUP_REC" })
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), QStringLiteral("0"))
            << tabela;
    // The stock change belongs to the lost transaction and must be undone with the rows.
    EXPECT_EQ(
        valor("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'PR'"), QString::number(kEstoqueInicial));

    // The next save takes the dead workstation's lock over and stores its NF.
    NotaEntrada nota = notaDaEstacao();
    ASSERT_TRUE(GravarNF(nota, false, log, {}, opcoesRapidas()));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC"), QStringLiteral("1"));
    // The lost save did not use up its number: 1 is still free.
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT ANDA_GRAVACAO_PEDORC_HIST FROM FLAGS WHERE ORDEM = 1"), QStringLiteral("LIBERADO"));
    F_DadosCad()->fechar();
}

TEST_F(GravacaoServidor, DISABLED_EstacaoMorreAntesDoCommit)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da estação morta";
    OpcoesGravacaoNF opcoes = opcoesRapidas();
    // The hook creates the marker first and then holds the transaction open. Its two minutes
    // outlast the minute the parent waits for the marker, so the kill arrives while it sleeps.
    opcoes.antesDoCommit = [] {
        QFile marca(qEnvironmentVariable(kSaida));
        marca.open(QIODevice::WriteOnly);
        marca.close();
        QThread::sleep(120); // killed here
    };
    NotaEntrada nota = notaDaEstacao();
    GravarNF(nota, false, log, {}, opcoes);
    // Reached only if the kill never came; the failure keeps such a run from passing unnoticed.
    ADD_FAILURE() << "should have been killed before the commit";
}

} // namespace
} // namespace pellurix::nfe
