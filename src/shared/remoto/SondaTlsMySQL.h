#pragma once

#include <QString>

// The MySQL driver checks the server's certificate chain but not the name it was issued for, so a
// certificate of the trusted CA made for another host would pass. Before a connection is trusted this probe
// opens its own link, asks the server for TLS as the protocol does (the SSL request after the server's
// greeting) and runs the TLS handshake verifying both the chain and the host name, then closes.
namespace pellurix::remoto {

// Empty when `host`:`porta` offers TLS with a certificate valid for `host` and signed by the CA in the PEM
// file `arquivoCa` (the system's CAs when empty); otherwise why not, in Portuguese.
QString Verifica_Certificado_MySQL(const QString& host, int porta, const QString& arquivoCa, int tempoLimiteMs = 5000);

} // namespace pellurix::remoto
