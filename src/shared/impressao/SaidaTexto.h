#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where the bytes of a text report go: a device file (a printer port such as /dev/usb/lp0), a file, a
// network printer's raw port, or a printer queue that takes them raw. The queue is reached by starting its client program with an argument
// vector (never through a shell), the bytes on its standard input.
namespace pellurix {

// The program and arguments that queue raw bytes on a printer; an argument "%1" stands for the printer name,
// "%2" for the job title. Linux default: lp -d <printer> -o raw -t <title>.
struct ComandoFilaImpressao {
    QString programa = QStringLiteral("lp");
    QStringList argumentos = { QStringLiteral("-d"), QStringLiteral("%1"), QStringLiteral("-o"), QStringLiteral("raw"),
        QStringLiteral("-t"), QStringLiteral("%2") };
};
// Installs the command (tests and other platforms); the default restored by a default-constructed one.
void definirComandoFilaImpressao(const ComandoFilaImpressao& comando);
const ComandoFilaImpressao& comandoFilaImpressao();

struct ResultadoSaida {
    bool ok = false;
    QString erro; // in Portuguese, for the user
};

// Writes the whole file at once (a half-written file never takes the place of an older one).
ResultadoSaida Grava_Arquivo_Impressao(const QByteArray& bytes, const QString& arquivo);
// Writes to an existing device; nothing is created.
ResultadoSaida Envia_Dispositivo_Impressao(const QByteArray& bytes, const QString& dispositivo);
// Sends the bytes to a network printer's raw port (9100 on most label printers) and waits until they left.
ResultadoSaida Envia_Rede_Impressao(const QByteArray& bytes, const QString& host, quint16 porta);
// Queues the bytes on the printer and waits for the client to accept them (30 s at most).
ResultadoSaida Envia_Fila_Impressao(const QByteArray& bytes, const QString& impressora, const QString& titulo);

} // namespace pellurix
