/*
 * Turns port numbers into device names and drives a serial line, with one implementation over the
 * Win32 calls and one over termios and poll. The number mapping is shared by the whole process
 * behind a mutex, while each port object owns a single open handle or descriptor. Opening always
 * closes the previous device first, and both reading and writing return at once with an empty
 * result or -1 when nothing is open.
 */
#include "platform/PortaSerial.h"

#include <QHash>
#include <QMutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace pellurix::plataforma {

namespace {
constexpr int kIntervaloLeituraMs = 400;

QHash<int, QString>& mapeamento()
{
    static QHash<int, QString> m;
    return m;
}

QMutex& travaMapeamento()
{
    static QMutex m;
    return m;
}

#ifndef Q_OS_WIN
// B0 stands for a speed outside the table; abrir refuses it, since setting B0 on a line means
// hanging up.
speed_t velocidadePosix(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}
#endif
} // namespace

QString dispositivoDaPorta(int numero)
{
    {
        // The lock covers the table only and is let go before the environment is consulted.
        QMutexLocker trava(&travaMapeamento());
        const auto it = mapeamento().constFind(numero);
        if (it != mapeamento().constEnd())
            return *it;
    }
    const QString variavel = qEnvironmentVariable(QStringLiteral("PELLURIX_COM%1").arg(numero).toLatin1().constData());
    if (!variavel.isEmpty())
        return variavel;
    // A number below 1 has no default device, though a mapping or a variable may still serve it.
    if (numero < 1)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM%1").arg(numero);
#else
    // Linux counts from zero: port 1 is /dev/ttyS0, port 8 is /dev/ttyS7.
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
#endif
}

void definirDispositivoPorta(int numero, const QString& dispositivo)
{
    QMutexLocker trava(&travaMapeamento());
    if (dispositivo.isEmpty())
        mapeamento().remove(numero);
    else
        mapeamento().insert(numero, dispositivo);
}

PortaSerial::~PortaSerial()
{
    fechar();
}

#ifdef Q_OS_WIN

bool PortaSerial::aberta() const
{
    return m_handle != nullptr;
}

PortaSerial::Falha PortaSerial::abrir(const QString& dispositivo, const ParametrosSerial& p)
{
    fechar();
    if (dispositivo.isEmpty())
        return Falha::Abertura;
    // Share mode 0 keeps every other opening of the port out while this handle lives.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(dispositivo.utf16()), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
        OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Falha::Abertura;
    // Stored before the line is configured, so that fechar can release it if a later step fails.
    m_handle = h;
    DCB dcb {};
    dcb.DCBlength = sizeof(dcb);
    COMMTIMEOUTS tempos {};
    tempos.ReadIntervalTimeout = kIntervaloLeituraMs;
    tempos.ReadTotalTimeoutMultiplier = 10;
    tempos.ReadTotalTimeoutConstant = 10;
    tempos.WriteTotalTimeoutMultiplier = 10;
    tempos.WriteTotalTimeoutConstant = 10;
    // Reading the current state first keeps the driver's values for the fields not set below.
    bool ok = GetCommState(h, &dcb);
    if (ok) {
        dcb.BaudRate = DWORD(p.velocidade);
        dcb.ByteSize = BYTE(p.bitsDados);
        dcb.Parity = p.paridade == Paridade::Par ? EVENPARITY : (p.paridade == Paridade::Impar ? ODDPARITY : NOPARITY);
        dcb.StopBits = p.bitsParada == 2 ? TWOSTOPBITS : ONESTOPBIT;
        dcb.fBinary = TRUE;
        ok = SetCommState(h, &dcb) && SetCommTimeouts(h, &tempos) && SetupComm(h, 150, 150)
            && PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    }
    if (!ok) {
        fechar();
        return Falha::Configuracao;
    }
    return Falha::Nenhuma;
}

void PortaSerial::fechar()
{
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
}

QByteArray PortaSerial::ler(int esperaMs)
{
    QByteArray r;
    if (!m_handle)
        return r;
    COMMTIMEOUTS tempos {};
    tempos.ReadIntervalTimeout = kIntervaloLeituraMs;
    tempos.ReadTotalTimeoutConstant = DWORD(esperaMs);
    tempos.ReadTotalTimeoutMultiplier = 10;
    SetCommTimeouts(static_cast<HANDLE>(m_handle), &tempos);
    char buffer[150];
    DWORD lidos = 0;
    if (ReadFile(static_cast<HANDLE>(m_handle), buffer, sizeof(buffer), &lidos, nullptr) && lidos > 0)
        r.append(buffer, int(lidos));
    return r;
}

qint64 PortaSerial::escrever(const QByteArray& dados)
{
    DWORD escritos = 0;
    if (!m_handle
        || !WriteFile(static_cast<HANDLE>(m_handle), dados.constData(), DWORD(dados.size()), &escritos, nullptr))
        return -1;
    return qint64(escritos);
}

#else

bool PortaSerial::aberta() const
{
    return m_fd >= 0;
}

PortaSerial::Falha PortaSerial::abrir(const QString& dispositivo, const ParametrosSerial& p)
{
    fechar();
    if (dispositivo.isEmpty())
        return Falha::Abertura;
    // O_NONBLOCK keeps the open from waiting for a carrier and leaves all waiting to poll.
    // O_NOCTTY stops the device from becoming our controlling terminal, and O_CLOEXEC keeps
    // programs we start from inheriting it.
    const int fd = ::open(dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Falha::Abertura;
    m_fd = fd;

    termios t {};
    const speed_t velocidade = velocidadePosix(p.velocidade);
    bool ok = velocidade != B0 && p.bitsDados >= 5 && p.bitsDados <= 8 && ::tcgetattr(fd, &t) == 0;
    if (ok) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, velocidade);
        ::cfsetospeed(&t, velocidade);
        // The size bits form one field, so they must be cleared before a new size is combined in;
        // parity, the second stop bit and hardware flow control also start off.
        t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        // CLOCAL ignores the modem control lines, which small devices may not drive; without CREAD
        // nothing would be received.
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag |= p.bitsDados == 5 ? CS5 : p.bitsDados == 6 ? CS6 : p.bitsDados == 7 ? CS7 : CS8;
        // PARENB alone means even parity; PARODD turns it to odd.
        if (p.paridade != Paridade::Nenhuma)
            t.c_cflag |= PARENB | (p.paridade == Paridade::Impar ? PARODD : 0);
        if (p.bitsParada == 2)
            t.c_cflag |= CSTOPB;
        // With both at zero a read never waits in the driver; ler does its waiting in poll.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        // Exclusive use: a second opening of the device by anyone but root fails while we hold it.
        ok = ::tcsetattr(fd, TCSANOW, &t) == 0 && ::ioctl(fd, TIOCEXCL) == 0 && ::tcflush(fd, TCIOFLUSH) == 0;
    }
    if (!ok) {
        fechar();
        return Falha::Configuracao;
    }
    return Falha::Nenhuma;
}

void PortaSerial::fechar()
{
    // The exclusive mark belongs to the device, not to the descriptor, so it is lifted while the
    // descriptor is still valid.
    if (m_fd >= 0) {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    m_fd = -1;
}

QByteArray PortaSerial::ler(int esperaMs)
{
    QByteArray r;
    if (m_fd < 0)
        return r;
    // The first wait is the caller's, later ones 400 ms. With esperaMs 10, a byte at 5 ms and
    // another at 305 ms are both returned, at about 705 ms.
    int espera = esperaMs;
    for (;;) {
        pollfd p { m_fd, POLLIN, 0 };
        const int pronto = ::poll(&p, 1, espera);
        // A signal interrupted the wait: it starts again with its full length.
        if (pronto < 0 && errno == EINTR)
            continue;
        // Silence, an error or a hang-up with no data left ends the reading; what was gathered so
        // far is still returned.
        if (pronto <= 0 || !(p.revents & POLLIN))
            break;
        char buffer[150];
        const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        r.append(buffer, int(n));
        espera = kIntervaloLeituraMs;
    }
    return r;
}

qint64 PortaSerial::escrever(const QByteArray& dados)
{
    if (m_fd < 0)
        return -1;
    qint64 total = 0;
    while (total < dados.size()) {
        const ssize_t n = ::write(m_fd, dados.constData() + total, size_t(dados.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The output buffer is full: wait up to 10 ms for room, then give up.
            if (errno == EAGAIN) {
                pollfd p { m_fd, POLLOUT, 0 };
                if (::poll(&p, 1, 10) > 0)
                    continue;
            }
            // A partial write reports its count: if 120 of 200 bytes went out before the line
            // stalled, the result is 120, and the caller must compare it with the size.
            return total > 0 ? total : -1;
        }
        total += n;
    }
    return total;
}

#endif

} // namespace pellurix::plataforma
