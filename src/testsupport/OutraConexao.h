#pragma once

#include "shared/data/DadosCad.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Another workstation's transaction in a thread of the test (a connection lives in its thread): it writes `sql`
// to the test's database, holds the row it wrote for `segura` (or until `soltar`), then commits. The constructor
// returns once the row is held, so what the test does next meets it; the destructor waits for the commit.
namespace pellurix::teste {

class OutraConexaoSegura {
public:
    OutraConexaoSegura(const QString& banco, const QString& sql, std::chrono::milliseconds segura)
        : m_linha([this, banco, sql, segura] { escrever(banco, sql, segura); })
    {
        while (m_passo.load() == kAbrindo)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OutraConexaoSegura() { m_linha.join(); }

    // Ends the hold now and returns once the other transaction committed: a test that must meet the row held at a
    // given step, and free after it, does not race a clock on a loaded machine.
    void soltar()
    {
        {
            const std::lock_guard trava(m_mutex);
            m_soltar = true;
        }
        m_sinal.notify_all();
        std::unique_lock trava(m_mutex);
        m_sinal.wait(trava, [this] { return m_terminou; });
    }
    OutraConexaoSegura(const OutraConexaoSegura&) = delete;
    OutraConexaoSegura& operator=(const OutraConexaoSegura&) = delete;

    // Empty when the other transaction wrote and committed.
    QString erro() const { return m_erro; }

private:
    enum Passo { kAbrindo, kSegurando };
    void escrever(const QString& banco, const QString& sql, std::chrono::milliseconds segura)
    {
        const QString nome = QStringLiteral("OUTRA_CONEXAO_SEGURA");
        {
            QSqlDatabase db = adicionarConexaoBanco(nome);
            db.setDatabaseName(banco);
            db.setUserName(QStringLiteral("SYSDBA"));
            if (!db.open()) {
                m_erro = db.lastError().text();
            } else {
                db.transaction();
                QSqlQuery q(db);
                if (!q.exec(sql))
                    m_erro = q.lastError().text();
                m_passo = kSegurando;
                {
                    std::unique_lock trava(m_mutex);
                    m_sinal.wait_for(trava, segura, [this] { return m_soltar; });
                }
                if (!db.commit() && m_erro.isEmpty())
                    m_erro = db.lastError().text();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(nome);
        m_passo = kSegurando;
        {
            const std::lock_guard trava(m_mutex);
            m_terminou = true;
        }
        m_sinal.notify_all();
    }

    std::atomic<int> m_passo { kAbrindo };
    std::mutex m_mutex;
    std::condition_variable m_sinal;
    bool m_soltar = false;
    bool m_terminou = false;
    QString m_erro;
    std::thread m_linha;
};

} // namespace pellurix::teste
