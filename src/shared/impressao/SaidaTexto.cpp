/*
 * Hands the finished bytes of a report to a file, a device, a network printer or a queue client
 * program. Each sender blocks until its destination has taken the bytes or failed, and returns a
 * ResultadoSaida whose Portuguese text names the destination; nothing is shown to the user here.
 * The only shared state is the queue command, which the queue sender reads afresh at each call.
 */
#include "shared/impressao/SaidaTexto.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTcpSocket>

namespace pellurix {

namespace {
ComandoFilaImpressao& comandoAtual()
{
    static ComandoFilaImpressao comando;
    return comando;
}
constexpr int kEsperaFilaMs = 30000;
constexpr int kEsperaRedeMs = 10000;
} // namespace

void definirComandoFilaImpressao(const ComandoFilaImpressao& comando)
{
    comandoAtual() = comando;
}

const ComandoFilaImpressao& comandoFilaImpressao()
{
    return comandoAtual();
}

ResultadoSaida Grava_Arquivo_Impressao(const QByteArray& bytes, const QString& arquivo)
{
    QSaveFile f(arquivo);
    // The chain stops at the first failure; without commit the temporary file is dropped and the
    // old file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return { false,
            QStringLiteral("Não foi possível gravar o arquivo de impressão %1: %2").arg(arquivo, f.errorString()) };
    return { true, {} };
}

ResultadoSaida Envia_Dispositivo_Impressao(const QByteArray& bytes, const QString& dispositivo)
{
    QFile f(dispositivo);
    // Opening for writing would create an ordinary file under a mistyped port name, so existence
    // is checked first.
    if (!f.exists())
        return { false, QStringLiteral("A porta de impressão %1 não existe.").arg(dispositivo) };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) || f.write(bytes) != bytes.size())
        return { false,
            QStringLiteral("Não foi possível enviar a impressão para %1: %2").arg(dispositivo, f.errorString()) };
    return { true, {} };
}

ResultadoSaida Envia_Rede_Impressao(const QByteArray& bytes, const QString& host, quint16 porta)
{
    const QString destino = QStringLiteral("%1:%2").arg(host).arg(porta);
    QTcpSocket s;
    s.connectToHost(host, porta);
    if (!s.waitForConnected(kEsperaRedeMs))
        return { false, QStringLiteral("Não foi possível conectar à impressora %1: %2").arg(destino, s.errorString()) };
    qint64 enviados = 0;
    while (enviados < bytes.size()) {
        const qint64 n = s.write(bytes.constData() + enviados, bytes.size() - enviados);
        if (n < 0)
            break;
        enviados += n;
    }
    // write only fills the socket's buffer, so this loop waits for it to empty; it is skipped when
    // the loop above broke off.
    while (enviados == bytes.size() && s.bytesToWrite() > 0) {
        if (!s.waitForBytesWritten(kEsperaRedeMs))
            break;
    }
    if (enviados != bytes.size() || s.bytesToWrite() > 0)
        return { false, QStringLiteral("A impressão não chegou inteira à impressora %1: %2").arg(destino, s.errorString()) };
    s.disconnectFromHost();
    // Waiting on a socket that is already closed would fail with a warning.
    if (s.state() != QAbstractSocket::UnconnectedState)
        s.waitForDisconnected(kEsperaRedeMs);
    return { true, {} };
}

ResultadoSaida Envia_Fila_Impressao(const QByteArray& bytes, const QString& impressora, const QString& titulo)
{
    if (impressora.trimmed().isEmpty())
        return { false, QStringLiteral("Nenhuma impressora foi escolhida para a impressão.") };
    const ComandoFilaImpressao& comando = comandoAtual();
    QStringList argumentos;
    argumentos.reserve(comando.argumentos.size());
    // Only an argument that is exactly %1 or %2 is replaced: "-P%1" would pass unchanged.
    for (const QString& a : comando.argumentos) {
        if (a == QLatin1String("%1"))
            argumentos << impressora;
        else if (a == QLatin1String("%2"))
            argumentos << titulo;
        else
            argumentos << a;
    }
    QProcess processo;
    // Joins stderr to stdout, so that readAll below brings the client's error text into the
    // message.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(comando.programa, argumentos, QIODevice::ReadWrite);
    if (!processo.waitForStarted(kEsperaFilaMs))
        return { false,
            QStringLiteral("Não foi possível iniciar %1 para imprimir em %2.").arg(comando.programa, impressora) };
    processo.write(bytes);
    // End of input tells the client that the job is complete; left open, it could wait until the
    // timeout.
    processo.closeWriteChannel();
    if (!processo.waitForFinished(kEsperaFilaMs)) {
        processo.kill();
        // Reaps the killed client before processo is destroyed.
        processo.waitForFinished();
        return { false, QStringLiteral("A fila de impressão de %1 não respondeu.").arg(impressora) };
    }
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        const QString saida = QString::fromLocal8Bit(processo.readAll()).trimmed();
        return { false, QStringLiteral("A impressora %1 recusou a impressão: %2").arg(impressora, saida) };
    }
    return { true, {} };
}

} // namespace pellurix
