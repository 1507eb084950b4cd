/*
 * Checks the menu's periodic work: the contingency reminder, the start of the contingency manager,
 * the silent backup, and the pause of them all while a connection check runs. The fixture replaces
 * program starts and backups with recorders, so the tests compare lists of strings and nothing is
 * really launched. Handlers are mostly called directly and the clock is fixed, which leaves the
 * result to the settings written beforehand; only the event filter test lets real timers run.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/forms/TF_MsgTEF_Personalizada.h"
#include "shell/menu/ProgramasExternos.h"
#include "shell/timers/forms/TimersMenu.h"
#include "testsupport/AmbienteTeste.h"
#include "shared/data/DadosCad.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace pellurix {
namespace {

class Timers : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Records the program and its arguments as one line and reports success, so the caller
        // carries on as if the program had started.
        definirExecutorProgramas([this](const QString& programa, const QStringList& argumentos) {
            iniciados << programa + QLatin1Char(' ') + argumentos.join(QLatin1Char(' '));
            return true;
        });
        // The suffix tells the two kinds of run apart: the day's first copy at 10:15 is recorded
        // as "10:15 primeiro", a scheduled one at 07:30 as plain "07:30".
        Define_Backup_Silencioso([this](const QString& hora, bool primeiro) {
            backups << hora + (primeiro ? QStringLiteral(" primeiro") : QString());
        });
    }
    void TearDown() override
    {
        // Both recorders hold a pointer to this fixture, so they must be removed before it is
        // destroyed, or a later call would write into freed lists.
        definirExecutorProgramas({});
        Define_Backup_Silencioso({});
        BancoTeste::TearDown();
    }
    void configurar(const QString& chave, const QString& valor) { ASSERT_TRUE(ConfigGrava(chave, valor, QString())); }
    void gravarIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
    {
        ArquivoIni ini(sessao().sPastaSistema + arquivo);
        ini.gravar(secao, chave, valor);
        ASSERT_TRUE(ini.salvar());
    }
    // Enables contingency and names this computer as its machine, so a test changes just the
    // setting it is about. With mode 9 the reminder timer runs; with mode 1 it stops.
    void contingenciaConfigurada(const QString& modo, const QString& minutos)
    {
        configurar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), modo);
        configurar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_TEMPO_ALERTA_CONTINGENCIA"), minutos);
        configurar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA"), QStringLiteral("S"));
        configurar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"), QStringLiteral("S"));
        configurar(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), Nome_Computador());
    }
    // The contingency handler comes first because it starts the reminder timer and sets its
    // interval. The handlers are called directly, so they run whether or not their timers are
    // active.
    void tickTudo(TimersMenu& t)
    {
        t.tmrContingenciaTimer();
        t.tmrAlertaContingenciaTimer();
        t.tmrAbrirGerenciadorContingenciaTimer();
        t.tmrBackupTimer();
    }

    QStringList iniciados;
    QStringList backups;
};

TEST_F(Timers, NadaRodaDuranteAReconexao)
{
    contingenciaConfigurada(QStringLiteral("9"), QStringLiteral("5"));
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    TimersMenu t;
    t.Carrega_Config_Backup();
    ASSERT_TRUE(t.primeiroBackupDoDia());

    // The blocked round must also leave the state alone. The same ticks are repeated after the
    // flag is cleared, and the first copy of the day has to be still pending then.
    vigiaConexao().bVerificandoConexao = true;
    tickTudo(t);
    EXPECT_FALSE(t.tmrAlertaContingencia->isActive());
    EXPECT_TRUE(backups.isEmpty());
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_TRUE(t.primeiroBackupDoDia()) << "the day's first copy waits for the check to end";

    vigiaConexao().bVerificandoConexao = false;
    mensagens().responder(RespOK); // the reminder, its timer at 1 s until the watch set it
    tickTudo(t);
    EXPECT_TRUE(t.tmrAlertaContingencia->isActive());
    // The setting is in minutes and the timer in milliseconds: 5 becomes 300000.
    EXPECT_EQ(t.tmrAlertaContingencia->interval(), 5 * 60000);
    EXPECT_EQ(backups, QStringList { QStringLiteral("10:15 primeiro") });
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_TRUE(iniciados.first().endsWith(QStringLiteral("GerenciadorContingencia.exe 1")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("se encontra no modo de contingência")));
}

TEST_F(Timers, FiltroSeguraOsTimersMenosOsDaReconexao)
{
    FiltroTimersReconexao filtro;
    // A filter installed on the application sees events before the objects that should receive
    // them, so it can hold back timers it knows nothing about.
    qApp->installEventFilter(&filtro);
    QObject janelaRecon;
    // This name is what lets a timer through: daReconexao is a child of the object called F_Recon,
    // while deOutraTela has no parent.
    janelaRecon.setObjectName(QStringLiteral("F_Recon"));
    QTimer deOutraTela;
    QTimer daReconexao(&janelaRecon);
    int outra = 0;
    int recon = 0;
    QObject::connect(&deOutraTela, &QTimer::timeout, [&] { ++outra; });
    QObject::connect(&daReconexao, &QTimer::timeout, [&] { ++recon; });
    deOutraTela.start(5);
    daReconexao.start(5);
    // Runs the event loop for about 80 ms, enough for a 5 ms timer to fire several times. The
    // checks compare only with zero, so a slow machine does not change the result.
    auto rodar = [] {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 80)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    vigiaConexao().bVerificandoConexao = true;
    rodar();
    EXPECT_EQ(outra, 0);
    EXPECT_GT(recon, 0);
    // The held timer was not stopped, just kept from delivering its timeouts, so it counts again
    // without a new start.
    vigiaConexao().bVerificandoConexao = false;
    rodar();
    EXPECT_GT(outra, 0);
    qApp->removeEventFilter(&filtro);
}

TEST_F(Timers, LembreteDeContingencia)
{
    contingenciaConfigurada(QStringLiteral("9"), QString());
    TimersMenu t;
    t.tmrContingenciaTimer();
    EXPECT_TRUE(t.tmrAlertaContingencia->isActive());
    EXPECT_EQ(t.tmrAlertaContingencia->interval(), 1000) << "an empty interval keeps the first second";

    // A box already on screen holds the reminder back.
    TF_MsgTEF_Personalizada caixa;
    caixa.show();
    t.tmrAlertaContingenciaTimer();
    EXPECT_TRUE(mensagens().registros().isEmpty());
    caixa.hide();
    // The reply is queued only now, since the tick made while the other box was visible must not
    // ask anything.
    mensagens().responder(RespOK);
    t.tmrAlertaContingenciaTimer();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("Comunicado Importante"));

    // Leaving mode 9 must stop a reminder that is already running, at the next contingency tick.
    configurar(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), QStringLiteral("1"));
    t.tmrContingenciaTimer();
    EXPECT_FALSE(t.tmrAlertaContingencia->isActive());
}

TEST_F(Timers, GerenciadorDeContingencia)
{
    contingenciaConfigurada(QStringLiteral("1"), QString());
    // A name that differs by one extra letter: "PC01" is stored as "pc01x", so this computer is
    // not the chosen machine and the manager must not start.
    configurar(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"),
        Nome_Computador().toLower() + QStringLiteral("X").toLower());
    TimersMenu t;
    t.tmrAbrirGerenciadorContingenciaTimer();
    EXPECT_TRUE(iniciados.isEmpty());
    // The case check needs a name with at least one capital letter. For a name already in lower
    // case the stored value would match and the manager would start.
    if (Nome_Computador() != Nome_Computador().toLower()) {
        configurar(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), Nome_Computador().toLower());
        t.tmrAbrirGerenciadorContingenciaTimer();
        EXPECT_TRUE(iniciados.isEmpty()) << "the computer name must match in case too";
    }

    // A remote installation runs a copy per branch, made once from the manager.
    configurar(QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), Nome_Computador());
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    // The content does not matter, because the file only has to exist to be copied and the
    // recorder stands in for the launch.
    QFile original(pasta(QStringLiteral("GerenciadorContingencia.exe")));
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("programa");
    original.close();
    t.tmrAbrirGerenciadorContingenciaTimer();
    EXPECT_TRUE(QFileInfo::exists(pasta(QStringLiteral("GerenciadorContingencia_1.exe"))));
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_TRUE(iniciados.first().endsWith(QStringLiteral("GerenciadorContingencia_1.exe 1")));
}

TEST_F(Timers, AgendaDoBackupSilencioso)
{
    // Pairs a stored schedule with the one put to use. The empty value and "|12:00|18:30|" both
    // become "|12:00|18:00|", while "|08:00|" is kept. The schedule in use must also be found in
    // the INI file afterwards.
    const struct {
        const char* gravado;
        const char* usado;
    } agendas[] = { { "", "|12:00|18:00|" }, { "|12:00|18:30|", "|12:00|18:00|" }, { "|08:00|", "|08:00|" } };
    for (const auto& a : agendas) {
        gravarIni(QStringLiteral("SILENT_BACKUP.INI"), QStringLiteral("SILENT_BACKUP"),
            QStringLiteral("HORARIOS_BACKUP"), QString::fromLatin1(a.gravado));
        TimersMenu t;
        t.Carrega_Config_Backup();
        EXPECT_EQ(t.horariosBackup(), QString::fromLatin1(a.usado));
        EXPECT_EQ(Le_Valor_Ini(sessao().sPastaSistema + QStringLiteral("SILENT_BACKUP.INI"),
                      QStringLiteral("SILENT_BACKUP"), QStringLiteral("HORARIOS_BACKUP")),
            QString::fromLatin1(a.usado));
    }

    // The day's run already made: only the scheduled minute starts a copy.
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(7, 29, 59)));
    // The key is the fixed day written as day_month_year, so 5 March 2024 is "05_03_2024". With
    // "S" stored there, the first copy of the day counts as done.
    gravarIni(QStringLiteral("silent_bkp.log"), QStringLiteral("SILENT_BACKUP_LOG"), QStringLiteral("05_03_2024"),
        QStringLiteral("S"));
    gravarIni(QStringLiteral("SILENT_BACKUP.INI"), QStringLiteral("SILENT_BACKUP"), QStringLiteral("HORARIOS_BACKUP"),
        QStringLiteral("|07:30|"));
    // Created after the files are written, because Carrega_Config_Backup reads the schedule and
    // the day's log when it is called.
    TimersMenu t;
    t.Carrega_Config_Backup();
    EXPECT_FALSE(t.primeiroBackupDoDia());
    t.tmrBackupTimer();
    EXPECT_TRUE(backups.isEmpty());
    // One second later the minute changes from 07:29 to 07:30, which matches the schedule and
    // starts a copy without the "primeiro" mark.
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(7, 30, 0)));
    t.tmrBackupTimer();
    EXPECT_EQ(backups, QStringList { QStringLiteral("07:30") });
}

} // namespace
} // namespace pellurix
