#include "testsupport/ServidorFirebird.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pellurix {

namespace {
const char* const kServidor = "/usr/sbin/firebird";
const char* const kTrava = "/tmp/pellurix-servidor-firebird-teste.lock";

bool respondendo(int porta)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(porta));
    return s.waitForConnected(100);
}
} // namespace

QString ServidorFirebirdTeste::senhaSysdba()
{
    const QString definida = qEnvironmentVariable("PELLURIX_FB_SENHA");
    if (!definida.isEmpty())
        return definida;
    QFile arquivo(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression senha(
        QStringLiteral("^ISC_PASSWORD=\"?([^\"\\n]*)\"?$"), QRegularExpression::MultilineOption);
    return senha.match(QString::fromLatin1(arquivo.readAll())).captured(1);
}

QString ServidorFirebirdTeste::motivoIndisponivel()
{
    if (!QFile::exists(QString::fromLatin1(kServidor)))
        return QStringLiteral("servidor Firebird não instalado (test.sh instala firebird3.0-server)");
    if (senhaSysdba().isEmpty())
        return QStringLiteral("senha do SYSDBA desconhecida");
    return {};
}

ServidorFirebirdTeste::ServidorFirebirdTeste()
    : m_porta(3100 + int(QRandomGenerator::global()->bounded(2000)))
{
    m_trava = ::open(kTrava, O_CREAT | O_RDWR, 0666);
    if (m_trava >= 0)
        ::flock(m_trava, LOCK_EX);
}

ServidorFirebirdTeste::~ServidorFirebirdTeste()
{
    parar();
    if (m_trava >= 0)
        ::close(m_trava); // releases the lock
}

QString ServidorFirebirdTeste::endereco(const QString& arquivo) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(arquivo);
}

bool ServidorFirebirdTeste::iniciar()
{
    m_processo.start(QString::fromLatin1(kServidor), { QStringLiteral("-p"), QString::number(m_porta) });
    if (!m_processo.waitForStarted(3000))
        return false;
    for (int i = 0; i < 50; ++i) {
        if (respondendo(m_porta))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void ServidorFirebirdTeste::parar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.kill();
    m_processo.waitForFinished(3000);
}

} // namespace pellurix
