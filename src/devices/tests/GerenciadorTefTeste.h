/*
 * Fixture that lets a test exchange TEF requests with a separate manager process instead of a stub
 * in memory. SetUp writes the settings and folders first and starts the process last. A test then
 * plans the answers with roteiro(), runs the operation, and reads what arrived with pedidos() or
 * headers(), both taken from the manager's log folder. TearDown stops the process before the base
 * fixture cleans up.
 */
#pragma once

#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/TelasTef.h"
#include "devices/tef/TrocaTef.h"
#include "devices/tests/BibliotecaFalsa.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace pellurix {

// The workstation's type-1 printer on the fake library, TEF enabled, and the fake standard manager
// running in the "C:\TEF_DIAL\" folder, started here and ended by its process id.
class ComGerenciadorTef : public ComBibliotecaFalsa {
protected:
    void SetUp() override
    {
        ComBibliotecaFalsa::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so it has to be looked for
        // here before going on.
        if (HasFatalFailure())
            return;
        sessao().ConfigLocalMaq.bTEFHabilitado = true;
        ArquivoIni ini(Caminho_Ini_Local());
        ini.gravar(
            QStringLiteral("Imp_Fiscal"), QStringLiteral("TEF_TEMPO_TEF_MS_PROCURANDO_INTPOS"), QStringLiteral("20"));
        ASSERT_TRUE(ini.salvar());
        ASSERT_TRUE(ConfigGrava(QStringLiteral("TEF-TempoEsperaRespostaGP"), QStringLiteral("3"), QString()));
        for (const char* p : { "TEF_DIAL", "TEF_DISC", "HiperTEF" }) {
            QDir().mkpath(tef::local(QStringLiteral("C:\\%1\\REQ").arg(QLatin1String(p))));
            QDir().mkpath(tef::local(QStringLiteral("C:\\%1\\RESP").arg(QLatin1String(p))));
        }
        tef::definirTelasTef({});
        if (m_iniciarGerenciador)
            iniciarGerenciador();
    }
    void TearDown() override
    {
        pararGerenciador();
        tef::encerrarGerenciadoresIniciados();
        tef::definirTelasTef({});
        ComBibliotecaFalsa::TearDown();
    }
    QString pastaGerenciador() const { return tef::local(QStringLiteral("C:\\TEF_DIAL\\")); }
    void iniciarGerenciador()
    {
        m_gerenciador.setProgram(QStringLiteral(PELLURIX_GERENCIADOR_TEF_FALSO));
        m_gerenciador.setArguments({ pastaGerenciador() });
        m_gerenciador.start();
        ASSERT_TRUE(m_gerenciador.waitForStarted()) << m_gerenciador.errorString().toStdString();
    }
    void pararGerenciador()
    {
        if (m_gerenciador.state() != QProcess::NotRunning) {
            // kill() does not wait for the end, so the process is waited for before the teardown
            // goes on.
            m_gerenciador.kill();
            m_gerenciador.waitForFinished();
        }
    }
    // The manager's steps ("CRT nega"): each taken by the next request of its header ("*": any).
    void roteiro(const QStringList& passos)
    {
        // Opening for writing empties the file, so a new script replaces the steps not yet taken.
        QFile f(pastaGerenciador() + QStringLiteral("roteiro.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(passos.join(QLatin1Char('\n')).toUtf8());
    }
    // Every request the manager received, in order, byte for byte.
    QList<QByteArray> pedidos() const
    {
        QList<QByteArray> lidos;
        const QDir log(pastaGerenciador() + QStringLiteral("log"));
        // Sorting by name gives the order of arrival only while the log's file names sort that
        // way.
        for (const QString& n : log.entryList({ QStringLiteral("*.req") }, QDir::Files, QDir::Name)) {
            QFile f(log.filePath(n));
            if (f.open(QIODevice::ReadOnly))
                lidos << f.readAll();
        }
        return lidos;
    }
    // Headers of the requests received.
    QStringList headers() const
    {
        QStringList h;
        // The header follows the 10 characters of "000-000 = ", as in "000-000 = CRT".
        for (const QByteArray& p : pedidos())
            h << QString::fromLatin1(p.mid(10, 3));
        return h;
    }
    QString trabalho(const QString& nome) const { return tef::arquivoNaTrabalho(nome); }

    // SetUp reads this once, so a derived fixture must clear it earlier; iniciarGerenciador() can
    // then be called later.
    bool m_iniciarGerenciador = true;

private:
    QProcess m_gerenciador;
};

} // namespace pellurix
