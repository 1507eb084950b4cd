#pragma once

#include "shared/data/DadosCad.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorFirebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <memory>

// A test against a Firebird server of its own, with other workstations: the test program run again as a
// child process, one disabled case each, against the same server. `Base` is the test's database fixture
// (BancoTeste or one derived from it); `nomes` the environment variables through which a workstation learns
// its server, its start signal, where to answer and its number.
namespace pellurix {

inline constexpr auto kEndereco = "PELLURIX_PEDIDO_ENDERECO";
inline constexpr auto kSenha = "PELLURIX_PEDIDO_SENHA";
inline constexpr auto kLargada = "PELLURIX_PEDIDO_LARGADA";
inline constexpr auto kSaida = "PELLURIX_PEDIDO_SAIDA";
inline constexpr auto kQuantos = "PELLURIX_PEDIDO_QUANTOS";

struct AmbienteEstacao {
    const char* endereco;
    const char* senha;
    const char* largada;
    const char* saida;
    const char* quantos;
};
inline constexpr AmbienteEstacao kAmbientePedido { kEndereco, kSenha, kLargada, kSaida, kQuantos };

template <class Base, const AmbienteEstacao& nomes = kAmbientePedido> class EstacoesServidor : public Base {
protected:
    // The mark a workstation leaves beside the start signal once connected: <signal>.pronta.<pid>.
    static constexpr QLatin1String kSufixoPronta { ".pronta." };

    void conectar(const QString& endereco, const QString& senha)
    {
        this->escreverConfigIB({ QStringLiteral("Database=") + endereco, QStringLiteral("User_Name=SYSDBA"),
            QStringLiteral("Password=") + Cifra_Segredo(senha) });
        ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false)) << endereco.toStdString();
    }

    // A copy of the template database (or of `modelo`) on the test's own server, connected. `semEsperarDisco`: see
    // ServidorFirebirdTeste::escritaSemEsperarDisco.
    void iniciarServidor(bool semEsperarDisco = false, const QString& modelo = {})
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        arquivo = this->pasta(QStringLiteral("SERVIDOR.FDB"));
        ASSERT_TRUE(QFile::copy(modelo.isEmpty() ? bancoModelo() : modelo, arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (semEsperarDisco) {
            ASSERT_TRUE(servidor.escritaSemEsperarDisco(arquivo)) << servidor.erro().toStdString();
        }
        conectar(servidor.endereco(arquivo), servidor.senha());
    }

    // Another workstation: this test program, running one disabled case of the running test's suite against
    // the same server.
    std::unique_ptr<QProcess> estacao(
        const QString& caso, const QString& saida, const QString& largada, int quantos = 0)
    {
        auto processo = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(nomes.endereco), servidor.endereco(arquivo));
        ambiente.insert(QString::fromLatin1(nomes.senha), servidor.senha());
        ambiente.insert(QString::fromLatin1(nomes.saida), saida);
        ambiente.insert(QString::fromLatin1(nomes.largada), largada);
        ambiente.insert(QString::fromLatin1(nomes.quantos), QString::number(quantos));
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
    // `antesDePronta` runs once connected, before the workstation says it is ready (a screen loaded beforehand).
    bool conectarComoEstacao(const std::function<void()>& antesDePronta = {})
    {
        const QString endereco = qEnvironmentVariable(nomes.endereco);
        if (endereco.isEmpty())
            return false;
        conectar(endereco, qEnvironmentVariable(nomes.senha));
        if (antesDePronta)
            antesDePronta();
        const QString largada = qEnvironmentVariable(nomes.largada);
        if (!largada.isEmpty()) {
            QFile pronta(largada + kSufixoPronta + QString::number(QCoreApplication::applicationPid()));
            pronta.open(QIODevice::WriteOnly);
        }
        QElapsedTimer espera;
        espera.start();
        while (!largada.isEmpty() && !QFile::exists(largada) && espera.elapsed() < 60000)
            QThread::msleep(5);
        return true;
    }

    // Waits until `quantas` workstations are connected and waiting for `largada` (each leaves a mark once
    // connected), however long a loaded machine takes to start them; the marks are consumed, so the same
    // signal can start another round. False after a minute without them all.
    bool esperarProntas(const QString& largada, std::size_t quantas)
    {
        const QFileInfo sinal(largada);
        const QStringList filtro { sinal.fileName() + kSufixoPronta + QLatin1Char('*') };
        QDir pasta = sinal.dir();
        QElapsedTimer espera;
        espera.start();
        while (static_cast<std::size_t>(pasta.entryList(filtro, QDir::Files).size()) < quantas) {
            if (espera.elapsed() > 60000)
                return false;
            QThread::msleep(5);
        }
        for (const QString& marca : pasta.entryList(filtro, QDir::Files))
            pasta.remove(marca);
        return true;
    }

    // The start signal the waiting workstations look for.
    void largar(const QString& largada)
    {
        QFile sinal(largada);
        ASSERT_TRUE(sinal.open(QIODevice::WriteOnly));
    }

    ServidorFirebirdTeste servidor;
    QString arquivo;
};

} // namespace pellurix
