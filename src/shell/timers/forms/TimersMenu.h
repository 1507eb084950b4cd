#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// The background duties of the main window: the NFC-e contingency watch and its reminder, the start of
// the contingency manager on the workstation configured for it, and the clock of the silent backup.
// Every duty does nothing while a connection check runs (bVerificandoConexao); the application filter
// below holds back the other forms' timers meanwhile.
namespace pellurix {

class TimersMenu : public QObject {
    Q_OBJECT
public:
    explicit TimersMenu(QObject* pai = nullptr);

    QTimer* tmrContingencia = nullptr; // 60 s, running
    QTimer* tmrAlertaContingencia = nullptr; // 1 s at first, then the configured minutes; started by the watch
    QTimer* tmrAbrirGerenciadorContingencia = nullptr; // 60 s, running
    QTimer* tmrBackup = nullptr; // 1 s, running
    QTimer* TimerMouse = nullptr; // 200 ms, never started
    QTimer* ExecPedTimer = nullptr; // 3 s, stopped
    QTimer* Timer_MonMySQL = nullptr; // 3 s, stopped

    // Starts the running timers (the window's creation) and stops all of them.
    void iniciar();
    void parar();

    // The duties, as each tick runs them.
    void tmrContingenciaTimer();
    void tmrAlertaContingenciaTimer();
    void tmrAbrirGerenciadorContingenciaTimer();
    void tmrBackupTimer();

    // The backup schedule, loaded when the window is shown: "SILENT_BACKUP.INI" beside the program
    // (times written back as "|12:00|18:00|" when empty or the old "|12:00|18:30|"; the redundancy folder
    // created when missing) and the first-of-day flag from "silent_bkp.log".
    void Carrega_Config_Backup();
    const QString& horariosBackup() const { return m_horarios; }
    bool primeiroBackupDoDia() const { return m_primeiroDoDia; }

private:
    QString m_horarios;
    bool m_primeiroDoDia = false;
};

// The silent copy of the database (time "hh:mm", first-of-day flag). The backup routines install it;
// until then the clock keeps its schedule and starts nothing.
void Define_Backup_Silencioso(std::function<void(const QString& hora, bool primeiroDoDia)> backup);

// The day key of "silent_bkp.log" ("dd_mm_yyyy").
QString Chave_Dia_Backup(const QDate& dia);

// Holds back every timer of the program while a connection check runs: a tick of a QTimer outside the
// reconnection window is dropped (the next one comes at its interval). Installed on the application by
// the main window.
class FiltroTimersReconexao : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

} // namespace pellurix
