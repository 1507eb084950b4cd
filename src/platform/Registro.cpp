/*
 * Reads and writes machine-wide string values through QSettings, opened afresh for each call. On
 * Windows with no root folder set it uses the native registry; otherwise an INI file, with the key
 * as its group.
 */
#include "platform/Registro.h"

#include "platform/Caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace pellurix::plataforma {

namespace {
// "\Software\Pellurix" -> "Software/Pellurix"
QString grupo(const QString& chave)
{
    QString g = chave;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

std::unique_ptr<QSettings> abrir(const QString& chave)
{
#ifdef Q_OS_WIN
    if (raizWindows().isEmpty())
        return std::make_unique<QSettings>(
            QStringLiteral("HKEY_LOCAL_MACHINE\\") + grupo(chave).replace(QLatin1Char('/'), QLatin1Char('\\')),
            QSettings::NativeFormat);
#endif
    const QString arquivo = QDir(raizWindows()).absoluteFilePath(QStringLiteral("Registro/HKEY_LOCAL_MACHINE.ini"));
    auto registro = std::make_unique<QSettings>(arquivo, QSettings::IniFormat);
    // Value names are relative to this group from here on; the native branch has the key in its
    // path instead.
    registro->beginGroup(grupo(chave));
    return registro;
}
} // namespace

std::optional<QString> lerRegistroMaquina(const QString& chave, const QString& nome)
{
    const auto registro = abrir(chave);
    // A missing INI file is no error to QSettings; it simply contains no value.
    if (registro->status() != QSettings::NoError || !registro->contains(nome))
        return std::nullopt;
    return registro->value(nome).toString();
}

bool gravarRegistroMaquina(const QString& chave, const QString& nome, const QString& valor, QString* erro)
{
    const auto registro = abrir(chave);
    const QString arquivo = registro->fileName();
    // Only the INI form has a folder to create; the native file name is a registry path.
    if (registro->format() == QSettings::IniFormat)
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
    registro->setValue(nome, valor);
    // setValue may only change memory; sync forces the write now, so the status below tells
    // whether it was stored.
    registro->sync();
    if (registro->status() == QSettings::NoError && registro->isWritable())
        return true;
    if (erro)
        *erro = registro->status() == QSettings::AccessError || !registro->isWritable()
            ? QStringLiteral("Acesso negado ao registro: ") + arquivo
            : QStringLiteral("Formato inválido no registro: ") + arquivo;
    return false;
}

} // namespace pellurix::plataforma
