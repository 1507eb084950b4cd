/*
 * Returns the program's parameters and path from the values set by hand when present, else from
 * the Qt application object. Without that object both answers are empty.
 */
#include "platform/LinhaComando.h"

#include <QCoreApplication>
#include <optional>

namespace pellurix::plataforma {

namespace {
// Optional, so that an empty list set on purpose still replaces the real parameters.
std::optional<QStringList>& parametrosDefinidos()
{
    static std::optional<QStringList> parametros;
    return parametros;
}

QString& executavelDefinido()
{
    static QString caminho;
    return caminho;
}
} // namespace

QStringList parametrosPrograma()
{
    if (parametrosDefinidos())
        return *parametrosDefinidos();
    if (!QCoreApplication::instance())
        return {};
    // Drops the program itself: {"app", "QUOPRINT"} gives {"QUOPRINT"}.
    return QCoreApplication::arguments().mid(1);
}

void definirParametrosPrograma(const QStringList& parametros)
{
    parametrosDefinidos() = parametros;
}

void limparParametrosPrograma()
{
    parametrosDefinidos().reset();
}

QString caminhoExecutavel()
{
    if (!executavelDefinido().isEmpty())
        return executavelDefinido();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void definirCaminhoExecutavel(const QString& caminho)
{
    executavelDefinido() = caminho;
}

} // namespace pellurix::plataforma
