#pragma once

#include "email/TransporteSmtp.h"

#include <QString>
#include <QStringList>
#include <array>

// The five sender accounts of a branch: seven CONFIG keys each, account 1 with the bare keys, account n
// (2 to 5) with the suffix "_n". The password key is a secret key of the store: it is kept encrypted.
namespace pellurix::email {

inline const QString kChaveEmailEmpresa = QStringLiteral("Geral-EmailEmpresa");
inline const QString kChaveNomeExibicao = QStringLiteral("Geral-EmailNomeExibicao");
inline const QString kChaveSmtpHost = QStringLiteral("Geral-EmailSMTP_DNS");
inline const QString kChaveSmtpUsuario = QStringLiteral("Geral-EmailSMTP_NomeConta");
inline const QString kChaveSmtpSenha = QStringLiteral("Geral-EmailSMTP_SenhaConta");
inline const QString kChaveSmtpPorta = QStringLiteral("Geral-EmailSMTP_Porta");
inline const QString kChaveSmtpTls = QStringLiteral("Geral-EmailSMTP_UsaTLSSSL");

// The extra authorities an installation trusts for its SMTP servers: ConfigIB.ini, section DIVERSOS.
inline const QString kChaveArquivoCAsEmail = QStringLiteral("EMAIL_ARQUIVO_CAS");

// The keys in the order an account is written: address, display name, host, user, password, port, TLS.
const std::array<QString, 7>& Chaves_Conta_Email();

// The key of an account: account "1" (or empty) keeps it bare, any other value appends "_" + account.
QString Chave_Conta(const QString& chave, const QString& conta);

// "1" and only "1" switches TLS on.
bool Tls_Ligado(const QString& valor);
// The trimmed text as a whole number; 0 when empty or not a number ("587   " -> 587).
int Porta_Da_Conta(const QString& texto);
// How a host is reached with TLS on, by the first substring it holds (case-sensitive): "gmail" implicit
// TLS, "outlook" or "live" STARTTLS, anything else implicit TLS.
SegurancaSmtp Seguranca_Do_Host(const QString& host);

// The extra authorities this installation trusts for e-mail (ConfigIB.ini), empty when none.
QString Arquivo_CAs_Email();

// A key's text as stored for the logged branch (a secret comes encrypted); empty when the row is missing.
QString Conteudo_Armazenado(const QString& chave);

// An account as the sending reads it: the connection and the sender address (the user name).
struct ContaEnvio {
    QString conta;
    ConexaoSmtp conexao;
    QString remetente;
};

// Reads the account of the logged branch at the moment of sending (a missing key is told by the
// configuration reader and reads empty); the password in plain, the extra authorities of ConfigIB.ini.
ContaEnvio Le_Conta_Envio(const QString& conta);

} // namespace pellurix::email
