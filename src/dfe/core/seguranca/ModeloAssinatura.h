#pragma once

#include "dfe/core/seguranca/TiposSSL.h"

#include <QByteArray>
#include <QString>

namespace pellurix::dfe {

// The empty enveloped signature (C14N 1.0, one Reference) that the signers fill: one line, DigestValue,
// SignatureValue and X509Certificate empty. The attribute texts go right after the element names, so a
// caller passes them with their leading blank (" Id=\"...\"").
QByteArray MontarElementoSignature(const QString& uri, bool adicionarX509Data, const QString& idSignature,
    const QString& idSignatureValue, TSSLDgst dgst);

// The value of the first double-quoted attribute (default "Id") after the opening of the element; empty
// when absent.
QString EncontrarURI(const QByteArray& xml, const QString& elemento, const QString& atributo = {});

// Signature and digest method URIs of the template for a digest.
QString metodoAssinatura(TSSLDgst dgst);
QString metodoDigest(TSSLDgst dgst);

} // namespace pellurix::dfe
