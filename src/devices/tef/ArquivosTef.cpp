#include "devices/tef/ArquivosTef.h"

#include "shared/core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pellurix::tef {

bool existe(const QString& caminho)
{
    return QFileInfo::exists(caminho);
}

QStringList lerLinhas(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = deWin1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

bool gravarLinhas(const QString& caminho, const QStringList& linhas, bool acrescentar, QString* erro)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(
            acrescentar ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate))) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += paraWin1252(l) + "\r\n";
    if (f.write(bytes) != bytes.size()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

bool gravarInteiro(const QString& caminho, const QByteArray& conteudo, QString* erro)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

bool copiar(const QString& origem, const QString& destino, QString* erro)
{
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return gravarInteiro(destino, f.readAll(), erro);
}

bool apagar(const QString& caminho)
{
    return !QFileInfo::exists(caminho) || QFile::remove(caminho);
}

qint64 tamanho(const QString& caminho)
{
    return QFileInfo(caminho).size();
}

} // namespace pellurix::tef
