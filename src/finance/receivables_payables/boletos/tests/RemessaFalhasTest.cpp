/*
 * Drives remittance generation for Safra and Bradesco through its failure paths and checks that a
 * failed run leaves no file, no marked receivable and no moved counter. It also covers the daily
 * file-name sequence and the search for a slip in files already written. The single-process tests
 * seed data through the fixture, call gerar with a PassosTeste that can force a failure, then
 * compare messages, folder contents and database values. The two-workstation tests restart this
 * program as child processes running the DISABLED_ tests, which share one Firebird server and
 * coordinate through files and environment variables.
 */
#include "finance/receivables_payables/boletos/NumerosRemessa.h"
#include "finance/receivables_payables/boletos/tests/RemessaTeste.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/sistema/TituloEmRemessa.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/ServidorFirebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

namespace pellurix::teste_remessa {
namespace {

using RemessaFalhas = RemessaBanco;

// Receivables 1 and 2 are reused in each iteration, for both banks. That works only because each
// failed run leaves them unmarked, so the loop depends on the very rollback it checks: one leaked
// change would show up in the iterations after it too.
TEST_F(RemessaFalhas, FalhaEmCadaPassoNaoDeixaNadaNemAvancaContadores)
{
    // Pairs each step that can be made to fail with the message the user must then see. Several
    // steps share a text, so the message alone does not tell which of them failed.
    const struct {
        PassoRemessa passo;
        const char* mensagem;
    } passos[] = {
        { PassoRemessa::Numeros, "Não foi possível gerar o cabeçalho do arquivo remessa" },
        { PassoRemessa::Cabecalho, "Não foi possível gerar o cabeçalho do arquivo remessa" },
        { PassoRemessa::Detalhe, "Não foi possível gerar o corpo-transação do arquivo remessa" },
        { PassoRemessa::Faturado, "Não foi possível alterar status documento para faturado." },
        { PassoRemessa::NossoNumero, "Não foi possível alterar status documento para faturado." },
        { PassoRemessa::Fechamento, "Não foi possível alterar status documento para faturado." },
        { PassoRemessa::Rodape, "Não foi possível gerar o (TRAILLER) do arquivo remessa" },
        { PassoRemessa::Copia, "Não foi possível nomear o arquivo remessa" },
        { PassoRemessa::Commit, "Não foi possível alterar status documento para faturado." },
    };
    // Joins four counters into one string so that a single comparison covers them all. The inner
    // query sorts by key to keep the order stable; with the values set below and those of the
    // fixture it reads "40/0/3/41".
    const auto contadores = [this] {
        return valor(
            QStringLiteral("select list(CONTEUDO, '/') from (select CONTEUDO from CONFIG where SECAO_CAMPO "
                           "in ('FINANCEIRO-422-NOSSONUMERO', 'FINANCEIRO-422-NR_SEQ_REMESSA', "
                           "'FINANCEIRO-NR_SEQ_REMESSA', 'FINANCEIRO-NR_SEQ_MOV_DIARIA') order by SECAO_CAMPO)"));
    };
    config("Financeiro-422-NR_SEQ_REMESSA", QStringLiteral("0"));
    config("Financeiro-NR_SEQ_MOV_DIARIA", QStringLiteral("3"));
    // Taken after the two config calls, so it holds the starting values that each failed run must
    // leave in place.
    const QString antes = contadores();
    for (const auto& p : passos) {
        for (const QString& banco : { kSafra, kBradesco }) {
            PassosTeste falha;
            falha.falharEm = p.passo;
            // Clears what the previous iteration showed. Numeros and Cabecalho expect the same
            // text, so without this a leftover message could satisfy the exibiu check for a run
            // that showed nothing.
            mensagens().limpar();
            EXPECT_FALSE(gerar(banco, { 1, 2 }, falha).gerado);
            const std::string onde = banco.toStdString() + ": " + p.mensagem;
            EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(p.mensagem))) << onde;
            EXPECT_TRUE(arquivosNaPasta(banco).isEmpty()) << onde;
            EXPECT_EQ(
                valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S' or NOSSO_NUMERO is not null")),
                QStringLiteral("0"))
                << onde;
            // Remittance number, daily sequence and the Safra counter as they were.
            EXPECT_EQ(contadores(), antes) << onde;
        }
    }
    // The run that succeeds takes the first name and numbers of the day.
    PassosTeste certo;
    const ResultadoRemessa r = gerar(kSafra, { 1, 2 }, certo);
    ASSERT_TRUE(r.gerado);
    // The 0503 in the name is the day and month of the fixture's fixed clock, 5 March. The 001
    // shows that the failed runs before it used up no name.
    EXPECT_EQ(r.arquivo, QStringLiteral("CB0503001.REM"));
    // Comparing the whole listing, and not just looking for the name, also proves that no working
    // file stays behind after a successful run.
    EXPECT_EQ(arquivosNaPasta(kSafra), QStringList { r.arquivo });
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S' and CODIGO_PORTADOR = '422'")),
        QStringLiteral("2"));
    // The fixture starts the Safra counter at 40 and this run has two slips, which take 41 and 42.
    // A higher value would mean that a failed run had consumed numbers.
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-422-NOSSONUMERO'")),
        QStringLiteral("42"));

    // A database error while marking a slip billed undoes the slips already marked.
    PassosTeste banco;
    // The hook throws from inside the marking step, so the run meets a real database exception,
    // unlike the falharEm cases above. Its text has to reach the user, which the exibiu check
    // below looks for.
    banco.aoMarcar = [] { throw ErroBanco(QStringLiteral("lock conflict on no wait transaction")); };
    mensagens().responder(RespOK);
    EXPECT_FALSE(gerar(kBradesco, { 3, 4 }, banco).gerado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("lock conflict")));
    EXPECT_TRUE(arquivosNaPasta(kBradesco).isEmpty());
}

// A bank the register lacks is told, with where to register it, before anything is written (the database refused
// the receivables' bank mid-run with a raw foreign-key error).
TEST_F(RemessaFalhas, BancoNaoCadastradoDizOndeCadastrar)
{
    executarSql({ "delete from BANCOS where CODIGO = '422'" });
    PassosTeste passos;
    mensagens().responder(RespOK);
    EXPECT_FALSE(gerar(kSafra, { 1, 2 }, passos).gerado);
    // Fatal on purpose: calling last() on an empty list is invalid, so the test must stop here if
    // no message was shown.
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O banco (portador) 422 não está cadastrado.|Cadastre-o em \"1-Cadastros\", \"Cadastro de "
                       "Bancos\", com o código 422, antes de gerar a remessa."));
    EXPECT_TRUE(arquivosNaPasta(kSafra).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S' or NOSSO_NUMERO is not null")),
        QStringLiteral("0"));
}

// Checks the sequence function by itself first, then through whole runs, where the stored setting
// holds the last value used and the run takes the one after it.
TEST_F(RemessaFalhas, SequenciasDiariasENomes)
{
    // Bradesco after 99: two letters, "AA" to "ZZ", then no name is left for the day.
    EXPECT_EQ(Sequencial_Bradesco_Seguinte(QStringLiteral("")), QStringLiteral("01"));
    EXPECT_EQ(Sequencial_Bradesco_Seguinte(QStringLiteral("5")), QStringLiteral("06"));
    EXPECT_EQ(Sequencial_Bradesco_Seguinte(QStringLiteral("98")), QStringLiteral("99"));
    EXPECT_EQ(Sequencial_Bradesco_Seguinte(QStringLiteral("99")), QStringLiteral("AA"));
    // The letters carry like digits: Z in the second place wraps to A and raises the first, so AZ
    // is followed by BA.
    EXPECT_EQ(Sequencial_Bradesco_Seguinte(QStringLiteral("AZ")), QStringLiteral("BA"));
    EXPECT_EQ(Sequencial_Bradesco_Seguinte(QStringLiteral("ZY")), QStringLiteral("ZZ"));
    // ZZ has no successor, so the function throws. The run further down that starts from ZZ turns
    // the same condition into a message quoting the value and returns with gerado false.
    EXPECT_THROW(Sequencial_Bradesco_Seguinte(QStringLiteral("ZZ")), Erro);
    config("Financeiro-NR_SEQ_MOV_DIARIA", QStringLiteral("99"));
    PassosTeste passos;
    ResultadoRemessa r = gerar(kBradesco, { 1 }, passos);
    ASSERT_TRUE(r.gerado);
    EXPECT_EQ(r.arquivo, QStringLiteral("CB0503AA.REM"));
    config("Financeiro-NR_SEQ_MOV_DIARIA", QStringLiteral("ZZ"));
    // Reusing r is fine here because each call assigns a whole new result; receivable 2 stays
    // without a file since the run stops for lack of a name.
    r = gerar(kBradesco, { 2 }, passos);
    EXPECT_FALSE(r.gerado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("(ZZ)")));
    // A reused name (the sequence set back by hand) replaces the earlier file.
    config("Financeiro-NR_SEQ_MOV_DIARIA", QStringLiteral("99"));
    r = gerar(kBradesco, { 3 }, passos);
    ASSERT_TRUE(r.gerado);
    EXPECT_EQ(arquivosNaPasta(kBradesco), QStringList { QStringLiteral("CB0503AA.REM") });
    // Proves that the file now holds receivable 3 and not receivable 1. The header takes 400 bytes
    // plus CR LF, so the second record starts at offset 402, and the 11-digit number sits 70 bytes
    // into it.
    EXPECT_EQ(ler(kBradesco, r.arquivo).mid(402 + 70, 11), QByteArray("00000000003"));
}

// Receivables 2 and 3 are in the file and 4 is not, so the lookup has to match the slip's own
// number and not merely find a Bradesco file.
TEST_F(RemessaFalhas, TituloEmRemessaAchaBoletaBradescoGravada)
{
    PassosTeste passos;
    ASSERT_TRUE(gerar(kBradesco, { 2, 3 }, passos).gerado);
    EXPECT_TRUE(Titulo_Em_Remessa(kBradesco, 3, 30));
    EXPECT_FALSE(Titulo_Em_Remessa(kBradesco, 4, 30));
    // A file older than the days asked for is not searched; a simulation looks at the .TST files only.
    plataforma::fixarRelogio(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    // The clock now stands 36 days after the 5 March on which the file was generated, so a 30-day
    // search misses it and the 40-day search below still finds it.
    EXPECT_FALSE(Titulo_Em_Remessa(kBradesco, 3, 30));
    EXPECT_TRUE(Titulo_Em_Remessa(kBradesco, 3, 40));
    config("Financeiro-SimularTeste_Remessa", QStringLiteral("S"));
    EXPECT_FALSE(Titulo_Em_Remessa(kBradesco, 3, 40));
}

// Two workstations on one server generating remittances of the same banks at once.
constexpr AmbienteEstacao kAmbienteRemessa { "PELLURIX_REMESSA_ENDERECO", "PELLURIX_REMESSA_SENHA",
    "PELLURIX_REMESSA_LARGADA", "PELLURIX_REMESSA_SAIDA", "PELLURIX_REMESSA_PRIMEIRA" };
constexpr int kRodadas = 6; // runs per workstation and bank

// Fixture for the tests that share a server. SetUp calls BancoTeste::SetUp directly and so
// bypasses the clock fixing and the seeding of RemessaBanco::SetUp. The parent tests call
// prepararDados themselves once iniciarServidor has run, while the child processes, which pass
// through this same SetUp, must not seed the shared data again.
class RemessaServidor : public EstacoesServidor<RemessaBanco, kAmbienteRemessa> {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ASSERT_TRUE(QDir().mkpath(plataforma::caminhoLocal(pasta(QStringLiteral("Remessa")))));
    }
};

TEST_F(RemessaServidor, DuasEstacoesGerandoRemessasAoMesmoTempo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    // Two workstations, two banks and kRodadas runs of one receivable each need 4 * 6 = 24 rows.
    // The first workstation uses 1 to 12 and the second 13 to 24, so they compete for names and
    // numbers but never for a receivable.
    prepararDados(4 * kRodadas);

    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        // Each workstation generates from its own first receivable on (ORDEM), two per round.
        estacoes.push_back(estacao(QStringLiteral("DISABLED_EstacaoGeraRemessas"),
            pasta(QStringLiteral("estacao%1.txt").arg(i)), largada, 1 + i * 2 * kRodadas));
        ASSERT_TRUE(estacoes.back()->waitForStarted(10000));
    }
    // Both children must be connected before the start signal; otherwise the first could finish
    // its runs while the second is still starting, and the test would pass without any contention.
    ASSERT_TRUE(esperarProntas(largada, estacoes.size())) << "the workstations did not connect";
    largar(largada);
    for (auto& e : estacoes) {
        ASSERT_TRUE(e->waitForFinished(240000));
        EXPECT_EQ(e->exitCode(), 0);
    }
    QSet<QString> nomes[2];
    QSet<QString> numeros;
    int linhas = 0;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n')) {
            const QList<QByteArray> partes = linha.trimmed().split(' ');
            // Skips the empty piece that split leaves after the final line break. The line count
            // checked below catches a run whose output is missing.
            if (partes.size() != 3)
                continue;
            ++linhas;
            const int b = partes[0] == "237" ? 0 : 1;
            nomes[b].insert(QString::fromLatin1(partes[1]));
            // The bank code is part of the key because the two banks may use the same remittance
            // number; only a repeat within one bank makes the set smaller than the number of
            // lines.
            numeros.insert(QString::fromLatin1(partes[0] + '-' + partes[2]));
        }
    }
    EXPECT_EQ(linhas, 4 * kRodadas);
    EXPECT_EQ(nomes[0].size(), 2 * kRodadas) << "a Bradesco name was drawn twice";
    EXPECT_EQ(nomes[1].size(), 2 * kRodadas) << "a Safra name was drawn twice";
    EXPECT_EQ(numeros.size(), 4 * kRodadas) << "a remittance number was drawn twice";
    // Every Safra slip got its own nosso número and the counter ends after the last one.
    EXPECT_EQ(valor(QStringLiteral("select count(distinct NOSSO_NUMERO) from DUP_REC where CODIGO_PORTADOR = '422'")),
        QString::number(2 * kRodadas));
    // Twelve Safra slips on top of the starting 40 give 52. A lost update between the workstations
    // would leave the counter lower.
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-422-NOSSONUMERO'")),
        QString::number(40 + 2 * kRodadas));
    EXPECT_EQ(
        valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S'")), QString::number(4 * kRodadas));
    F_DadosCad()->fechar();
}

// A receivable another workstation settles after the slip screen listed it is left out of the remittance and named,
// never registered: the run takes the listed rows in its own unit, waiting for the settlement that holds one.
TEST_F(RemessaServidor, DuplicataBaixadaEmOutraEstacaoFicaForaDaRemessa)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    prepararDados(2);
    const QString largada = pasta(QStringLiteral("largada"));
    const QString segurando = pasta(QStringLiteral("segurando"));
    // The fourth argument is the ORDEM of the receivable to settle, and segurando is the file the
    // child creates once it holds that row.
    std::unique_ptr<QProcess> outra = estacao(QStringLiteral("DISABLED_EstacaoBaixaDuplicata"), segurando, largada, 1);
    ASSERT_TRUE(outra->waitForStarted(10000));
    ASSERT_TRUE(esperarProntas(largada, 1)) << "the workstation did not connect";
    largar(largada);
    QElapsedTimer espera;
    espera.start();
    // Waits for the child to have updated the row without committing yet. Starting the run earlier
    // could let it take the receivable first, and the case under test would not occur.
    while (!QFile::exists(segurando) && espera.elapsed() < 60000)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(segurando)) << "the workstation did not take the receivable";

    PassosTeste passos;
    PedidoRemessa pedido;
    pedido.banco = kBradesco;
    for (const qint64 ordem : { 1, 2 }) {
        // Builds the request by hand because gerar gives each slip the number 123, and this test
        // needs DUP1 and DUP2 to tell the omitted document from the one sent.
        pedido.boletos << boleto(ordem, ordem % 2 ? 9001 : 9002);
        pedido.boletos.last().numDoc = QStringLiteral("DUP%1").arg(ordem);
    }
    mensagens().responder(RespOK);
    const ResultadoRemessa r = Gera_Arquivo_Remessa(pedido, passos);
    ASSERT_TRUE(outra->waitForFinished(60000));
    EXPECT_EQ(outra->exitCode(), 0);
    ASSERT_TRUE(r.gerado) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(r.deixados, QStringList { QStringLiteral("DUP1") });
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(
        QStringLiteral("||Documentos deixados fora da remessa (baixados ou excluídos em outra estação depois de "
                       "listados):|DUP1")));
    const QStringList linhas = linhasDoArquivo(ler(kBradesco, r.arquivo), 400);
    ASSERT_EQ(linhas.size(), 4) << "header, one slip's two records, trailer";
    // Positions 38 to 62 of the first detail record hold the document number, right-aligned and
    // filled with zeros, so this confirms that the slip sent is DUP2.
    EXPECT_EQ(linhas.at(1).mid(37, 25), QStringLiteral("DUP2").rightJustified(25, QLatin1Char('0')));
    // Each group is ORDEM, SITUACAO, FATURADO and NOSSO_NUMERO run together. Receivable 1 keeps
    // the other workstation's Q with no billing mark or number; receivable 2 is still A, is marked
    // S and has its number with check digit P.
    EXPECT_EQ(valor(QStringLiteral("select list(ORDEM || SITUACAO || coalesce(FATURADO, 'N') || coalesce(NOSSO_NUMERO, "
                                   "'-'), ' ') from (select * from DUP_REC order by ORDEM)")),
        QStringLiteral("1QN- 2AS00000000002-P"));
    F_DadosCad()->fechar();
}

// The other workstation of the test above: settles the receivable it is given, says it holds it, and commits a
// moment later.
TEST_F(RemessaServidor, DISABLED_EstacaoBaixaDuplicata)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    {
        // The inner block ends the unit of work before the connection is closed below.
        UnidadeDeTrabalho unidade;
        Executa_SQL_Comando(QStringLiteral("update DUP_REC set SITUACAO = 'Q', DATA_PAGAMENTO = '2024-03-07', "
                                           "VALOR_RECEBIDO = VALOR where ORDEM = ?"),
            unidade, { qEnvironmentVariable(kAmbienteRemessa.quantos).toLongLong() });
        // The file is created after the update and before the commit, so its existence tells the
        // parent that the row is locked. Creating it sooner would break that promise.
        QFile segurando(qEnvironmentVariable(kAmbienteRemessa.saida));
        ASSERT_TRUE(segurando.open(QIODevice::WriteOnly));
        segurando.close();
        // Keeps the transaction open long enough for the parent's run to reach the locked row and
        // have to wait.
        QThread::msleep(1500);
        unidade.commit();
    }
    F_DadosCad()->fechar();
}

// One workstation of the test above, which starts it; disabled, so the suite never runs it on its own.
TEST_F(RemessaServidor, DISABLED_EstacaoGeraRemessas)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    QFile saida(qEnvironmentVariable(kAmbienteRemessa.saida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    // Despite its name, quantos carries the ORDEM of the first receivable here, as passed by the
    // parent. Each run takes the next one, so a workstation uses 2 * kRodadas in a row.
    qint64 ordem = qEnvironmentVariable(kAmbienteRemessa.quantos).toLongLong();
    for (int i = 0; i < kRodadas; ++i) {
        for (const QString& banco : { kBradesco, kSafra }) {
            PassosTeste passos;
            const ResultadoRemessa r = gerar(banco, { ordem++ }, passos);
            ASSERT_TRUE(r.gerado) << mensagens().registros().last().texto.toStdString();
            // The parent splits this line on spaces and expects exactly three parts: bank, file
            // name and remittance number.
            saida.write(QStringLiteral("%1 %2 %3\n").arg(banco, r.arquivo).arg(r.numeroRemessa).toLatin1());
            saida.flush();
        }
    }
    mensagens().limpar();
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::teste_remessa
