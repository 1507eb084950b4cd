#pragma once

#include <QString>

namespace pellurix {

// Makes in `pasta`, with the openssl tool: a test CA ("ca.pem", "ca-chave.pem"), a certificate for
// 127.0.0.1 and localhost signed by it ("servidor.pem", "servidor-chave.pem"), two more of the same key
// naming only 127.0.0.1 ("servidor-so-ip.pem") and only another host ("servidor-outro-nome.pem"), and a
// second CA that signed nothing ("estranha-ca.pem"). False with the tool's output in `erro`.
bool Gera_Certificados_Loopback(const QString& pasta, QString& erro);

} // namespace pellurix
