#pragma once

#include <QString>

namespace pellurix {

// The version text of the running program: the first two parts of the file version joined, then the
// third and the fourth, each padded with zeros to three digits ("1.0.0.1" -> "10.000.001").
QString Texto_Versao(const QString& versaoArquivo);

// True when the server's (or client library's) version is accepted: "2.1.7" or 3.x.
bool Versao_Firebird_Aceita(const QString& versao);

class TF_Recon;

// Start-up up to the first window: connection (silent, Database else Database1, then the reconnection
// window), version gate, reconnection switches. Answers false when the program must not go on.
bool Inicia_Conexao_Sistema(TF_Recon& recon);

} // namespace pellurix
