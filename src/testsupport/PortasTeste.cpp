#include "testsupport/PortasTeste.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace pellurix {

int portaLivre()
{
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

} // namespace pellurix
