#pragma once

#include "platform/PortaSerial.h"

#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace pellurix {

// A pseudo-terminal pair standing for a serial device: the slave side is mapped to a port number (as
// PELLURIX_COM<n> would), and what is written to the master arrives at that port. Unmapped and closed
// when it goes.
class TerminalSerial {
public:
    explicit TerminalSerial(int porta)
        : m_porta(porta)
    {
        m_mestre = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_mestre < 0 || grantpt(m_mestre) != 0 || unlockpt(m_mestre) != 0)
            return;
        m_escravo = QString::fromLocal8Bit(ptsname(m_mestre));
        plataforma::definirDispositivoPorta(porta, m_escravo);
    }
    ~TerminalSerial()
    {
        plataforma::definirDispositivoPorta(m_porta, {});
        if (m_mestre >= 0)
            ::close(m_mestre);
    }
    TerminalSerial(const TerminalSerial&) = delete;
    TerminalSerial& operator=(const TerminalSerial&) = delete;

    bool aberto() const { return !m_escravo.isEmpty(); }
    const QString& escravo() const { return m_escravo; }
    // True when every byte was written to the master.
    bool enviar(const QByteArray& dados) const
    {
        return ::write(m_mestre, dados.constData(), size_t(dados.size())) == dados.size();
    }

private:
    int m_porta;
    int m_mestre = -1;
    QString m_escravo;
};

} // namespace pellurix
