/*
 * Does the main window's periodic work from Qt timers whose slots each do one short check and
 * return. The contingency watch reads the branch's mode and starts or stops the reminder timer,
 * while separate slots start the contingency manager program and call the installed backup
 * function. The backup slot depends on the schedule and first-of-day flag that
 * Carrega_Config_Backup loads from the INI files. The slots give way when vigiaConexao() reports a
 * check in progress, and the event filter at the end drops ticks for other timers by the same
 * flag. Database errors in the slots are swallowed, so the next tick simply tries again.
 */
#include "shell/timers/forms/TimersMenu.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Texto.h"
#include "shared/forms/TF_MsgTEF_Personalizada.h"
#include "shell/menu/ProgramasExternos.h"
#include "shared/data/DadosCad.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace pellurix {

namespace {
// The static inside the function is built on first use, so a backup can be installed at any point
// of the start-up. The reference lets the setter and the tick work on the same object, which is
// empty until something is installed.
std::function<void(const QString&, bool)>& backupSilencioso()
{
    static std::function<void(const QString&, bool)> f;
    return f;
}

// The parent owns the timer and deletes it. The timer comes back stopped, with the object name it
// can be found by.
QTimer* novoTimer(QObject* pai, const char* nome, int intervalo)
{
    auto* t = new QTimer(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setInterval(intervalo);
    return t;
}

bool conexaoEmVerificacao()
{
    return vigiaConexao().bVerificandoConexao;
}

// True while the shared message box is on screen.
bool mensagemEmExibicao()
{
    // A box that was closed but not yet deleted is still a top-level widget, hence the visibility
    // test.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TF_MsgTEF_Personalizada*>(w) && w->isVisible())
            return true;
    }
    return false;
}

// The file name is appended straight to sPastaSistema, so that folder must already end with a
// separator. The log path below relies on the same.
QString arquivoSilentBackup()
{
    return sessao().sPastaSistema + QStringLiteral("SILENT_BACKUP.INI");
}
QString arquivoLogBackup()
{
    return sessao().sPastaSistema + QStringLiteral("silent_bkp.log");
}
} // namespace

// Replaces whatever was installed before. An empty function switches the backup off, since the
// tick tests it before calling.
void Define_Backup_Silencioso(std::function<void(const QString&, bool)> backup)
{
    backupSilencioso() = std::move(backup);
}

// In Qt formats MM is the month and mm the minutes, so the capitals matter: the fifth of March
// gives a key beginning with 05_03_. Carrega_Config_Backup looks up the day's entry by this key.
QString Chave_Dia_Backup(const QDate& dia)
{
    return dia.toString(QStringLiteral("dd_MM_yyyy"));
}

// The timers are created stopped, as children of this object. The slots are connected here once,
// so calling iniciar and parar repeatedly does not multiply the calls per tick.
TimersMenu::TimersMenu(QObject* pai)
    : QObject(pai)
{
    tmrContingencia = novoTimer(this, "tmrContingencia", 60000);
    tmrAlertaContingencia = novoTimer(this, "tmrAlertaContingencia", 1000);
    tmrAbrirGerenciadorContingencia = novoTimer(this, "tmrAbrirGerenciadorContingencia", 60000);
    tmrBackup = novoTimer(this, "tmrBackup", 1000);
    TimerMouse = novoTimer(this, "TimerMouse", 200);
    ExecPedTimer = novoTimer(this, "ExecPedTimer", 3000);
    Timer_MonMySQL = novoTimer(this, "Timer_MonMySQL", 3000);
    connect(tmrContingencia, &QTimer::timeout, this, &TimersMenu::tmrContingenciaTimer);
    connect(tmrAlertaContingencia, &QTimer::timeout, this, &TimersMenu::tmrAlertaContingenciaTimer);
    connect(tmrAbrirGerenciadorContingencia, &QTimer::timeout, this, &TimersMenu::tmrAbrirGerenciadorContingenciaTimer);
    connect(tmrBackup, &QTimer::timeout, this, &TimersMenu::tmrBackupTimer);
}

// The reminder timer is left out on purpose of its rule: tmrContingenciaTimer starts it when the
// branch is found in contingency.
void TimersMenu::iniciar()
{
    tmrContingencia->start();
    tmrAbrirGerenciadorContingencia->start();
    tmrBackup->start();
}

// Includes timers that iniciar does not start, since others may have been started meanwhile.
// Stopping an idle QTimer has no effect.
void TimersMenu::parar()
{
    for (QTimer* t : { tmrContingencia, tmrAlertaContingencia, tmrAbrirGerenciadorContingencia, tmrBackup, TimerMouse,
             ExecPedTimer, Timer_MonMySQL })
        t->stop();
}

void TimersMenu::tmrContingenciaTimer()
{
    if (conexaoEmVerificacao())
        return;
    // When a read throws, the reminder stays as it was, running or stopped, until a later tick
    // gets an answer.
    try {
        const QString modo = MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"),
            QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), QStringLiteral("CONTEUDO"),
            Condicao(QStringLiteral(" AND FILIAL = ?"), { sessao().iCodigoFilial }));
        // Anything but "9" ends the reminder, including the empty text of a branch without this
        // setting.
        if (modo.trimmed() != QLatin1String("9")) {
            tmrAlertaContingencia->stop();
            return;
        }
        const QString minutos
            = Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_TEMPO_ALERTA_CONTINGENCIA"))
                  .trimmed();
        bool numero = false;
        const int valor = minutos.toInt(&numero);
        // The setting is in minutes and the timer in milliseconds, so 15 becomes 900000. Empty,
        // non-numeric, zero or negative text leaves the timer's present interval alone.
        if (!minutos.isEmpty() && numero && valor > 0)
            tmrAlertaContingencia->setInterval(valor * 60000);
        tmrAlertaContingencia->start();
    } catch (const std::exception&) {
        // a database that does not answer now is the connection watch's business
    }
}

void TimersMenu::tmrAlertaContingenciaTimer()
{
    if (conexaoEmVerificacao())
        return;
    try {
        // Both settings must be "S". The test for a visible box keeps reminders from piling up
        // when a tick arrives while a message is still on screen, and it also holds the reminder
        // back behind any other shared message.
        if (Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA")).trimmed()
                != QLatin1String("S")
            || Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"))
                    .trimmed()
                != QLatin1String("S")
            || mensagemEmExibicao())
            return;
    } catch (const std::exception&) {
        return;
    }
    ExibeMsg(QStringLiteral("Caro usuário, a emissão de NFCe em seu sistema se encontra no modo de contingência. Isto "
                            "não afeta a utilização do "
                            "sistema. Seu sistema está configurado para voltar a emitir em modo Normal logo que a "
                            "conexão for reestabelecida "
                            "junto a SEFAZ."),
        QStringLiteral("Comunicado Importante"), MsgInformacao);
}

void TimersMenu::tmrAbrirGerenciadorContingenciaTimer()
{
    if (conexaoEmVerificacao())
        return;
    try {
        // The manager is started on one workstation: contingency must be in use and the configured
        // machine name must equal this computer's name exactly, case included. The name is
        // compared untrimmed, so a stray space in the setting prevents the start.
        if (Le_Config_Silencioso(
                QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"), false)
                .trimmed()
            != QLatin1String("S"))
            return;
        if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONTINGENCIA_MAQUINA"), false)
            != Nome_Computador())
            return;
    } catch (const std::exception&) {
        return;
    }
    // The branch code is both the program's argument and, in a remote installation, part of the
    // copy's name: branch 2 runs GerenciadorContingencia_2.exe.
    const QString filial = QString::number(sessao().iCodigoFilial);
    const QString pasta = sessao().sPastaSistema;
    const QString original = pasta + QStringLiteral("GerenciadorContingencia.exe");
    if (sessao().sInstalacaoRemota == QLatin1String("OK")) {
        // Each branch of a remote installation runs its own copy, so their processes can be told apart.
        const QString nome = QStringLiteral("GerenciadorContingencia_") + filial + QStringLiteral(".exe");
        if (Processo_Em_Execucao(nome))
            return;
        const QString copia = plataforma::caminhoLocal(pasta + nome);
        // The copy is made when the file is missing. One that already exists is started as it is,
        // so replacing the original program does not change it.
        if (!QFileInfo::exists(copia))
            QFile::copy(plataforma::caminhoLocal(original), copia);
        Executa_Programa(pasta + nome, { filial });
        return;
    }
    // Outside a remote installation one process serves the machine, whatever branch it was started
    // with.
    if (!Processo_Em_Execucao(QStringLiteral("GerenciadorContingencia.exe")))
        Executa_Programa(original, { filial });
}

void TimersMenu::tmrBackupTimer()
{
    if (conexaoEmVerificacao())
        return;
    // The timer ticks each second but the time is compared by the minute, so a listed time matches
    // on many ticks and the installed function is called with the same hour on each of them.
    const QString hora = plataforma::agora().toString(QStringLiteral("hh:mm"));
    if (!Esta_Na_Lista(hora, m_horarios) && !m_primeiroDoDia)
        return;
    // The flag is copied and cleared before the call. If the backup lets events run, a nested tick
    // then no longer sees the first backup of the day as pending.
    const bool primeiro = m_primeiroDoDia;
    m_primeiroDoDia = false;
    if (backupSilencioso())
        backupSilencioso()(hora, primeiro);
}

void TimersMenu::Carrega_Config_Backup()
{
    const QString ini = arquivoSilentBackup();
    const QString secao = QStringLiteral("SILENT_BACKUP");
    m_horarios = Le_Valor_Ini(ini, secao, QStringLiteral("HORARIOS_BACKUP")).trimmed();
    // The times are kept between bars, the form Esta_Na_Lista is given on each tick. The result is
    // written back so that the file shows the schedule in force.
    if (m_horarios.isEmpty() || m_horarios == QLatin1String("|12:00|18:30|")) {
        m_horarios = QStringLiteral("|12:00|18:00|");
        Grava_Valor_Ini(ini, secao, QStringLiteral("HORARIOS_BACKUP"), m_horarios);
    }
    const QString redundancia = Le_Valor_Ini(ini, secao, QStringLiteral("CAMINHO_REDUNDANCIA")).trimmed();
    // The tests run in order: no path means nothing to create, an existing folder is left alone,
    // and the warning appears when creation fails. Loading continues after it.
    if (!redundancia.isEmpty() && !QFileInfo(plataforma::caminhoLocal(redundancia)).isDir()
        && !plataforma::criarPastas(redundancia)) {
        ExibeMsg(QStringLiteral("rqrmqp%a#f^c|Invalid Path! System couldn't create a directory in the following path:|")
                + redundancia
                + QStringLiteral("||Não se preocupe, apenas envie print dessa mensagem para o suporte.|Clique em OK e "
                                 "volte às suas atividades normais."),
            QString(), MsgAviso);
    }
    // Writes the key with no value, so the INI file shows where the path can be filled in.
    if (redundancia.isEmpty())
        Grava_Valor_Ini(ini, secao, QStringLiteral("CAMINHO_REDUNDANCIA"), QString());
    const QString estado
        = Le_Valor_Ini(arquivoLogBackup(), QStringLiteral("SILENT_BACKUP_LOG"), Chave_Dia_Backup(plataforma::hoje()))
              .trimmed();
    // With "S" or "A" recorded for today no first backup is pending. Any other state, including no
    // entry for the day, sets the flag, and the next backup tick then runs at once instead of
    // waiting for a listed time.
    m_primeiroDoDia = estado != QLatin1String("S") && estado != QLatin1String("A");
}

// Returning true drops the event and false lets it through. As an application filter this sees
// every event, so the cheap type test comes first. Timers started with startTimer on other objects
// pass, because their target is not a QTimer.
bool FiltroTimersReconexao::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::Timer || !vigiaConexao().bVerificandoConexao || !qobject_cast<QTimer*>(alvo))
        return false;
    // The reconnection window's own timers keep running: they are the check.
    for (QObject* o = alvo; o; o = o->parent()) {
        // The name is looked for along the whole parent chain, so a timer is recognised however
        // deep it sits, but it must have a parent leading to F_Recon.
        if (o->objectName() == QLatin1String("F_Recon"))
            return false;
    }
    return true;
}

} // namespace pellurix
