#pragma once

#include <QByteArray>

// Small text routines on XML documents shared by the signers, the facade and the file writer.
namespace pellurix::dfe {

// The first 50 characters, lower-cased, hold "encoding" followed later by "utf-8".
bool declaraUTF8(const QByteArray& xml);
// "<?" up to the next "?>" (both included) when the text has a declaration; empty otherwise.
QByteArray declaracaoXml(const QByteArray& xml);
// The text without its "<?xml ...?>" declaration.
QByteArray semDeclaracaoXml(const QByteArray& xml);
// CR and LF removed.
QByteArray semQuebrasDeLinha(QByteArray xml);

} // namespace pellurix::dfe
