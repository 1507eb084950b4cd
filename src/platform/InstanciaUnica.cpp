#include "platform/InstanciaUnica.h"

#include "platform/Sistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace pellurix::plataforma {

namespace {
const QByteArray kPedidoAtivar = QByteArrayLiteral("ATIVAR\n");

QString usuarioAtual()
{
    const QString u = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return u.isEmpty() ? QStringLiteral("usuario") : u;
}
} // namespace

InstanciaUnica::InstanciaUnica(const QString& nome, const QString& pasta)
    : m_nome(nome)
{
    const QString base = nome + QLatin1Char('-') + usuarioAtual();
    // Lock and socket live in a folder of this user's own, never in a folder every user can write to.
    QString dir = pasta.isEmpty() ? pastaExecucaoUsuario() : pasta;
    if (dir.isEmpty())
        dir = QDir::homePath();
#ifdef Q_OS_WIN
    // A pipe name: the lock's folder and name hashed, so two folders never share one.
    m_servidor = QStringLiteral("pellurix-")
        + QString::fromLatin1(
            QCryptographicHash::hash(QDir(dir).absoluteFilePath(base).toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .left(16));
#else
    m_servidor = QDir(dir).absoluteFilePath(base + QStringLiteral(".sock"));
#endif
    m_trava = std::make_unique<QLockFile>(QDir(dir).absoluteFilePath(base + QStringLiteral(".lock")));
    // A copy that died leaves its lock behind; a lock whose process is gone is taken over at once.
    m_trava->setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica()
{
    liberar();
}

bool InstanciaUnica::adquirida() const
{
    return m_trava && m_trava->isLocked();
}

bool InstanciaUnica::adquirir()
{
    if (adquirida())
        return true;
    if (!m_trava->tryLock(0)) {
        avisarPrimeira();
        return false;
    }
    m_escuta = new QLocalServer(this);
    QLocalServer::removeServer(m_servidor); // left by a copy that died
    m_escuta->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_escuta->listen(m_servidor))
        connect(m_escuta, &QLocalServer::newConnection, this, &InstanciaUnica::receberConexao);
    return true;
}

void InstanciaUnica::liberar()
{
    if (m_escuta) {
        m_escuta->close();
        delete m_escuta;
        m_escuta = nullptr;
    }
    if (m_trava && m_trava->isLocked())
        m_trava->unlock();
}

void InstanciaUnica::avisarPrimeira()
{
    QLocalSocket socket;
    socket.connectToServer(m_servidor);
    if (!socket.waitForConnected(1000))
        return;
    socket.write(kPedidoAtivar);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

void InstanciaUnica::receberConexao()
{
    while (QLocalSocket* conexao = m_escuta->nextPendingConnection()) {
        connect(conexao, &QLocalSocket::disconnected, conexao, &QObject::deleteLater);
        connect(conexao, &QLocalSocket::readyRead, this, [this, conexao] {
            if (conexao->readAll().contains(kPedidoAtivar.trimmed()) && m_ativar)
                m_ativar();
        });
    }
}

} // namespace pellurix::plataforma
