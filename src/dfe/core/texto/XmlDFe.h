#pragma once

#include "dfe/core/texto/DigestSSL.h"

#include <QByteArray>
#include <QString>

// Small text operations on signed fiscal XML.
namespace pellurix::dfe {

// True when the text holds "<signature" in any letter case.
bool XmlEstaAssinado(const QString& xml);
// The empty XML-signature template, on one line, that the signers fill (digest, signature, certificate).
QString MontarElementoSignature(const QString& uri, bool adicionarCertificado, const QString& atributosSignature,
    const QString& atributosSignatureValue, TSSLDgst digest);
// The double-quoted value of the attribute (default "Id") from the first element of that name (or from
// the start); empty when absent; an unquoted value raises EDfxDFeException.
QString EncontrarURI(const QString& xml, const QString& elemento = {}, const QString& atributo = {});
// The element with its namespace, after the input's XML declaration; empty when absent.
QString ExtrairGrupoXML(const QString& xml, const QString& elemento, const QString& namespaceURI);
// Base64 of the SHA-1 digest of the CSRT followed by the access key.
QString CalcularHashCSRT(const QString& csrt, const QString& chave);

// The signers and the file writer work on the encoded bytes.
// The first 50 characters, lower-cased, hold "encoding" followed later by "utf-8".
bool declaraUTF8(const QByteArray& xml);
// "<?" up to the next "?>" (both included) when the text has a declaration; empty otherwise.
QByteArray declaracaoXml(const QByteArray& xml);
// The text without its "<?xml ...?>" declaration.
QByteArray semDeclaracaoXml(const QByteArray& xml);
// The text without the declaration it opens with (and the blanks before it); one further in stays.
QString semDeclaracaoInicialXml(const QString& xml);
// CR and LF removed.
QByteArray semQuebrasDeLinha(QByteArray xml);

} // namespace pellurix::dfe
