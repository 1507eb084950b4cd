/*
 * Gives the folder from a replacement function when one is set, otherwise the system's answer,
 * worked out anew at each call because no result is kept.
 */
#include "platform/ClienteRemoto.h"

#include <QDir>

namespace pellurix::plataforma {

namespace {

std::function<QString()>& unidadeDefinida()
{
    static std::function<QString()> unidade;
    return unidade;
}

QString unidadeDoSistema()
{
#ifdef Q_OS_WIN
    const QString unidade = QStringLiteral("//tsclient/c/");
    // A session without the mapping yields an empty string.
    return QDir(unidade).exists() ? unidade : QString();
#else
    return {}; // no remote-desktop drive mapping here
#endif
}

} // namespace

QString unidadeClienteRemoto()
{
    return unidadeDefinida() ? unidadeDefinida()() : unidadeDoSistema();
}

void definirUnidadeClienteRemoto(std::function<QString()> unidade)
{
    unidadeDefinida() = std::move(unidade);
}

} // namespace pellurix::plataforma
