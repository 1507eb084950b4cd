#pragma once

#include <QByteArray>
#include <QString>

// Serial ports the way the system names them ("COM1" to "COM8"), for barcode readers and other small
// devices. Each port number maps to a device of this machine: PELLURIX_COM<n> when set (or the mapping a
// program or test sets), else /dev/ttyS<n-1> (\\.\COM<n> on Windows).
namespace pellurix::plataforma {

enum class Paridade { Nenhuma, Impar, Par };

struct ParametrosSerial {
    int velocidade = 9600;
    int bitsDados = 8;
    Paridade paridade = Paridade::Nenhuma;
    int bitsParada = 1; // 1 or 2
};

QString dispositivoDaPorta(int numero);
// Maps the port number to a device; an empty device returns to the default mapping.
void definirDispositivoPorta(int numero, const QString& dispositivo);

class PortaSerial {
public:
    enum class Falha { Nenhuma, Abertura, Configuracao };

    PortaSerial() = default;
    ~PortaSerial();
    PortaSerial(const PortaSerial&) = delete;
    PortaSerial& operator=(const PortaSerial&) = delete;

    // Opens the device for reading and writing, for this program alone, sets the line, and clears what
    // was waiting in both directions. A failed configuration closes the device again.
    Falha abrir(const QString& dispositivo, const ParametrosSerial& parametros);
    bool aberta() const;
    void fechar();

    // What arrives: waits up to `esperaMs` for the first byte, then keeps reading while the next byte comes
    // within 400 ms (the gap that ends a reading, as a reader sends one code in one burst).
    QByteArray ler(int esperaMs = 10);
    // Bytes written, -1 on failure.
    qint64 escrever(const QByteArray& dados);

private:
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace pellurix::plataforma
