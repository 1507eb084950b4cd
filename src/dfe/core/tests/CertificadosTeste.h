#pragma once

#include "dfe/core/seguranca/DFeSSL.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace pellurix::dfe::teste {

// Test certificates made with the openssl command in a temporary folder, once per test program: a CA,
// company leaves as PKCS#12 files protected by kSenha, a server certificate for 127.0.0.1, and a
// second CA the client does not trust with its own server certificate.
class CertificadosTeste {
public:
    static const CertificadosTeste& instancia();
    // The set kept in `pasta`: made there when it does not hold one yet, reused as it is otherwise, so a double
    // run by hand and restarted keeps the CA its clients were told to trust and the certificates it signed.
    explicit CertificadosTeste(const QString& pasta);

    static constexpr const char* kSenha = "s3nh@ teste";
    static constexpr const char* kCnpj = "11222333000181";

    QString pasta() const { return m_pasta; }
    QString arquivo(const QString& nome) const;
    // "empresa" (CN with the CNPJ and the SAN), "semcnpj" (CNPJ only in the SAN), "pessoa" (CPF only in
    // the SAN), "alfanumerico" (alphanumeric CNPJ 12ABC34501DE35 in the CN and the SAN), "alfasan" (that
    // CNPJ only in the SAN), "anonimo" (no CNPJ nor CPF anywhere), "vencido" (expired): <nome>.pfx,
    // <nome>.pem, <nome>.key. ca.pem, servidor.pem/.key, outraca.pem, servidorfalso.pem/.key.

    // A company certificate of `cnpj` under the test CA (the CNPJ in its CN), valid from 2020 to 2035 so it signs
    // documents of any day a test sets: <cnpj>.pfx, made the first time it is asked for. Its path.
    QString certificadoDeEmpresa(const QString& cnpj) const;

private:
    CertificadosTeste();
    void criar();

    std::unique_ptr<QTemporaryDir> m_temporaria;
    QString m_pasta;
};

// A facade that signs with OpenSSL and libxml2 and a test certificate ("empresa" unless told).
struct Assinador : TDFeSSL {
    explicit Assinador(const QString& certificado = QStringLiteral("empresa"));
};

// xmlsec1's verdict on a signed fiscal document, trusting only the test CA: the Ids are those of the elements
// named `infElement` in the NF-e namespace; `assinatura` (from 1) picks one Signature of several, 0 the
// first xmlsec1 finds. Its complaint in `erro`.
bool xmlsecAceita(const QByteArray& xml, QString* erro = nullptr, const QString& infElement = QStringLiteral("infNFe"),
    int assinatura = 0);
// A signature template (an empty Signature in the document) filled by xmlsec1 with the key and
// certificate of a test certificate ("empresa").
QByteArray xmlsecAssina(const QByteArray& modelo, const QString& certificado);

// Runs a program and returns its standard output; fails the test on a non-zero exit.
QByteArray executar(
    const QString& programa, const QStringList& argumentos, const QString& pasta = {}, const QByteArray& entrada = {});

} // namespace pellurix::dfe::teste
