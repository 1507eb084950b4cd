#pragma once

#include "shared/data/DadosCad.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>

// A test against a Firebird server of its own, with other workstations: the test program run again as a
// child process, one disabled case each, against the same server. `Base` is the test's database fixture
// (BancoTeste or one derived from it).
namespace pellurix {

inline constexpr auto kEndereco = "PELLURIX_PEDIDO_ENDERECO";
inline constexpr auto kSenha = "PELLURIX_PEDIDO_SENHA";
inline constexpr auto kLargada = "PELLURIX_PEDIDO_LARGADA";
inline constexpr auto kSaida = "PELLURIX_PEDIDO_SAIDA";
inline constexpr auto kQuantos = "PELLURIX_PEDIDO_QUANTOS";

template <class Base> class EstacoesServidor : public Base {
protected:
    void conectar(const QString& endereco, const QString& senha)
    {
        this->escreverConfigIB({ QStringLiteral("Database=") + endereco, QStringLiteral("User_Name=SYSDBA"),
            QStringLiteral("Password=") + Cifra_Segredo(senha) });
        ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false)) << endereco.toStdString();
    }

    // A copy of the template database on the test's own server, connected.
    void iniciarServidor()
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        arquivo = this->pasta(QStringLiteral("SERVIDOR.FDB"));
        ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        conectar(servidor.endereco(arquivo), servidor.senha());
    }

    // Another workstation: this test program, running one disabled case of the running test's suite against
    // the same server.
    std::unique_ptr<QProcess> estacao(
        const QString& caso, const QString& saida, const QString& largada, int quantos = 0)
    {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kEndereco), servidor.endereco(arquivo));
        ambiente.insert(QString::fromLatin1(kSenha), servidor.senha());
        ambiente.insert(QString::fromLatin1(kSaida), saida);
        ambiente.insert(QString::fromLatin1(kLargada), largada);
        ambiente.insert(QString::fromLatin1(kQuantos), QString::number(quantos));
        processo->setProcessEnvironment(ambiente);
        processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=%1.")
                        .arg(QString::fromLatin1(
                            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()))
                    + caso });
        return processo;
    }

    // The workstation side: connected to the server the first process names, after its start signal.
    bool conectarComoEstacao()
    {
        const QString endereco = qEnvironmentVariable(kEndereco);
        if (endereco.isEmpty())
            return false;
        conectar(endereco, qEnvironmentVariable(kSenha));
        const QString largada = qEnvironmentVariable(kLargada);
        QElapsedTimer espera;
        espera.start();
        while (!largada.isEmpty() && !QFile::exists(largada) && espera.elapsed() < 60000)
            QThread::msleep(5);
        return true;
    }

    ServidorFirebirdTeste servidor;
    QString arquivo;
};

} // namespace pellurix
