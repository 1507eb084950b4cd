#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// The tax-authority double as a program of its own (sefaz_teste), for tests whose workstations are processes of
// their own and must reach one authority: started with the certificates of a folder (its CA the one the
// workstations trust, its company certificate the one they sign with), its services table written to a file,
// stopped by its process id when the object goes.
namespace pellurix::teste {

class ProcessoSefazTeste {
public:
    ProcessoSefazTeste() = default;
    ProcessoSefazTeste(const ProcessoSefazTeste&) = delete;
    ProcessoSefazTeste& operator=(const ProcessoSefazTeste&) = delete;

    ~ProcessoSefazTeste()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.terminate(); // SIGTERM to its own id: the double ends its loop
        if (!m_processo.waitForFinished(10000)) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
    }

    // Empty when it answers; else what went wrong. `relogio`: the workstations' fixed clock, which the double's
    // rules then read too (none: the machine's).
    QString iniciar(const QString& programa, const QString& pastaCertificados, const QString& pastaEsquemas,
        const QString& arquivoTabela, const QString& uf = QStringLiteral("SP"), const QDateTime& relogio = {})
    {
        m_processo.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList argumentos { QStringLiteral("--porta"), QStringLiteral("0"), QStringLiteral("--certificados"),
            pastaCertificados, QStringLiteral("--uf"), uf, QStringLiteral("--tabela"), arquivoTabela };
        if (relogio.isValid())
            argumentos << QStringLiteral("--agora") << relogio.toUTC().toString(Qt::ISODate);
        m_processo.start(programa, argumentos << pastaEsquemas);
        if (!m_processo.waitForStarted(10000))
            return QStringLiteral("sefaz_teste não iniciou: ") + m_processo.errorString();
        QElapsedTimer espera;
        espera.start();
        while (!m_saida.contains("Atendendo")) {
            if (m_processo.state() == QProcess::NotRunning || espera.elapsed() > 60000)
                return QStringLiteral("sefaz_teste não ficou pronto: ")
                    + QString::fromUtf8(m_saida + m_processo.readAllStandardError());
            m_processo.waitForReadyRead(200);
            m_saida += m_processo.readAllStandardOutput();
        }
        return QFileInfo(arquivoTabela).size() > 0
            ? QString()
            : QStringLiteral("tabela de serviços não gravada em ") + arquivoTabela;
    }

    // The services it was called for so far (one line each), and the requests it found faulty ("ERRO: ..."): read
    // until it has printed nothing more for a while (it reports what it served every 200 ms).
    QStringList linhas()
    {
        do
            m_saida += m_processo.readAllStandardOutput();
        while (m_processo.waitForReadyRead(1000));
        const QString texto = QString::fromUtf8(m_saida);
        return texto.mid(texto.indexOf(QLatin1String("Atendendo"))).split(QLatin1Char('\n')).mid(1);
    }

private:
    QProcess m_processo;
    QByteArray m_saida;
};

} // namespace pellurix::teste
