#pragma once

#include <QStringList>

// Which CONFIG keys hold secrets: passwords, tokens, security codes, pass phrases and access keys that
// the program must read back in plain. Their values are stored encrypted (Cifra_Segredo) and never
// written to a log. Keys are matched in upper case, as the configuration store matches them.
namespace pellurix {

// Every key known to hold a secret.
const QStringList& Chaves_Config_Secretas();

// Keys whose names speak of a password, token and the like but whose values are not secrets
// (a switch, a public identifier, a slow hash that is only compared).
const QStringList& Chaves_Config_Nao_Secretas();

// True when the name carries a word that names a secret (SENHA, TOKEN, CSC, FRASE, CHAVE_ACESSO,
// CHAVE_AUTORIZ, CSRT, PASSAPORTE).
bool Nome_Sugere_Segredo(const QString& chave);

// True for a key of the catalogue, false for a declared non-secret key; a key in neither list is kept
// secret when its name suggests one, so a new key is never stored in the clear by oversight.
bool Chave_Config_Secreta(const QString& chave);

} // namespace pellurix
