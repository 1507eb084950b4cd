/*
 * Finds a free loopback port, tells whether something answers on a port, and checks in Linux's
 * /proc whether a given process is the one listening there. A server start uses them in that
 * order, and needs the last because a port seen free can be taken before the server binds it.
 */
#include "testsupport/PortasTeste.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

namespace pellurix {

int portaLivre()
{
    // Port 0 lets the system choose. The probe closes on return, so the port is free but not
    // reserved.
    QTcpServer sonda;
    if (!sonda.listen(QHostAddress::LocalHost, 0))
        return 0;
    return sonda.serverPort();
}

bool respondendo(int porta)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(porta));
    return s.waitForConnected(100);
}

bool escutaNaPorta(qint64 pid, int porta)
{
    QSet<QByteArray> sockets;
    QFile tabela(QStringLiteral("/proc/net/tcp"));
    if (!tabela.open(QIODevice::ReadOnly))
        return false;
    tabela.readLine();
    while (!tabela.atEnd()) {
        // "sl local_address rem_address st ... inode": state 0A is LISTEN, the port is the local address' hex tail.
        const QList<QByteArray> campos = tabela.readLine().simplified().split(' ');
        if (campos.size() < 10 || campos[3] != "0A")
            continue;
        bool ok = false;
        // The port is in hexadecimal: a local address ending in ":0BEA" is port 3050.
        if (campos[1].mid(campos[1].lastIndexOf(':') + 1).toInt(&ok, 16) == porta && ok)
            sockets.insert("socket:[" + campos[9] + ']');
    }
    // A process that has ended, or whose descriptors cannot be read, gives an empty list and so
    // false.
    const QDir descritores(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : descritores.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        char alvo[64] = {};
        const QByteArray caminho = QFile::encodeName(descritores.filePath(fd));
        // readlink() adds no terminating zero; the zeroed buffer, filled to one byte less than its
        // size, supplies it.
        if (::readlink(caminho.constData(), alvo, sizeof alvo - 1) > 0 && sockets.contains(QByteArray(alvo)))
            return true;
    }
    return false;
}

} // namespace pellurix
