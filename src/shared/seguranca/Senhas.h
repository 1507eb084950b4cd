#pragma once

#include <QString>
#include <optional>

// User passwords. Users have no login name: the password alone says who is logging on or authorising,
// so two users never share one. A password is stored as a salted, slow hash (PBKDF2-HMAC-SHA256) in
// FUNCIONA.SENHA, and beside it, in SENHA_INDICE, a tag that finds the one candidate row at once: itself a
// slow hash (PBKDF2) salted with a value derived from the installation's key, so that trying passwords
// against a copy of the database costs a logon per guess. Values stored by older versions (the
// reversible transform, the quick tag) are accepted once and replaced.
namespace pellurix {

struct TDescTransacao;

// The old reversible transform: each character code c becomes (c + n*n) mod 256, n being the length,
// over the Windows-1252 bytes. Kept only to recognise and read values stored by older versions.
void Codifica_Senha(const QString& texto, QString& resultado);
QString Codifica_Senha(const QString& texto);
void Decodifica_Senha(const QString& texto, QString& resultado);
QString Decodifica_Senha(const QString& texto);
// Plain text of a stored account password (e-mail, FTP): a value encrypted with the installation's
// key (Cifra_Segredo) is decrypted; an old value in the reversible form is decoded. Empty when an
// encrypted value cannot be read.
void Senha_Decodificada(const QString& armazenado, QString& resultado);

// The password as the password fields give it: letters in upper case.
QString Normaliza_Senha(const QString& digitada);

// The stored form "PBKDF2-SHA256$<iterations>$<salt>$<hash>" (base64) of a password. Pure: any thread.
QString Gera_Hash_Senha(const QString& senha);
// True when the password matches a stored hash (compared in constant time). False for any other form.
bool Confere_Hash_Senha(const QString& senha, const QString& armazenado);
bool E_Hash_Senha(const QString& armazenado);
// The look-up tag "<key id>:<iterations>:<hash>" of a password under this installation's key: one slow
// hash.
QString Indice_Senha(const QString& senha);

// The user whose password this is (typed as the user typed it), nothing when none. A value in the old
// form that matches is replaced by the hash here (outside a caller's transaction). Every attempt costs
// about one slow hash, found or not.
std::optional<int> Localiza_Usuario_Por_Senha(const QString& digitada);

// True when a user other than `usuario` has this password (the same search as the logon's).
bool Senha_De_Outro_Usuario(const QString& senha, int usuario);

// True when no user other than `usuario` has this password. Otherwise the error box "Senha inválida.
// Entre com outra senha." and the current operation stops (AbortoSilencioso). Asked before the save.
bool Verifica_Senha_Unica(const QString& senha, int usuario);

// Stores a user's new password (hash and tag) in the caller's transaction; another user's password is
// refused with Erro "Senha inválida. Entre com outra senha." (nothing is asked inside the transaction).
// An empty password clears it (the employee cannot log on). The user's own password needs no change.
void Grava_Senha_Usuario(int usuario, const QString& senha, TDescTransacao& transacao);
// Stores a password the system gives (a new employee's first): the user must change it before logging on.
void Grava_Senha_Provisoria(int usuario, const QString& senha, TDescTransacao& transacao);
// True when the user's password was given by the system and not changed yet.
bool Senha_Deve_Ser_Trocada(int usuario);
// True when the password the user typed is one somebody else gave or knows: marked to be changed (the
// installation's, a new employee's provisional one) or his own code (the first password earlier versions gave,
// the installation's "1" of its principal user among them). Such a password logs nobody on until it is changed,
// and authorises nothing.
bool Senha_A_Trocar(int usuario, const QString& digitada);
// A new employee's provisional password: 8 random letters and digits, none that reads like another (no I, O, 0,
// 1), shown once to the one who registers him.
QString Gera_Senha_Provisoria();

// Iterations of new hashes and tags (600000, the usual advice for PBKDF2-HMAC-SHA256). Stored hashes and
// tags carry their own count, so raising it later keeps the old ones valid (the tags are then replaced
// at each user's next logon).
int Iteracoes_Hash_Senha();
// Tests run the same code with a low count; 0 restores the program's.
void definirIteracoesHashSenha(int iteracoes);

} // namespace pellurix
