#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The SMTP conversation, on libcurl: connect (implicit TLS, STARTTLS required, or plain upgraded with
// STARTTLS whenever the server offers it), authenticate, hand the message over, quit. TLS is 1.2 at least
// and the server's chain and host name are verified against the system's authorities and an optional
// bundle of extra ones. Credentials never cross an unencrypted connection except to a server on this
// machine: a plain server elsewhere is refused before the login. What the server answered goes with every
// failure; credentials never reach the status lines or the failure text.
namespace pellurix::email {

enum class SegurancaSmtp {
    Nenhuma, // no TLS asked for: STARTTLS when offered (required before a login, but on this machine)
    Implicita, // TLS from the first byte (smtps)
    Starttls, // plain connection upgraded with STARTTLS, refused when the server does not offer it
};

struct ConexaoSmtp {
    QString host;
    int porta = 0; // 0: the protocol's own (25, or 465 with implicit TLS)
    QString usuario; // no authentication when empty
    QString senha;
    SegurancaSmtp seguranca = SegurancaSmtp::Nenhuma;
    int tempoLimiteMs = 100000; // to connect, and without any answer while connected
    QString arquivoCAs; // PEM bundle of authorities trusted besides the system's
};

// Where a failed send stopped: before the login (connection, TLS, greeting) or from the login on.
enum class EtapaSmtp { Conexao, Envio };

struct ResultadoSmtp {
    bool enviado = false;
    EtapaSmtp etapa = EtapaSmtp::Conexao;
    QString erro; // the failure and the server's last answer
};

// Receives the server's lines and the commands sent (verbs only) as the conversation goes.
using StatusSmtp = std::function<void(const QString& linha)>;

ResultadoSmtp Envia_Smtp(const ConexaoSmtp& conexao, const QString& remetente, const QStringList& destinatarios,
    const QByteArray& mensagem, const StatusSmtp& status = {});

// True for a host name or address the URL may carry (letters, digits, ".", "-", "_", or an IPv6 address
// in brackets).
bool Host_Smtp_Valido(const QString& host);

// Tests: host names answered without asking the resolver ("host:port:address" entries), and a shorter
// time limit for every connection (0 restores each connection's own).
void definirResolucaoSmtp(const QStringList& entradas);
void definirTempoLimiteSmtp(int milissegundos);

} // namespace pellurix::email
