/*
 * Takes the single-instance lock under a test program name and checks the files it leaves in the
 * user's runtime folder, after confirming that this folder exists, is writable and gives group and
 * others no read or write rights.
 */
#include "platform/InstanciaUnica.h"

#include "platform/Sistema.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The program's lock and socket live in this user's own folder, which no other user can read or write.
TEST(InstanciaUnica, TravaESoqueteNaPastaPropriaDoUsuario)
{
    const QString pasta = plataforma::pastaExecucaoUsuario();
    ASSERT_FALSE(pasta.isEmpty());
    const QFileInfo info(pasta);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(info.isWritable());
    EXPECT_FALSE(info.permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));

    plataforma::InstanciaUnica instancia(QStringLiteral("PellurixTesteTrava.exe"));
    ASSERT_TRUE(instancia.adquirir());
    QString usuario = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    // The expected file name is program name, hyphen, user; with USER=ana it is
    // "PellurixTesteTrava.exe-ana". The default given for USER applies only when it is unset, so
    // an empty value also ends here as "usuario".
    if (usuario.isEmpty())
        usuario = QStringLiteral("usuario");
    const QString nome = QStringLiteral("PellurixTesteTrava.exe-") + usuario;
    EXPECT_TRUE(QFileInfo::exists(pasta + nome + QStringLiteral(".lock")));
    EXPECT_TRUE(QFileInfo::exists(pasta + nome + QStringLiteral(".sock")));
    instancia.liberar();
    EXPECT_FALSE(QFileInfo::exists(pasta + nome + QStringLiteral(".lock")));
}

} // namespace
} // namespace pellurix
