#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/limpeza/LimpezaArquivos.h"
#include "shell/limpeza/LimpezaCompleta.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/OutraEstacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

// The purges on a Firebird server of the test's own while another workstation (this test program run again as a
// child process, one disabled case) works, or after it.
namespace pellurix {
namespace {

// What the workstation does, by the number it is given.
enum Papel {
    kLimpaParadaAoIniciar, // the complete purge, held once its copies are made, before it deletes
    kLimpaDuasVezes, // the complete purge, then again with the same end date, answering "Não" about the copies
    kGravaDuranteALimpezaDeVendas, // a sale saved while the purge of old sales deletes their lines
    kAcrescentaLinhaDuranteALimpezaDeVendas, // a line added to an old sale while the purge deletes their lines
};

const QString kOriginal = QStringLiteral("BD_ORIGINAL_MORTO.GDB");
const QString kArquivo = QStringLiteral("BD_Ate_A2015M12D31_MORTO.GDB");

class LimpezaServidor : public EstacoesServidor<BancoTeste> {
protected:
    bool comBancoLocal() const override { return false; }

    // Settled sales of 2015 with their lines, one of them with a service; an open and a settled receivable of 2015.
    void movimento()
    {
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("S"), QStringLiteral("N")));
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (901, 'PED', 1, "
            "'2015-05-01', 'S', 'S')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (901, 1)",
            "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM) VALUES (901, 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (902, 'PED', 1, "
            "'2015-08-01', 'S', 'S')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (902, 1)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, DATA_EMISSAO, SITUACAO, FILIAL) VALUES ('T-A', 99901, "
            "'2015-06-15', 'A', 1)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, DATA_EMISSAO, SITUACAO, FILIAL) VALUES ('T-Q', 99902, "
            "'2015-06-15', 'Q', 1)",
        });
    }
    // Another workstation's work: a settled order dated 30/12/2015 with its line, and the open receivable settled.
    static void gravarPedidoEBaixa(int chave)
    {
        UnidadeDeTrabalho unidade;
        Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, "
                                           "RECEBIDO, DF) VALUES (?, 'PED', 1, '2015-12-30', 'S', 'S')"),
            unidade, { chave });
        Executa_SQL_Comando(
            QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (?, 1)"), unidade, { chave });
        Executa_SQL_Comando(QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'Q', DATA_PAGAMENTO = '2016-01-04' WHERE "
                                           "NUMERO_DUPLIC = 'T-A'"),
            unidade);
        unidade.commit();
    }
    static QString marca(const QString& saida, const char* nome)
    {
        return QFileInfo(saida).dir().filePath(QString::fromLatin1(nome));
    }
    QString contar(const QString& sql) { return Consulta_Valor_SQL(sql).toString().trimmed(); }
    // A count in a copy the server holds; -1 when it cannot be read.
    qint64 contarNaCopia(const QString& nome, const QString& sql)
    {
        qint64 n = -1;
        {
            QSqlDatabase db = adicionarConexaoBanco(QStringLiteral("copia"));
            db.setDatabaseName(servidor.endereco(pasta(nome)));
            db.setUserName(QStringLiteral("SYSDBA"));
            db.setPassword(servidor.senha());
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    n = q.value(0).toLongLong();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copia"));
        return n;
    }
    // The workstation, run to its end; its answer (in a file of that name).
    QString rodar(Papel papel, const std::function<void(QProcess&, const QString& saida)>& enquanto = {},
        const char* nome = "estacao")
    {
        const QString saida = pasta(QString::fromLatin1(nome) + QStringLiteral(".txt"));
        auto outra = estacao(QStringLiteral("DISABLED_Estacao"), saida, {}, papel);
        EXPECT_TRUE(outra->waitForStarted(10000));
        if (enquanto)
            enquanto(*outra, saida);
        EXPECT_TRUE(outra->waitForFinished(180000));
        return teste::lerResposta(saida);
    }
    // The purge of old sales (orders concluded, up to 31/12/2015) while another workstation works: it holds a line of
    // an old sale, so that the purge waits on it once it has deleted the sales' items, saves what its part says
    // meanwhile and lets the line go. The purge's outcome; the workstation's answer in `resposta`.
    bool limparVendasEnquanto(Papel papel, QString& resposta)
    {
        bool limpou = false;
        resposta = rodar(papel, [&](QProcess& outra, const QString& saida) {
            QElapsedTimer espera;
            espera.start();
            while (!QFile::exists(marca(saida, "travou")) && outra.state() != QProcess::NotRunning
                && espera.elapsed() < 60000)
                QThread::msleep(10);
            ASSERT_TRUE(QFile::exists(marca(saida, "travou")));
            OpcoesLimpeza o;
            o.modo = 2;
            o.ate = QStringLiteral("31/12/2015");
            mensagens().responder({ RespSim, RespSim, RespOK });
            limpou = LimpezaArquivos(o).Apagar({ 11 });
        });
        EXPECT_EQ(resposta.section(QLatin1Char('\n'), 0, 0), QStringLiteral("1")) << resposta.toStdString();
        return limpou;
    }
};

// The complete purge held after its copies while another workstation saves an order of the period and settles a
// receivable of it, then leaves or stays connected: nothing it saved is lost, and the purge deletes nothing.
TEST_F(LimpezaServidor, GravadoDuranteALimpezaCompletaNaoSePerde)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    movimento();
    for (const bool sai : { true, false }) {
        SCOPED_TRACE(sai ? "quem gravou saiu" : "quem gravou ficou conectado");
        // The purge runs alone: this workstation leaves before it starts.
        F_DadosCad()->fechar();
        const QString resposta = rodar(
            kLimpaParadaAoIniciar,
            [&](QProcess& outra, const QString& saida) {
                const teste::Encontro iniciou(marca(saida, sai ? "iniciou_sai" : "iniciou_fica"));
                ASSERT_TRUE(iniciou.esperarChegada(outra)) << "the purge never reached its deletion";
                gravarPedidoEBaixa(sai ? 950 : 951);
                if (sai)
                    F_DadosCad()->fechar();
                iniciou.liberar();
            },
            sai ? "iniciou_sai" : "iniciou_fica");
        EXPECT_TRUE(resposta.startsWith(QStringLiteral("0\n"))) << resposta.toStdString();
        EXPECT_TRUE(resposta.contains(QStringLiteral("Nada foi excluído"))) << resposta.toStdString();
        // Who left is found by what it wrote; who stayed, by its connection.
        EXPECT_TRUE(resposta.contains(sai ? QStringLiteral("depois que as cópias de segurança começaram")
                                          : QStringLiteral("outra(s) conexão(ões)")))
            << resposta.toStdString();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA = %1").arg(sai ? 950 : 951)),
            QStringLiteral("1"));
        EXPECT_EQ(
            contar(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE NUMERO_DUPLIC = 'T-A'")), QStringLiteral("Q"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA IN (901, 902)")),
            QStringLiteral("2"));
        // The next round starts from an open receivable again.
        Executa_SQL_Transacao(
            QStringLiteral("UPDATE DUP_REC SET SITUACAO = 'A' WHERE NUMERO_DUPLIC = 'T-A'"), QStringLiteral("teste"));
    }
}

// With another workstation connected the complete purge does not even begin: no copy, nothing deleted.
TEST_F(LimpezaServidor, LimpezaCompletaComOutraEstacaoConectadaNaoComeca)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    movimento();
    const QString resposta = rodar(kLimpaParadaAoIniciar);
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("0\n"))) << resposta.toStdString();
    EXPECT_TRUE(resposta.contains(QStringLiteral("outra(s) conexão(ões)"))) << resposta.toStdString();
    EXPECT_FALSE(QFile::exists(pasta(kOriginal)));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA IN (901, 902)")), QStringLiteral("2"));
}

// Run again with the same end date, the complete purge asks before it replaces the copies of the first run, the
// only place the deleted years live; "Não" keeps them.
TEST_F(LimpezaServidor, SegundaLimpezaCompletaPerguntaAntesDeSubstituirAsCopias)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    movimento();
    const QString ate2015 = QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE DATA_EMISSAO <= '2015-12-31'");
    const qint64 vendas = contar(ate2015).toLongLong();
    ASSERT_GT(vendas, 0);
    F_DadosCad()->fechar();
    const QString resposta = rodar(kLimpaDuasVezes);
    EXPECT_TRUE(resposta.startsWith(QStringLiteral("1,0\n"))) << resposta.toStdString();
    EXPECT_TRUE(resposta.contains(QStringLiteral("Já existe um arquivo de nome BD_ORIGINAL_MORTO.GDB")))
        << resposta.toStdString();
    for (const QString& copia : { kOriginal, kArquivo })
        EXPECT_EQ(contarNaCopia(copia, ate2015), vendas) << copia.toStdString();
}

// A sale of the period saved meanwhile is not the purge's: the old sales go, the new one stays whole.
TEST_F(LimpezaServidor, VendaGravadaDuranteALimpezaDeVendasFicaInteira)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    movimento();
    QString resposta;
    EXPECT_TRUE(limparVendasEnquanto(kGravaDuranteALimpezaDeVendas, resposta));
    EXPECT_EQ(contar(QStringLiteral("SELECT LIST(CHAVE_TABELA) FROM VEN_BASIC WHERE CHAVE_TABELA IN (901, 902, 950)")),
        QStringLiteral("950"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA = 950")), QStringLiteral("1"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_SERV WHERE CHAVE_TABELA = 901")), QStringLiteral("0"));
}

// A line added meanwhile to an old sale the purge deletes: refused in words, and the old sales stay whole.
TEST_F(LimpezaServidor, LinhaAcrescentadaDuranteALimpezaDeVendasRecusadaEmPalavras)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    movimento();
    QString resposta;
    EXPECT_FALSE(limparVendasEnquanto(kAcrescentaLinhaDuranteALimpezaDeVendas, resposta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Outra estação gravou no movimento que a limpeza estava excluindo")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("FOREIGN KEY")));
    EXPECT_EQ(contar(QStringLiteral("SELECT LIST(CHAVE_TABELA) FROM (SELECT CHAVE_TABELA FROM VEN_BASIC WHERE "
                                    "CHAVE_TABELA IN (901, 902) ORDER BY 1)")),
        QStringLiteral("901,902"));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM VEN_ITENS WHERE CHAVE_TABELA IN (901, 902)")), QStringLiteral("3"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VEN_SERV WHERE CHAVE_TABELA = 901")), QStringLiteral("1"));
}

// The other workstation of the tests above: its part, by the number it is given; its outcome and its boxes in its
// answer.
TEST_F(LimpezaServidor, DISABLED_Estacao)
{
    if (!conectarComoEstacao())
        GTEST_SKIP();
    const QString saida = qEnvironmentVariable(kSaida);
    OpcoesLimpezaCompleta ate2015;
    ate2015.modo = 4;
    ate2015.dataFim = QStringLiteral("31/12/2015");
    QString desfecho;
    switch (qEnvironmentVariableIntValue(kQuantos)) {
    case kLimpaParadaAoIniciar: {
        trocarMensagens(std::make_unique<teste::MensagensRespondidas>(RespSim));
        const teste::Encontro iniciou(QFileInfo(saida).dir().filePath(QFileInfo(saida).completeBaseName()));
        const bool limpou = Limpeza_Completa(ate2015, [&](const QString& linha) {
            if (linha.contains(QStringLiteral("MSG-27112016191859")))
                iniciou.chegarEEsperar();
        });
        desfecho = limpou ? QStringLiteral("1") : QStringLiteral("0");
        break;
    }
    case kLimpaDuasVezes: {
        mensagens().responder({ RespSim, RespOK });
        const bool primeira = Limpeza_Completa(ate2015, [](const QString&) {});
        mensagens().responder({ RespSim, RespNao });
        const bool segunda = Limpeza_Completa(ate2015, [](const QString&) {});
        desfecho = QStringLiteral("%1,%2").arg(int(primeira)).arg(int(segunda));
        break;
    }
    case kGravaDuranteALimpezaDeVendas:
    case kAcrescentaLinhaDuranteALimpezaDeVendas: {
        // A line of an old sale held, as a screen saving it would.
        TransacaoAvulsa segura;
        segura.executar(QStringLiteral("UPDATE VEN_SERV SET ORDEM = ORDEM WHERE CHAVE_TABELA = 901"));
        QFile(marca(saida, "travou")).open(QIODevice::WriteOnly);
        // Until the purge waits for it: its statement on that table running on the server.
        QElapsedTimer espera;
        espera.start();
        qint64 esperando = 0;
        while (esperando == 0 && espera.elapsed() < 60000) {
            QThread::msleep(10);
            TransacaoAvulsa olhar;
            olhar.emUso([&] {
                esperando = Consulta_Valor_SQL(
                    QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                                   "CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'DELETE FROM \"VEN_SERV\"'"))
                                .toLongLong();
            });
        }
        {
            UnidadeDeTrabalho unidade;
            if (qEnvironmentVariableIntValue(kQuantos) == kGravaDuranteALimpezaDeVendas) {
                Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, "
                                                   "DATA_EMISSAO, RECEBIDO, DF) VALUES (950, 'PED', 1, '2015-12-30', "
                                                   "'S', 'S')"),
                    unidade);
                Executa_SQL_Comando(
                    QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (950, 1)"), unidade);
            } else {
                Executa_SQL_Comando(
                    QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (902, 2)"), unidade);
            }
            unidade.commit();
        }
        desfecho = esperando > 0 ? QStringLiteral("1") : QStringLiteral("0 (a limpeza não esperou pela linha)");
        break;
    }
    }
    teste::gravarResposta(saida, desfecho, mensagens());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
