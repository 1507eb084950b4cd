#pragma once

#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorSmtpTeste.h"

#include <QString>
#include <memory>

namespace pellurix::email::teste {

// An installation with a database, internet seen as connected, the test CA trusted for e-mail, and the
// names of the test certificate resolved to the peer's port.
class EmailTeste : public BancoTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the seven keys of an account of the logged branch (the password through the store).
    void gravarConta(int conta, const QString& host, int porta, const QString& tls, const QString& usuario,
        const QString& senha, const QString& nome = QStringLiteral("Loja Teste"));
    // Starts a peer (the test fails when it cannot) and points the certificate's names at it.
    ServidorSmtpTeste& iniciarPeer(ServidorSmtpTeste::Opcoes opcoes);
    // A file in the installation folder.
    QString criarArquivo(const QString& nome, const QByteArray& dados);
    void semInternet();
    // Counts every write of CONFIG from now on, so a save that should write nothing is seen to.
    void contarEscritasConfig();
    qint64 escritasConfig() const;

    std::unique_ptr<ServidorSmtpTeste> m_peer;
};

QString u(const char* texto);

} // namespace pellurix::email::teste
