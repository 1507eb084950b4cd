/*
 * Checks how order numbers, row keys and invoice numbers are drawn: a draw must pass over what is
 * already stored and must not repeat what was handed out but not stored yet. The first group of
 * tests runs on one connection and sets up small tables whose gaps and near matches decide the
 * expected number. The last two tests belong together: one starts this same binary twice as
 * separate processes against a Firebird server, and the other is what each process runs. They talk
 * through environment variables, a start file and one output file per process, which the parent
 * reads once both have ended.
 */
#include "shared/vendas/Numeracao.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

namespace pellurix {
namespace {

class Numeracao : public BancoTeste {
protected:
    // Sets the NF series for branch 1. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void serieNF(const char* serie)
    {
        ASSERT_TRUE(ConfigGrava_Filial(
            QStringLiteral("Nota_Fiscal-SerieNF"), QString::fromUtf8(serie), QStringLiteral("N"), QStringLiteral("1")));
    }
    // Reads the forced number back from the configuration, where a draw replaces it with the
    // number it gave.
    QString forcado() { return Le_Config(QStringLiteral("TXT"), QStringLiteral("NF_NR_FORCA_SEQUENCIA")); }
};

TEST_F(Numeracao, NumeroDaOSPulaOsGuardadosEOGeneratorNaoRecua)
{
    // The sequence is set just below the stored OS01-15, so the draw has to step over 15 and give
    // 16.
    executarSql({
        "ALTER SEQUENCE GEN_VEN_BASIC_OS_FILIAL01 RESTART WITH 14",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (1, 'OS', 'OS01-15', 1)",
    });
    QString numero;
    Proximo_Numero_OS(1, QStringLiteral("OS"), numero);
    EXPECT_EQ(numero, QStringLiteral("OS01-16"));
    EXPECT_EQ(Valor_Atual_Generator(QStringLiteral("GEN_VEN_BASIC_OS_FILIAL01")), QStringLiteral("16"));
    // No row was stored with 16, so if this call moved the sequence back, the next draw would give
    // 16 again instead of 17.
    Recua_Generator_OS(1, QStringLiteral("OS"));
    Proximo_Numero_OS(1, QStringLiteral("OS"), numero);
    EXPECT_EQ(numero, QStringLiteral("OS01-17")) << "numbers other workstations drew are not handed out again";
    // OSO counts apart from OS, so it starts at 1 although OS is already at 17.
    Proximo_Numero_OS(1, QStringLiteral("OSO"), numero);
    EXPECT_EQ(numero, QStringLiteral("OSO01-1"));
    // The variable still holds OSO01-1 here, so the empty result shows that a type not numbered by
    // this routine clears it.
    Proximo_Numero_OS(1, QStringLiteral("PED"), numero);
    EXPECT_EQ(numero, QString());

    EXPECT_EQ(Valor_Generator_Ped_Orc(1, QStringLiteral("OS")), QString());
    executarSql({ "ALTER SEQUENCE GEN_VEN_BASIC_ORC_FILIAL01 RESTART WITH 41" });
    EXPECT_EQ(Valor_Generator_Ped_Orc(1, QStringLiteral("ORC")), QStringLiteral("41"));
}

TEST_F(Numeracao, NovaChavePulaAsGuardadasESempreAvanca)
{
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC) VALUES (1, 'PED')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC) VALUES (2, 'PED')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC) VALUES (4, 'PED')",
    });
    // Keys 1, 2 and 4 are taken: the first draw finds the gap at 3, the second passes over 4 and
    // gives 5.
    EXPECT_EQ(Nova_Chave_VenBasic(), 3);
    EXPECT_EQ(Nova_Chave_VenBasic(), 5) << "a key handed out is not handed out again before it is stored";
}

TEST_F(Numeracao, MaiorNumeroDaSerieEProximoSorteado)
{
    serieNF("1");
    // Only the first row counts. The others hold higher numbers but differ in one thing each: 90
    // in the series, 80 in the branch, 70 in the type.
    executarSql({
        "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (1, 'NF', 1, 1, 7)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (2, 'NF', 1, 2, 90)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (3, 'NF', 2, 1, 80)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (4, 'NFC', 1, 1, 70)",
    });
    const QString nf = QStringLiteral("NF"), coluna = QStringLiteral("NR_NF"), filial = QStringLiteral("1");
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, false), 7);
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, true), 8);
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, true), 9) << "8 was handed out and is not stored yet";
    // Without the add-one flag the answer is the highest stored number, which the draws of 8 and 9
    // did not change.
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, false), 7);
    executarSql(
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (5, 'NF', 1, 1, 30)" });
    // The stored 30 is above the last drawn 9, so the next number follows the stored one.
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, true), 31) << "a number typed by hand moves the series on";
}

TEST_F(Numeracao, NumeroForcadoProcuraOPrimeiroLivreAcimaDele)
{
    serieNF("1");
    // The blanks around 500 are deliberate: the value must be read as a number despite them.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QStringLiteral(" 500 "), QStringLiteral("N")));
    // In series 1 the numbers 500, 501, 502 and 505 are taken. The two rows with 503 belong to
    // another series and another type, so 503 is still free.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (1, 'NF', 1, 1, 500)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (2, 'NF', 1, 1, 501)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (3, 'NF', 1, 1, 502)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (4, 'NF', 1, 1, 505)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (5, 'NF', 1, 2, 503)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, SERIE_NF, NR_NF) VALUES (6, 'NFC', 1, 1, 503)",
    });
    const QString nf = QStringLiteral("NF"), coluna = QStringLiteral("NR_NF"), filial = QStringLiteral("1");
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, false), 503) << "whatever the add-one flag";
    EXPECT_EQ(forcado(), QStringLiteral("503"));
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, true), 504) << "503 was handed out";
    // The search goes on from 504, finds 505 stored and stops at 506.
    EXPECT_EQ(SequenciaDOC_VenBasic(filial, nf, coluna, true), 506);
    EXPECT_EQ(forcado(), QStringLiteral("506"));
}

TEST_F(Numeracao, SerieVaziaAvisaEAbandonaAOperacao)
{
    // A series of 0 counts as not configured. The other two types in the list are given no series
    // here.
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), QStringLiteral("0"), QStringLiteral("N")));
    const struct {
        const char* tipo;
    } casos[] = { { "NFC" }, { "NFS" }, { "PED" } };
    for (const auto& c : casos) {
        const QString tipo = QString::fromUtf8(c.tipo);
        // The reply is set before the call because the message is shown during it, ahead of the
        // exception.
        mensagens().responder(RespOK);
        EXPECT_THROW(SequenciaDOC_VenBasic(QStringLiteral("1"), tipo, QStringLiteral("NR_NF"), true), AbortoSilencioso);
        ASSERT_FALSE(mensagens().registros().isEmpty());
        // Read from the end, since the list may still hold messages from earlier rounds.
        EXPECT_EQ(mensagens().registros().last().texto,
            QStringLiteral("O Número de Série da ") + tipo + QStringLiteral(" não está configurado no sistema."));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("GERANDO PRÓXIMO NR DA NF"));
    }
}

// Two workstations drawing at the same time from one Firebird server: each run of the test binary below is
// one workstation, started by the test above it with the server's address.
const char* const kEnderecoEstacao = "PELLURIX_NUMERACAO_ENDERECO";
// Names the file where a station writes its draws; each station gets its own, so their lines
// cannot mix.
const char* const kSaidaEstacao = "PELLURIX_NUMERACAO_SAIDA";
// Names a file whose mere existence tells the stations to begin.
const char* const kLargadaEstacao = "PELLURIX_NUMERACAO_LARGADA";
const char* const kSenhaEstacao = "PELLURIX_NUMERACAO_SENHA";
// Both sides use this count: the station to draw, the parent to expect 400 of each kind from two
// stations.
constexpr int kSorteiosPorEstacao = 200;

class NumeracaoServidor : public BancoTeste {
protected:
    // Points the connection settings at the given server, with the password stored enciphered, and
    // then opens the database. The settings must be written before connecting.
    void conectar(const QString& endereco, const QString& senha)
    {
        escreverConfigIB({ QStringLiteral("Database=") + endereco, QStringLiteral("User_Name=SYSDBA"),
            QStringLiteral("Password=") + Cifra_Segredo(senha) });
        ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false)) << endereco.toStdString();
    }
};

TEST_F(NumeracaoServidor, DuasEstacoesAoMesmoTempoRecebemNumerosDiferentes)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    ServidorFirebirdTeste servidor;
    ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
    const QString arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
    ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
    // QFile::copy carries the permissions over, so a copy of a read-only model would not be
    // writable.
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    conectar(servidor.endereco(arquivo), servidor.senha());
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N")));
    // Branch 2 numbers its NF-e from a forced number.
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')" });
    // Branch 2 needs its own series as well as the forced number. Everything is stored before the
    // stations start, so both see the same settings.
    ASSERT_TRUE(ConfigGrava_Filial(
        QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("2")));
    ASSERT_TRUE(ConfigGrava_Filial(
        QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QStringLiteral("100"), QStringLiteral("N"), QStringLiteral("2")));

    // Only a path so far; the file must not exist until both processes have started.
    const QString largada = pasta(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        auto estacao = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kEnderecoEstacao), servidor.endereco(arquivo));
        ambiente.insert(QString::fromLatin1(kSaidaEstacao), pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ambiente.insert(QString::fromLatin1(kLargadaEstacao), largada);
        ambiente.insert(QString::fromLatin1(kSenhaEstacao), servidor.senha());
        estacao->setProcessEnvironment(ambiente);
        // The station's errors appear directly in this run's output, while its standard output is
        // kept for the exit code check below.
        estacao->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Both arguments are needed: the filter picks the one station test, and the other flag
        // lets it run although it is disabled.
        estacao->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=NumeracaoServidor.DISABLED_EstacaoSorteiaNumeros") });
        ASSERT_TRUE(estacao->waitForStarted(10000));
        estacoes.push_back(std::move(estacao));
    }
    QFile sinal(largada);
    ASSERT_TRUE(sinal.open(QIODevice::WriteOnly)); // both draw from here on
    sinal.close();
    for (auto& estacao : estacoes) {
        // The output files are complete only after the processes have ended, so both are awaited
        // before any file is read.
        ASSERT_TRUE(estacao->waitForFinished(180000)) << "a workstation did not finish";
        EXPECT_EQ(estacao->exitCode(), 0) << estacao->readAllStandardOutput().toStdString();
    }

    // The sets drop repeated numbers and the counters do not. With one number drawn twice, a kind
    // would show 400 draws but 399 different numbers.
    QMap<QString, QSet<QString>> numeros;
    QMap<QString, int> sorteios;
    for (int i = 0; i < 2; ++i) {
        QFile saida(pasta(QStringLiteral("estacao%1.txt").arg(i)));
        ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : saida.readAll().split('\n')) {
            const QList<QByteArray> partes = linha.trimmed().split(' ');
            // The text ends in a line break, so the last piece of the split is empty and is passed
            // over here.
            if (partes.size() != 2)
                continue;
            numeros[QString::fromLatin1(partes[0])].insert(QString::fromLatin1(partes[1]));
            ++sorteios[QString::fromLatin1(partes[0])];
        }
    }
    for (const char* tipo : { "NF", "NF_FORCADA", "OS", "CHAVE" }) {
        const QString t = QString::fromLatin1(tipo);
        EXPECT_EQ(sorteios.value(t), 2 * kSorteiosPorEstacao) << tipo;
        EXPECT_EQ(numeros.value(t).size(), 2 * kSorteiosPorEstacao) << tipo << ": some number was handed out twice";
    }
    // The server object is destroyed when this body ends, before TearDown, so the connection is
    // closed while the server still exists.
    F_DadosCad()->fechar();
}

// One workstation of the test above, which starts it; disabled, so the suite never runs it on its own.
TEST_F(NumeracaoServidor, DISABLED_EstacaoSorteiaNumeros)
{
    const QString endereco = qEnvironmentVariable(kEnderecoEstacao);
    ASSERT_FALSE(endereco.isEmpty()) << "só roda como estação do teste de duas estações";
    // Connecting comes before the wait, so the time it takes does not keep the two stations from
    // drawing together.
    conectar(endereco, qEnvironmentVariable(kSenhaEstacao));
    const QString largada = qEnvironmentVariable(kLargadaEstacao);
    QElapsedTimer espera;
    espera.start();
    // The wait ends after 60 seconds even without the signal, and the draws then begin anyway.
    while (!QFile::exists(largada) && espera.elapsed() < 60000)
        QThread::msleep(5);
    QFile saida(qEnvironmentVariable(kSaidaEstacao));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    for (int i = 0; i < kSorteiosPorEstacao; ++i) {
        // The four kinds are drawn in turn in each round, so both processes keep competing for all
        // of them.
        const int nf = SequenciaDOC_VenBasic(QStringLiteral("1"), QStringLiteral("NF"), QStringLiteral("NR_NF"), true);
        QString os;
        Proximo_Numero_OS(1, QStringLiteral("OS"), os);
        const int chave = Nova_Chave_VenBasic();
        // The forced draw is for branch 2, so the session moves there for this one call and
        // returns to branch 1 before the next round's draws.
        sessao().iCodigoFilial = 2;
        const int forcada
            = SequenciaDOC_VenBasic(QStringLiteral("2"), QStringLiteral("NF"), QStringLiteral("NR_NF"), true);
        sessao().iCodigoFilial = 1;
        // One tag, one space and one value per line, the form the parent splits. The tags must
        // match the names it looks up.
        saida.write(QStringLiteral("NF %1\nOS %2\nCHAVE %3\nNF_FORCADA %4\n")
                        .arg(nf)
                        .arg(os)
                        .arg(chave)
                        .arg(forcada)
                        .toLatin1());
    }
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
