#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardPaths>
#include <ibase.h>

namespace pellurix::plataforma {

namespace {
QString& pastaDefinida()
{
    static QString pasta;
    return pasta;
}

QString comBarraFinal(QString pasta)
{
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

// "3.0.11" -> "3.0.11.0": four parts, as a Windows file version has.
QString quatroPartes(const QString& versao)
{
    QStringList partes = versao.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    return partes.mid(0, 4).join(QLatin1Char('.'));
}
} // namespace

QString pastaInstalacao()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    const QString ambiente = qEnvironmentVariable("PELLURIX_HOME");
    if (!ambiente.isEmpty())
        return comBarraFinal(QDir(ambiente).absolutePath());
    if (QCoreApplication::instance())
        return comBarraFinal(QCoreApplication::applicationDirPath());
    return comBarraFinal(QDir::currentPath());
}

void definirPastaInstalacao(const QString& pasta)
{
    pastaDefinida() = pasta.isEmpty() ? QString() : comBarraFinal(QDir(pasta).absolutePath());
}

QString versaoArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (!info.exists())
        return {};
    if (QCoreApplication::instance()
        && info.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return quatroPartes(QCoreApplication::applicationVersion());
    static const QRegularExpression numerosNoFim(QStringLiteral(R"(\.so\.(\d+(?:\.\d+)*)$)"));
    const auto achado = numerosNoFim.match(info.canonicalFilePath());
    return achado.hasMatch() ? quatroPartes(achado.captured(1)) : QString();
}

QString versaoClienteFirebird()
{
    // "LI-V6.3.11.33637 Firebird 3.0": the first pair is the old InterBase numbering; the library's own
    // file version is the product's pair with release and build: 3.0.11.33637.
    char texto[256] = {};
    isc_get_client_version(texto);
    static const QRegularExpression partes(QStringLiteral(R"(V\d+\.\d+\.(\d+)\.(\d+)\s+Firebird\s+(\d+)\.(\d+))"));
    const auto achado = partes.match(QString::fromLatin1(texto));
    if (!achado.hasMatch())
        return {};
    return QStringList { achado.captured(3), achado.captured(4), achado.captured(1), achado.captured(2) }.join(
        QLatin1Char('.'));
}

QString nomeComputador()
{
    return QHostInfo::localHostName().toUpper();
}

QString pastaExecucaoUsuario()
{
    // Qt checks that the folder belongs to this user and carries owner-only rights, and fixes the rights.
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return {};
#ifdef Q_OS_UNIX
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFileInfo(pasta).permissions() & outros)
        return {};
#endif
    return QDir(pasta).absolutePath() + QLatin1Char('/');
}

QString usuarioSistema()
{
    QString nome = qEnvironmentVariable("USER");
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USERNAME");
    return nome.isEmpty() ? QStringLiteral("USUARIO") : nome;
}

namespace {
QString procurarIpLocal()
{
    const auto enderecos = QNetworkInterface::allAddresses();
    for (const QHostAddress& endereco : enderecos) {
        if (endereco.protocol() == QAbstractSocket::IPv4Protocol && !endereco.isLoopback())
            return endereco.toString();
    }
    return QStringLiteral("127.0.0.1");
}
} // namespace

QString ipLocal()
{
    // Asking the system for its interfaces costs about a millisecond, and every transaction's identifier and
    // every save's log carry the address: it is looked up again after a few seconds (an address may change).
    thread_local QString guardado;
    thread_local QElapsedTimer idade;
    if (guardado.isEmpty() || !idade.isValid() || idade.elapsed() > 5000) {
        guardado = procurarIpLocal();
        idade.start();
    }
    return guardado;
}

} // namespace pellurix::plataforma
