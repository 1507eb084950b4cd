#pragma once

#include "finance/cash/tests/CaixaTeste.h"
#include "shared/data/DadosCad.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/ServidorFirebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>

// Workstations on one Firebird server of the test's own: each a process of this test program running a
// disabled case of the suite, started together by a file the first process creates.
namespace pellurix::teste {

inline constexpr auto kEndereco = "PELLURIX_CAIXA_ENDERECO";
inline constexpr auto kSenha = "PELLURIX_CAIXA_SENHA";
inline constexpr auto kLargada = "PELLURIX_CAIXA_LARGADA";
inline constexpr auto kSaida = "PELLURIX_CAIXA_SAIDA";

class EstacoesServidor : public CaixaBase {
protected:
    // The suite whose disabled cases the workstations run.
    virtual QString suite() const = 0;
    void conectar(const QString& endereco, const QString& senha)
    {
        escreverConfigIB({ QStringLiteral("Database=") + endereco, QStringLiteral("User_Name=SYSDBA"),
            QStringLiteral("Password=") + Cifra_Segredo(senha) });
        ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false)) << endereco.toStdString();
    }
    void prepararServidor()
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
        ASSERT_TRUE(QFile::copy(bancoModelo(), arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        conectar(servidor.endereco(arquivo), servidor.senha());
    }
    std::unique_ptr<QProcess> estacao(const QString& caso, const QString& saida, const QString& largada)
    {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kEndereco), servidor.endereco(arquivo));
        ambiente.insert(QString::fromLatin1(kSenha), servidor.senha());
        ambiente.insert(QString::fromLatin1(kSaida), saida);
        ambiente.insert(QString::fromLatin1(kLargada), largada);
        processo->setProcessEnvironment(ambiente);
        processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=") + suite() + QLatin1Char('.') + caso });
        return processo;
    }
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
    void largar(const QString& largada)
    {
        QFile sinal(largada);
        ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
    }

    ServidorFirebirdTeste servidor;
    QString arquivo;
};

} // namespace pellurix::teste
