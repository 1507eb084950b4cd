#pragma once

#include "email/MensagemEmail.h"

#include <QByteArray>
#include <QDateTime>

// The message as it goes over SMTP (RFC 5322 and MIME): CRLF lines, Date, Message-ID, From with its
// display name, the subject in RFC 2047 UTF-8 words, the body as text/plain UTF-8, each attachment in
// base64 with its file name in RFC 2231 form. Dot-stuffing is the transport's.
namespace pellurix::email {

// Raises Erro when a subject, name or address holds a line break.
QByteArray Gera_Mime(const MensagemEmail& mensagem, const QDateTime& momento);

// A header value in RFC 2047 encoded words (UTF-8, base64) when it is not plain ASCII; words of at most
// 75 characters joined by folding.
QByteArray Cabecalho_Codificado(const QString& texto);

// "Nome <endereco>" as a header writes it (the name quoted or encoded), or the bare address.
QByteArray Endereco_Com_Nome(const QString& nome, const QString& endereco);

// The Date header's value: "Mon, 14 Dec 2026 05:10:00 -0300".
QByteArray Data_Rfc5322(const QDateTime& momento);

} // namespace pellurix::email
