#pragma once

#include <QString>
#include <optional>

// Secrets that must be read back in plain (database and e-mail passwords, FTP, certificate and
// web-service passwords, tokens) are stored encrypted with a key kept in the installation folder,
// outside the database. AES-256-GCM; the stored form is "ENC1:" + base64(nonce | tag | ciphertext).
namespace pellurix {

bool Esta_Cifrado(const QString& valor);

// Encrypts with the installation's key (created, readable by its owner only, with its check value, when
// the installation has none yet; an unreadable key file is never replaced, and no key is made where a
// check value shows that one existed).
QString Cifra_Segredo(const QString& claro);

// Plain text of a stored value; a value without the "ENC1:" mark is returned as it is (written by
// hand or by an older version). Nothing when the value is marked but cannot be decrypted (also when
// the key file is missing: a new key would read nothing either).
std::optional<QString> Decifra_Segredo(const QString& armazenado);

// The key file of the installation; tests point it elsewhere.
QString arquivoChaveInstalacao();

// What the key file holds, looked at without creating it or caching it.
enum class EstadoChave { Valida, Ausente, Vazia, Corrompida, Ilegivel };
EstadoChave Estado_Chave_Instalacao();

// The check value kept beside the key, made with it when it is created: it tells the key that stored the
// secrets from another valid key put in its place (copied from another installation, or made anew).
QString arquivoVerificacaoChave();
// Ausente: no check value yet (an installation older than it); NaoConfere: the key file holds no valid key,
// or a key that did not make the check value (also when the check value is damaged).
enum class EstadoVerificacao { Confere, Ausente, NaoConfere };
EstadoVerificacao Estado_Verificacao_Chave();
// Writes the check value of the key file as it stands (an older installation whose secrets have been seen
// to decrypt with it).
void Grava_Verificacao_Chave();

// A 32-byte key for another purpose (the password look-up tags), derived from the installation's key
// with HMAC-SHA256 over the purpose's name, so one key file serves both and no key does two jobs.
QByteArray Chave_Derivada_Instalacao(const QByteArray& finalidade);

} // namespace pellurix
