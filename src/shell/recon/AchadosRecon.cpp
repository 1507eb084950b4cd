/*
 * Works out why the database connection was lost and turns the findings into text for the user and
 * for a log on disk. diagnosticarConexao checks that the configuration file exists, tries a
 * connection of its own, then hands over to diagnosticarFalha, which runs the read, write and ping
 * tests asked for. The results gather in one AchadosRecon, which MontaMensagem reads afterwards
 * together with the same TestesRecon, so the diagnosis has to come first. The probes report
 * failure through flags and return values, and they block the calling thread while they run.
 */
#include "shell/recon/AchadosRecon.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/ConfigConexao.h"
#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/logs/LogDiversos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QThread>

namespace pellurix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// No-break space (U+00A0): it keeps short words such as "no" and "do" on the same line as their
// neighbours when the message wraps.
const QChar kNbsp(0xA0);

// Puts the separator only between two pieces, so the first text added to an empty string gets no
// leading blank lines.
void acrescentar(QString& detalhes, const QString& texto, const QString& separador)
{
    detalhes = detalhes.isEmpty() ? texto : detalhes + separador + texto;
}

int aleatorio()
{
    // The upper bound of bounded is exclusive, so the result runs from 1 to 10000. It makes a
    // clash between file names unlikely, not impossible.
    return int(QRandomGenerator::global()->bounded(1, 10001));
}

// Opens and closes a throwaway connection, leaving the application's own connections alone. The
// thread id in the name keeps two threads testing at once from sharing an entry in Qt's connection
// registry.
bool testaConexao(const QString& arquivoConfigIB)
{
    // A connection of this thread only: Qt connections never cross threads.
    const QString nome = QStringLiteral("IBConnection_%1").arg(quintptr(QThread::currentThreadId()));
    bool conectou = false;
    {
        // The inner block matters: db must be destroyed before removeDatabase runs, otherwise Qt
        // warns that the connection is still in use.
        QSqlDatabase db = adicionarConexaoBanco(nome);
        try {
            // A std::exception from reading the configuration or setting up the connection counts
            // as a failed test, and the cleanup below still runs.
            configurarConexaoFirebird(db, ConfigConexao::ler(arquivoConfigIB), QStringLiteral("Database"));
            conectou = db.open();
        } catch (const std::exception&) {
            conectou = false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return conectou;
}

// Proves write access by creating a small file and deleting it again. Failing to create the
// folders or to open the file already gives false.
bool testaGravacao(const QString& pastaSistema)
{
    if (!plataforma::criarPastas(pastaSistema + QStringLiteral("LogPellu\\Diversos\\TesteRede\\")))
        return false;
    // The number is joined straight to "TesteRede": 42 gives TesteRede42.txt.
    const QString arquivo = plataforma::caminhoLocal(pastaSistema + QStringLiteral("LogPellu\\Diversos\\TesteRede")
        + QString::number(aleatorio()) + QStringLiteral(".txt"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const bool ok = f.write("Teste_Rede\r\n") > 0;
    f.close();
    QFile::remove(arquivo);
    return ok;
}

// Pings the server with its output going to a log file, then reads that file to decide whether
// there was a reply. In the worst case it holds the caller for about 20 seconds: 3 to start, 15 to
// finish, 1 after the kill and 1 of pause.
void executaPing(const QString& servidor, AchadosRecon& achados)
{
    // Cleared first so that an early return can't leave the result of a previous ping behind.
    achados.logPingExiste = false;
    achados.pingRespondeu = false;
    achados.caminhoLogPing.clear();
    const QString pasta = pastaLogsRede();
    if (!plataforma::criarPastas(pasta))
        return;
    const QDateTime agora = plataforma::agora();
    // The numbers are not zero-padded, so March gives M3 rather than M03. The random suffix
    // separates two pings made in the same second.
    const QString log = plataforma::caminhoLocal(pasta)
        + QStringLiteral("LogPing_A%1_M%2_D%3_HH%4_MM%5_SS%6_%7.txt")
              .arg(agora.date().year())
              .arg(agora.date().month())
              .arg(agora.date().day())
              .arg(agora.time().hour())
              .arg(agora.time().minute())
              .arg(agora.time().second())
              .arg(aleatorio());
    // The server name is an argument of ping, never part of a shell command line.
    QProcess ping;
    ping.setStandardOutputFile(log);
    // Merging the channels sends ping's error text, such as an unknown host, to the same log.
    ping.setProcessChannelMode(QProcess::MergedChannels);
    // Two packets, 0.3 seconds apart, with a wait of 1 second for a reply. The "--" ends the
    // options, so a server name that begins with a dash is still read as a host.
    ping.start(QStringLiteral("ping"),
        { QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-i"), QStringLiteral("0.3"), QStringLiteral("-W"),
            QStringLiteral("1"), QStringLiteral("--"), servidor });
    if (ping.waitForStarted(3000))
        ping.waitForFinished(15000);
    if (ping.state() != QProcess::NotRunning) {
        ping.kill();
        ping.waitForFinished(1000);
    }
    QThread::msleep(1000);
    QFile arquivo(log);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    // Says only that the log could be opened; whether the server answered is decided below.
    achados.logPingExiste = true;
    achados.caminhoLogPing = log;
    const QString texto = QString::fromLocal8Bit(arquivo.readAll());
    // One reply line is enough. The case-insensitive match accepts both "TTL=" and "ttl=", since
    // ping's spelling differs between platforms.
    achados.pingRespondeu
        = texto.contains(QStringLiteral("TTL="), Qt::CaseInsensitive) || texto.contains(QStringLiteral("tempo<"));
}
} // namespace

QString ExtraiServidor(const QString& caminho)
{
    return CaminhoBanco::ler(caminho).servidor;
}

QString pastaLogsRede()
{
    // The trailing backslash is required, because callers append the file name directly.
    return QStringLiteral("C:\\Quorvane_Logs_Local\\");
}

// Stops every exception here, including those not derived from std::exception, so callers see a
// plain false.
bool testaConexaoConfigurada(const QString& arquivoConfigIB)
{
    try {
        return testaConexao(arquivoConfigIB);
    } catch (...) {
        return false;
    }
}

// Fills in the tests on findings that already exist. configuracaoAusente must be set before the
// call, because it decides whether the server name may be taken from the file.
void diagnosticarFalha(AchadosRecon& a, const QString& arquivoConfigIB, const QString& pastaSistema,
    const TestesRecon& testes, const QString& databaseAtual)
{
    if (testes.leitura) {
        a.configuracaoLegivel
            = !Le_Valor_Ini(arquivoConfigIB, QStringLiteral("ibConnection"), QStringLiteral("Database")).isEmpty();
    }
    if (testes.gravacao)
        a.arquivoGravado = testaGravacao(pastaSistema);
    QString servidor = ExtraiServidor(databaseAtual);
    // With no current database path, the server comes from the configured one. If that yields no
    // name either, the ping is skipped.
    if (databaseAtual.trimmed().isEmpty() && !a.configuracaoAusente)
        servidor
            = ExtraiServidor(Le_Valor_Ini(arquivoConfigIB, QStringLiteral("ibConnection"), QStringLiteral("Database")));
    if (testes.ping && !servidor.trimmed().isEmpty())
        executaPing(servidor.trimmed(), a);
}

AchadosRecon diagnosticarConexao(const QString& arquivoConfigIB, const QString& pastaSistema, const TestesRecon& testes,
    const QString& databaseAtual)
{
    AchadosRecon a;
    a.configuracaoAusente = !QFileInfo::exists(plataforma::caminhoLocal(arquivoConfigIB));
    if (!a.configuracaoAusente)
        a.conexaoTesteOk = testaConexaoConfigurada(arquivoConfigIB);
    // A missing file is not also reported as a failed connection, so at most one of the two flags
    // is true.
    a.consultaFalhou = !a.configuracaoAusente && !a.conexaoTesteOk;
    diagnosticarFalha(a, arquivoConfigIB, pastaSistema, testes, databaseAtual);
    return a;
}

// Builds the title, details and message from the findings without repeating a test. It does have a
// side effect: each call appends one block to the day's network log.
MensagemRecon MontaMensagem(const AchadosRecon& a, const TestesRecon& testes, bool servidorLocal, bool cancelado)
{
    MensagemRecon m;
    // The paths shown come from the session folder, not from the findings, so they match the
    // diagnosis only if it was run on that same folder.
    const QString pasta = sessao().sPastaSistema;
    const QString configIB = pasta + QStringLiteral("ConfigIB.ini");
    const QString configurado = Le_Valor_Ini(configIB, QStringLiteral("ibConnection"), QStringLiteral("Database"));
    if (servidorLocal) {
        m.titulo = QStringLiteral("Sem Conexão com Banco de Dados (FireBird)");
        m.tamanhoTitulo = 28;
    } else {
        m.titulo = QStringLiteral("Problemas na sua Rede Local");
        m.tamanhoTitulo = 32;
    }
    // An alias: everything appended to d goes into m.detalhes.
    QString& d = m.detalhes;
    const QString duplo = kCrLf + kCrLf;
    if (a.configuracaoAusente) {
        acrescentar(d,
            QStringLiteral("O sistema não conseguiu localizar o Arquivo de Configuração no caminho:\r\n") + configIB,
            duplo);
    } else if (a.consultaFalhou && !servidorLocal) {
        acrescentar(d,
            QStringLiteral("O sistema conseguiu localizar o Arquivo de Configuração (\"") + pasta
                + QStringLiteral("ConfigIB.ini\"), mas não conseguiu conectar ao Banco de Dados.") + kCrLf
                + QStringLiteral("Verifique as configurações do Banco em ConfigIB.ini e se o serviço do Firebird")
                + kNbsp + QStringLiteral("no") + kNbsp
                + QStringLiteral(
                    "servidor está ativo e com versão correta, e também se a porta está aberta no FireWall")
                + kNbsp + QStringLiteral("do") + kNbsp + QStringLiteral("servidor.") + duplo
                + QStringLiteral("Database=") + configurado + duplo
                + QStringLiteral("Como foi possivel localizar o arquivo ConfigIB.ini, verifique também se você está "
                                 "conectado via cabo ou WiFi. É necessário estar conectado via cabo em todos os "
                                 "computadores.\r\n")
                + QStringLiteral("Não damos garantia em uso do sistema por WiFi."),
            duplo);
    }
    if (testes.leitura) {
        acrescentar(d,
            a.configuracaoLegivel ? QStringLiteral("O sistema CONSEGUIU fazer leitura do Arquivo de Configuração:")
                                  : QStringLiteral("O sistema NÃO CONSEGUIU fazer leitura do Arquivo de Configuração:"),
            duplo);
    }
    // Added whatever tests were chosen. The single line break places the path directly under the
    // reading result when there is one.
    acrescentar(d, configIB, kCrLf);
    if (testes.gravacao) {
        acrescentar(d,
            (a.arquivoGravado
                    ? QStringLiteral("O sistema CONSEGUIU gravar um arquivo na pasta do sistema no caminho:\r\n")
                    : QStringLiteral("O sistema NAO CONSEGUIU gravar um arquivo na pasta do sistema no "
                                     "caminho:\r\n"))
                + pasta + QStringLiteral("LogPellu\\Diversos\\"),
            duplo);
    }
    // Left out when this machine is the server, even if a ping was requested.
    if (testes.ping && !servidorLocal) {
        if (a.logPingExiste) {
            acrescentar(d,
                a.pingRespondeu ? QStringLiteral("O sistema CONSEGUIU PINGAR") + kNbsp + QStringLiteral("no") + kNbsp
                        + QStringLiteral("servidor, verifique:")
                                : QStringLiteral("O sistema NÃO CONSEGUIU PINGAR") + kNbsp + QStringLiteral("no")
                        + kNbsp + QStringLiteral("servidor.\r\nO servidor está inacessível. Verifique o log:\r\n"),
                duplo);
            QFile log(a.caminhoLogPing);
            if (log.open(QIODevice::ReadOnly)) {
                // The dash counts make both rulers equally wide: 26 + 11 + 26 and 27 + 8 + 28 are
                // both 63 characters.
                d += kCrLf + QString(26, QLatin1Char('-')) + QStringLiteral("INICIO PING")
                    + QString(26, QLatin1Char('-')) + kCrLf + QString::fromLocal8Bit(log.readAll()) + kCrLf
                    + QString(27, QLatin1Char('-')) + QStringLiteral("FIM PING") + QString(28, QLatin1Char('-'));
            }
        } else {
            acrescentar(
                d, QStringLiteral("O sistema não conseguiu realizar uma tentativa de ping no servidor."), duplo);
        }
    }

    const QDateTime agora = plataforma::agora();
    const QString carimbo = agora.toString(QStringLiteral("[dd/MM/yy hh:mm:ss]"));
    const QString logDiario = pastaLogsRede()
        + QStringLiteral("LogRede_A%1_M%2_D%3.txt")
              .arg(agora.date().year())
              .arg(agora.date().month())
              .arg(agora.date().day());
    // Written before the message is put together, so the details reach the log even when the user
    // cancelled.
    Acrescenta_Texto_Arquivo(logDiario,
        duplo + carimbo + QStringLiteral(" ") + QString(26, QLatin1Char('-')) + QStringLiteral("INICIO LOG")
            + QString(26, QLatin1Char('-')) + kCrLf + d + kCrLf + carimbo + QStringLiteral(" ")
            + QString(27, QLatin1Char('-')) + QStringLiteral("FIM LOG") + QString(28, QLatin1Char('-')));

    if (servidorLocal) {
        m.mensagem = QStringLiteral(
                         "Utilize a Barra de Rolagem e leia até o final.\r\n\r\nPrezado usuário, ocorreu um problema. "
                         "Você deve clicar em FECHAR sistema, desligar e religar o seu computador para resolver. Se o "
                         "problema persistir, então chame o suporte técnico.\r\n\r\n")
            + (a.configuracaoAusente
                    ? QStringLiteral(
                        "DETALHES PARA EQUIPE TÉCNICA:\r\nA conexão com o Banco de Dados foi perdida e o sistema NÃO "
                        "CONSEGUIU localizar o arquivo ConfigIB.ini na pasta.")
                    : QStringLiteral(
                        "DETALHES PARA EQUIPE TÉCNICA:\r\nA conexão com o Banco de Dados foi perdida provavalmente "
                        "pela queda do serviço do gerenciador do banco de dados, embora consigo ver o arquivo "
                        "ConfigIB.ini na pasta."))
            + QStringLiteral(
                "\r\nClique \"Tentar Reconectar\" para tentar por 5 vezes, ou se preferir clique em \"Fechar "
                "Sistema\".\r\n\r\n")
            + QStringLiteral("Banco de dados:") + kCrLf + QStringLiteral("Database=") + configurado + duplo;
    } else {
        m.mensagem = QStringLiteral(
                         "Utilize a Barra de Rolagem e leia até o final.\r\n\r\nPrezado Usuário,\r\nDeseja tentar se "
                         "reconectar por 5 vezes?\r\n\r\nA conexão com o Banco de Dados foi perdida.\r\n")
            + kCrLf;
    }
    // After a cancel the message omits the details, but they remain available in m.detalhes.
    if (!cancelado)
        m.mensagem += d;
    return m;
}

} // namespace pellurix
