#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pellurix::dfe::teste {

// Test certificates made with the openssl command in a temporary folder, once per test program: a CA,
// company leaves as PKCS#12 files protected by kSenha, a server certificate for 127.0.0.1, and a
// second CA the client does not trust with its own server certificate.
class CertificadosTeste {
public:
    static const CertificadosTeste& instancia();

    static constexpr const char* kSenha = "s3nh@ teste";
    static constexpr const char* kCnpj = "11222333000181";

    QString pasta() const { return m_pasta.path(); }
    QString arquivo(const QString& nome) const { return m_pasta.filePath(nome); }
    // "empresa" (CN with the CNPJ and the SAN), "semcnpj" (CNPJ only in the SAN), "pessoa" (CPF only in
    // the SAN), "vencido" (expired): <nome>.pfx, <nome>.pem, <nome>.key. ca.pem, servidor.pem/.key,
    // outraca.pem, servidorfalso.pem/.key.

private:
    CertificadosTeste();
    QTemporaryDir m_pasta;
};

// Runs a program and returns its standard output; fails the test on a non-zero exit.
QByteArray executar(
    const QString& programa, const QStringList& argumentos, const QString& pasta = {}, const QByteArray& entrada = {});

} // namespace pellurix::dfe::teste
